/*
 * Runs one rewarded video at a time through load, show and end, between the hub's requests and the
 * client's callbacks. An accepted show sets _showing, and EndVideo clears it; the displayed,
 * failed, reward and hidden callbacks check it, so the first ending wins and later ones cannot
 * report again. Update pumps the client and measures its silence in _silentSeconds. Loads are
 * asked for by Init, the KeepLoaded loop, RetryLoad and the end of a video.
 */
#include "ads/RewardedAdsSystem.h"

#include "ads/AdsSettings.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/Settings.h"
#include "platform/ads/AdsClient.h"
#include "platform/services/Log.h"
#include "platform/services/PlatformInfo.h"
#include "platform/time/Time.h"

namespace GAME {

// The hub handlers are bound before the client is looked at, so without a client readiness queries
// are still answered and shows are still refused.
void RewardedAdsSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&RewardedAdsSystem::Init>(Events::Ads.Init, this);
    s.On<&RewardedAdsSystem::ShowRewardedAd>(Events::Ads.Show, this);
    s.On<&RewardedAdsSystem::CheckIfAdReady>(Events::Ads.CheckIfReady, this);
    _client = GameServices::ads;
    if (!_client) return;
    s.On<&RewardedAdsSystem::OnLoaded>(_client->RewardedLoaded, this);
    s.On<&RewardedAdsSystem::OnLoadFailed>(_client->RewardedLoadFailed, this);
    s.On<&RewardedAdsSystem::OnDisplayed>(_client->RewardedDisplayed, this);
    s.On<&RewardedAdsSystem::OnDisplayFailed>(_client->RewardedDisplayFailed, this);
    s.On<&RewardedAdsSystem::OnClicked>(_client->RewardedClicked, this);
    s.On<&RewardedAdsSystem::OnReceivedReward>(_client->RewardedReceivedReward, this);
    s.On<&RewardedAdsSystem::OnHidden>(_client->RewardedHidden, this);
}

void RewardedAdsSystem::OnDisable() {
    System::OnDisable();
    // Routines stop with the object; these flags let Init start them again when it comes back.
    _keepingLoaded = false;
    _retryPending = false;
}

// The view points into the strings of Settings::Ads and copies nothing, so it holds only while
// those strings stay unchanged.
std::string_view RewardedAdsSystem::UnitId() {
    const AdsSettings& ads = *Settings::Ads;
    switch (platform::PlatformInfo::Get()) {
        case platform::RuntimePlatform::Editor:
            return {};
        case platform::RuntimePlatform::Android:
            return ads.rewardedIdAndroid;
        case platform::RuntimePlatform::IPhone:
            return ads.rewardedIdIOS;
        case platform::RuntimePlatform::Other:
            return ads.rewardedIdOther;
    }
    return {};
}

void RewardedAdsSystem::LoadingStep() {
    if (platform::PlatformInfo::IsEditor() || !_client) return;
    _client->LoadRewardedAd(UnitId());
}

bool RewardedAdsSystem::IsReady() const {
    if (platform::PlatformInfo::IsEditor()) return Settings::Dev->rewardedAdReady;
    return _client && !_showing && _client->IsRewardedAdReady(UnitId());
}

void RewardedAdsSystem::Init() {
    LoadingStep();
    if (_keepingLoaded) return;  // a second Init must not double the reloads
    _keepingLoaded = true;
    StartRoutine(KeepLoaded());
}

platform::Routine RewardedAdsSystem::KeepLoaded() {
    for (;;) {
        // The wait comes first because Init has just made a loading step of its own.
        co_await platform::WaitRealtime{kKeepLoadedSeconds};
        // IsReady() is also false during a show, so _showing is tested separately; otherwise the
        // loop would ask for loads while a video is on screen.
        if (!_showing && !IsReady()) LoadingStep();
    }
}

platform::Routine RewardedAdsSystem::RetryLoad() {
    co_await platform::WaitRealtime{kRetrySeconds};
    // Cleared before the load, so that a failure reported from inside that call can already book
    // the next retry.
    _retryPending = false;
    LoadingStep();
}

