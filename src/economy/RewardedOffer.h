#pragma once
// RewardedOffer: what the three "get more" offers (extra time, lives, hints) share: asking whether a
// rewarded video is ready, asking for one of the offer's own placement, waiting for its end, and
// drawing the offer's two buttons (GetMoreBtnRefs) the same way.
//
//   IsRewardedAdReady()   raises Ads.CheckIfReady(Rewarded) with a fresh record
//   WatchAd()             _isWatchingAd = true; raises Ads.Show(Rewarded, placement)
//   TakeWatched(watched)  on Ads.Watched: true exactly when this video pays this offer
//   DrawButtons(...)      rewards, price, the video button's visibility, the coin button's state
//
// Contracts
//   - Every Ads.Watched ends the waiting, paid or not: an offer left waiting after an unwatched video
//     (or a refused request) is not paid by the next video, which another offer asked for.
//   - A video pays only an offer that waited for it, when it is Rewarded, watched to the end and of
//     the offer's own placement (TempData.ads.lastPlacement, written by the ads side on each show).
//   - The coin button is shown always; while the real coins (LocalData.coins) fall short of the price
//     it looks disabled (dimmed) and takes no press. The purchase itself tests the coins shown
//     (TempData.coinsVisible); the two differ only while coins fly to a counter. Main thread only.

#include <string_view>

#include "core/Enums.h"

namespace GAME {

class GetMoreBtnRefs;

class RewardedOffer {
public:
    explicit RewardedOffer(EnumAdPlacementType placement) : _placement(placement) {}

    static bool IsRewardedAdReady();
    void WatchAd();
    bool TakeWatched(bool watched);
    void StopWaiting() { _isWatchingAd = false; }
    bool IsWatchingAd() const { return _isWatchingAd; }
    EnumAdPlacementType Placement() const { return _placement; }

    // Redraws the offer's buttons: "+reward" texts, the price in coins, the video button's object
    // active exactly while a video is ready, the coin button enabled exactly while coins >= cost.
    static void DrawButtons(GetMoreBtnRefs& byAd, std::string_view adReward, GetMoreBtnRefs& byPurchase,
                            std::string_view purchaseReward, int cost);
    // Shows a button as usable (full colour, takes presses) or not (dimmed, inert).
    static void SetUsable(GetMoreBtnRefs& button, bool usable);

private:
    EnumAdPlacementType _placement;
    bool _isWatchingAd = false;  // a video was asked for by this offer and its end is awaited
};

}  // namespace GAME
