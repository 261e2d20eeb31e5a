#pragma once
// GetMoreLivesViewSystem: owns the get-more-lives pop-up (EnumView::GetMoreLives): the lives held and
// the time to the next one, and two ways to more: livesForPurchase lives for livesCost coins, or
// livesFroAd lives for a rewarded video (placement Lives).
//
// Handles
//   Views.Show(GetMoreLives)      shows the panel and Refs::LevelFinishedShadeView; over the pause or
//                                 level-failed view also its own shade
//   Views.Hide(GetMoreLives)      hides the panel and its own shade; the level-finished shade too unless
//                                 a pop-up beneath holds it (pause, level failed, time is up, complete)
//   Views.Refresh(GetMoreLives)   the real lives, the time to the next one ("Full" at the cap), the
//                                 buttons (RewardedOffer::DrawButtons)
//   Lives.TimeForNextLifeUpdated, Coins.AmountChanged, Coins.VisibleAmountChanged, Ads.Loaded(Rewarded)
//                                 redraw it (as on Views.Refresh) while it is shown
//   Ads.Watched(watched)          RewardedAdShown: pays livesFroAd lives (see contracts)
//   Refs::LivesView->btn click    LivesPreviewClicked: Views.Show(GetMoreLives) while the counter is shown
//   Refs::Lobby->startLevelBtn    PlayBtnClicked: with no life, Views.Show(GetMoreLives) (with one the
//                                 lobby starts the level)
//   closeBtn click                Views.Hide(GetMoreLives)
//   getMoreBtnByAds click         WatchRewardedAd: Ads.Show(Rewarded, Lives)
//   getMoreBtnByPurchase click    BuyLives: coinsVisible >= livesCost: coins -livesCost (real, shown),
//                                 lives +livesForPurchase
// Raises Views.Show/Hide/Refresh, Ads.CheckIfReady, Ads.Show, Coins.ChangeAmount,
// Coins.ChangeVisibleAmount, Lives.ChangeAmount, Lives.ChangeVisibleAmount, CollectStuff(Lives).
//
// Contracts
//   - Paid lives rise at once in the real count; in the lobby the shown count follows the flying heart
//     icons (CollectStuff), elsewhere (over the pause or level-failed view) it rises at once. Neither
//     way looks at maxLives.
//   - A video pays only when this offer asked for it (RewardedOffer) and the pop-up is still shown;
//     every Ads.Watched ends the waiting. Hiding the pop-up drops a request that is still out.
//   - The buttons act only while GetMoreLives is an active view: a second press in one frame pays once.
//   - Refs::GetMoreLivesView, Refs::LevelFinishedShadeView and Settings::Lives are filled before the
//     system is enabled; Refs::LivesView and Refs::Lobby may be null (no such button then).

#include "core/Views.h"
#include "economy/RewardedOffer.h"

namespace GAME {

class GetMoreLivesViewSystem : public ViewSystem {
public:
    void LivesPreviewClicked();
    void PlayBtnClicked();
    void Hide();
    void WatchRewardedAd();
    void RewardedAdShown(bool watched);
    void BuyLives();

    bool IsWatchingAd() const { return _offer.IsWatchingAd(); }

protected:
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void OnRefresh(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    void RefreshIfShown();
    void RefreshOnAdLoaded(EnumAdType adType);
    void CoinsShownChanged(int) { RefreshIfShown(); }
    void Give(int lives);

    RewardedOffer _offer{EnumAdPlacementType::Lives};
};

}  // namespace GAME