void RewardedAdsSystem::CheckIfAdReady(EnumAdType adType, AdReadyEventData& data) {
    if (adType != EnumAdType::Rewarded) return;
    data.IsReady = IsReady();
}

void RewardedAdsSystem::ShowRewardedAd(EnumAdType adType, EnumAdPlacementType placement) {
    if (adType != EnumAdType::Rewarded) return;
    if (_showing) {
        platform::Log::Info("rewarded video: a show was asked for while one is on screen; refused");
        return;
    }
    if (!IsReady()) return;
    // Written before any event is raised, because the ads analytics read these fields on Displayed
    // and Watched.
    AdsTempData& ads = Datas::Temp().ads;
    ads.lastAdClicked = false;
    ads.lastAdType = EnumAdType::Rewarded;
    ads.lastPlacement = placement;
    _giveReward = false;  // whatever came late for an earlier video cannot pay this one
    if (platform::PlatformInfo::IsEditor()) {
        Events::Ads.Watched.Raise(true);
        return;
    }
    // Set before the client is called, so a callback made from inside ShowRewardedAd already finds
    // the show open.
    _showing = true;
    _silentSeconds = 0.0f;
    _client->ShowRewardedAd(UnitId());
}

void RewardedAdsSystem::Update() {
    // Pumped before the timeout test, so an answer delivered in this frame still counts. With a
    // limit of 10 s, 9.9 s of silence and a 0.2 s frame, no callback gives 10.1 and ends the
    // video; a displayed callback resets the count first and leaves 0.2.
    if (_client) _client->Update(platform::Time::UnscaledDeltaTime());
    if (!_showing) return;
    _silentSeconds += platform::Time::UnscaledDeltaTime();
    if (_silentSeconds < Settings::Ads->offerTimeoutSeconds) return;
    platform::Log::Warning("rewarded video: no answer from the ad client for {:.0f} s; it counts as {}",
                           Settings::Ads->offerTimeoutSeconds, _giveReward ? "watched" : "not watched");
    EndVideo(_giveReward);
}

// Both flags are cleared before Watched is raised, so a handler sees the show as over; the result
// travels in the parameter and survives the clearing.
void RewardedAdsSystem::EndVideo(bool watched) {
    _showing = false;
    _giveReward = false;
    Events::Ads.Watched.Raise(watched);
    LoadingStep();
}

void RewardedAdsSystem::OnLoaded(std::string_view) {
    Events::Ads.Loaded.Raise(EnumAdType::Rewarded);
}

void RewardedAdsSystem::OnLoadFailed(std::string_view, int errorCode) {
    platform::Log::Info("rewarded video: load failed (code {}); retrying in {:.0f} s", errorCode,
                        kRetrySeconds);
    if (_retryPending) return;  // one retry at a time, however many failures arrive
    _retryPending = true;
    StartRoutine(RetryLoad());
}

void RewardedAdsSystem::OnDisplayed(std::string_view) {
    if (!_showing) return;
    _silentSeconds = 0.0f;
    Events::Ads.Displayed.Raise(true);
}

// Displayed(false) goes out before EndVideo raises Watched(false), so listeners hear of the failed
// start before the end.
void RewardedAdsSystem::OnDisplayFailed(std::string_view, int errorCode) {
    if (!_showing) return;
    platform::Log::Info("rewarded video: could not be shown (code {})", errorCode);
    Events::Ads.Displayed.Raise(false);
    EndVideo(false);  // the asking offer stops waiting
}

void RewardedAdsSystem::OnClicked(std::string_view) {
    Datas::Temp().ads.lastAdClicked = true;
    _silentSeconds = 0.0f;
}

// Only remembers the reward; the payout waits for EndVideo, and the label and amount are not used.
void RewardedAdsSystem::OnReceivedReward(std::string_view, std::string_view, int) {
    if (!_showing) return;
    _giveReward = true;
    _silentSeconds = 0.0f;
}

void RewardedAdsSystem::OnHidden(std::string_view) {
    if (!_showing) {
        // The video was already ended, for instance by the timeout, so its late hiding only asks
        // for the next load.
        LoadingStep();
        return;
    }
    EndVideo(_giveReward);
}

}  // namespace GAME
