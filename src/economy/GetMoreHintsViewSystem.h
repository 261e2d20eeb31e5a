#pragma once
// GetMoreHintsViewSystem: owns the get-more-hints pop-up (EnumView::GetMoreHints), opened from the
// hint button at 0 hints: additionalHintsForPurchase hints for hintsCostInCoins coins, or
// additionalHintsForAds hints for a rewarded video (placement Hints). Game time stands still while it
// is shown; the hints it gives fly to the hint button.
//
// Handles
//   Views.Show(GetMoreHints)     shows the panel and its shade, holds game time (GameTimeStops)
//   Views.Hide(GetMoreHints)     hides them and lets game time go
//   Views.Refresh(GetMoreHints)  fills the buttons (RewardedOffer::DrawButtons)
//   Coins.AmountChanged, Coins.VisibleAmountChanged, Ads.Loaded(Rewarded)
//                                redraw it (as on Views.Refresh) while shown
//   Ads.Watched(watched)         RewardedAdShown: pays additionalHintsForAds hints (see contracts)
//   StuffCollected(Hints, n)     raises Hints.ChangeVisibleAmount(n): the shown hints catch up as
//                                each icon lands (whoever asked for the flight)
//   Levels.LevelFailed, Levels.QuitLevel, Levels.LevelCompleted
//                                hides the pop-up if it is still shown: it belongs to a running level
//   closeBtn click               Views.Hide(GetMoreHints)
//   getMoreBtnByAd click         WatchAd: Ads.Show(Rewarded, Hints)
//   getMoreBtnByPurchase click   BuyHints: coinsVisible >= hintsCostInCoins: coins -cost (real, shown)
// Paying raises Hints.ChangeAmount(n), CollectStuff(Hints, n), then Views.Hide(GetMoreHints).
//
// Contracts
//   - A video pays only when this offer asked for it (RewardedOffer) and the pop-up is still shown;
//     every Ads.Watched ends the waiting; hiding the pop-up drops a request still out.
//   - The buttons act only while GetMoreHints is an active view.
//   - Disabled while shown (the scene goes away), it lets game time go.
//   - Refs::GetMoreHintsView and Settings::Hints are filled before the system is enabled.

#include "core/Views.h"
#include "economy/RewardedOffer.h"

namespace GAME {

class GetMoreHintsViewSystem : public ViewSystem {
public:
    void Hide();
    void WatchAd();
    void RewardedAdShown(bool watched);
    void BuyHints();
    void StuffCollected(EnumStuff stuff, int count, bool lastObj);

    bool IsWatchingAd() const { return _offer.IsWatchingAd(); }

    void OnDisable() override;

protected:
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void OnRefresh(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    void RefreshIfShown();
    void RefreshOnAdLoaded(EnumAdType adType);
    void CoinsShownChanged(int) { RefreshIfShown(); }
    void Give(int hints);

    RewardedOffer _offer{EnumAdPlacementType::Hints};
};

}  // namespace GAME
