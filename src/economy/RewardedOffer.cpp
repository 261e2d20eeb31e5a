/*
 * Runs the video side of an offer as a request and a later answer, and draws the offer's two
 * buttons. WatchAd marks the offer as waiting, and TakeWatched ends that wait and decides whether
 * the finished video pays it. The drawing is static and remembers nothing, so callers must redraw
 * when coins or ad readiness change.
 */
#include "economy/RewardedOffer.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/LabelText.h"
#include "economy/GetMoreBtnRefs.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace GAME {

namespace {
constexpr float kDisabledAlpha = 0.45f;
}  // namespace

bool RewardedOffer::IsRewardedAdReady() {
    // The answer is read straight after the raise, so a handler has to fill the record before it
    // returns.
    AdReadyEventData data;
    Events::Ads.CheckIfReady.Raise(EnumAdType::Rewarded, data);
    return data.IsReady;
}

void RewardedOffer::WatchAd() {
    // Set before the raise, so that a video ending inside it still finds the offer waiting.
    _isWatchingAd = true;
    Events::Ads.Show.Raise(EnumAdType::Rewarded, _placement);
}

bool RewardedOffer::TakeWatched(bool watched) {
    const bool waited = _isWatchingAd;
    _isWatchingAd = false;
    const AdsTempData& ads = Datas::Temp().ads;
    return waited && watched && ads.lastAdType == EnumAdType::Rewarded && ads.lastPlacement == _placement;
}

void RewardedOffer::SetUsable(GetMoreBtnRefs& button, bool usable) {
    if (button.btn) button.btn->interactable = usable;
    platform::GameObject& object = button.GetObject();
    auto* group = object.GetComponent<platform::CanvasGroup>();
    if (!group) {
        if (usable) return;  // never dimmed: nothing to undo
        // The group is added on the first dimming and reused after that, as GetComponent then
        // finds it.
        group = &object.AddComponent<platform::CanvasGroup>();
    }
    group->alpha = usable ? 1.0f : kDisabledAlpha;
}

void RewardedOffer::DrawButtons(GetMoreBtnRefs& byAd, std::string_view adReward, GetMoreBtnRefs& byPurchase,
                                std::string_view purchaseReward, int cost) {
    if (byAd.rewardText) byAd.rewardText->text.assign(adReward);
    if (byPurchase.rewardText) byPurchase.rewardText->text.assign(purchaseReward);
    if (byPurchase.costText) AssignAmount(byPurchase.costText->text, cost);
    byAd.GetObject().SetActive(IsRewardedAdReady());
    // Drawn from the real coins; the purchase itself tests the coins shown.
    SetUsable(byPurchase, Datas::Local().coins >= cost);
}

}  // namespace GAME
