#pragma once
// RewardedAdsSystem: keeps one rewarded video loaded, answers readiness queries, shows the video on
// request and turns the advertising client's callbacks into hub events. The offers never talk to the
// client; they ask through the hub and pay on Ads.Watched.
//
// Handles
//   Ads.Init                     Init: one loading step, then every kKeepLoadedSeconds a loading step
//                                while no video is ready
//   Ads.CheckIfReady(type, data) CheckIfAdReady: for Rewarded, data.IsReady = IsReady()
//   Ads.Show(type, placement)    ShowRewardedAd (see the contracts)
//   client callbacks             loaded: Ads.Loaded(Rewarded); load failed: one loading step
//                                kRetrySeconds later; displayed: Ads.Displayed(true); failed to display:
//                                Ads.Displayed(false), Ads.Watched(false), a loading step; clicked:
//                                TempData.ads.lastAdClicked; reward: _giveReward; hidden:
//                                Ads.Watched(_giveReward), a loading step, _giveReward false
// Raises Ads.Loaded, Ads.Displayed, Ads.Watched.
//
// Contracts
//   - The loading step: nothing in the development editor; otherwise load the platform's unit
//     (Android rewardedIdAndroid, iOS rewardedIdIOS, every other platform rewardedIdOther). Without a
//     client (GameServices::ads) nothing loads and nothing is ever ready.
//   - Readiness: in the editor Settings.Dev.rewardedAdReady; elsewhere the client's answer for the unit,
//     and never while a video of this system is on screen.
//   - Show (Rewarded only; any other type does nothing): refused, with no event, while a video is on
//     screen or none is ready. An accepted show resets lastAdClicked and _giveReward, records lastAdType
//     and lastPlacement, and then gets exactly one Ads.Watched: in the editor Watched(true) at once (no
//     video, no Displayed); elsewhere when the video hides, fails to display, or when the client has
//     said nothing for Settings.Ads.offerTimeoutSeconds (Watched with the reward received so far: a
//     client that never calls back reports not watched, and the game goes on).
//   - Callbacks of a video that is no longer on screen (after a timeout) raise nothing, so a late
//     reward or hidden can neither pay nor end the next video.
//   - Every wait is real time: the offers stop game time while they wait for a video.
//   - The client is pumped (AdsClient::Update with the frame's real seconds) in this system's Update:
//     its callbacks reach the game there, on the main thread.
//   - Settings::Ads and Settings::Dev are filled before the system is enabled.

#include <string>
#include <string_view>

#include "core/Enums.h"
#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace platform {
class AdsClient;
}

namespace GAME {

struct AdReadyEventData;

class RewardedAdsSystem : public platform::System {
public:
    static constexpr float kKeepLoadedSeconds = 5.0f;
    static constexpr float kRetrySeconds = 3.0f;

    void Init();
    void CheckIfAdReady(EnumAdType adType, AdReadyEventData& data);
    void ShowRewardedAd(EnumAdType adType, EnumAdPlacementType placement);
    bool IsReady() const;
    bool IsShowing() const { return _showing; }
    bool GiveReward() const { return _giveReward; }
    // The unit this platform loads and shows ("" in the editor).
    static std::string_view UnitId();

    void Update() override;
    void OnDisable() override;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    void LoadingStep();
    void EndVideo(bool watched);
    platform::Routine KeepLoaded();
    platform::Routine RetryLoad();

    void OnLoaded(std::string_view unitId);
    void OnLoadFailed(std::string_view unitId, int errorCode);
    void OnDisplayed(std::string_view unitId);
    void OnDisplayFailed(std::string_view unitId, int errorCode);
    void OnClicked(std::string_view unitId);
    void OnReceivedReward(std::string_view unitId, std::string_view label, int amount);
    void OnHidden(std::string_view unitId);

    platform::AdsClient* _client = nullptr;  // taken when enabled
    bool _giveReward = false;                // the client reported that the video on screen earned its reward
    bool _showing = false;                   // an accepted show waits for its end
    float _silentSeconds = 0.0f;             // real seconds since the showing video's last callback
    bool _keepingLoaded = false;
    bool _retryPending = false;
};

}  // namespace GAME
