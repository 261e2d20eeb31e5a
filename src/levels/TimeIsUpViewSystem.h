#pragma once
// TimeIsUpViewSystem: owns the time-is-up pop-up (EnumView::TimeIsUp). When the level timer has run
// out it offers to continue the same level with extra seconds, for coins or for a rewarded video; the
// life paid for the failure is given back on continuing. It shows only while a way to pay exists;
// closed, or not shown at all, it hands over to the level-failed view. Game time stands still while it
// is shown.
//
// Handles
//   Levels.LevelFailed         LevelFailed: TryDraw(true)
//   Views.Show(TimeIsUp)       shows the panel and Refs::LevelFinishedShadeView, time scale 0
//   Views.Hide(TimeIsUp)       hides the panel, time scale 1; after a continue also the shade, otherwise
//                              Timer.TimeIsUpViewHiddenWithoutContinue (the failed view opens over the
//                              shade, which stays)
//   Views.Refresh(TimeIsUp)    "+{seconds}<size=50>sec" on both buttons, the price on the coin button;
//                              the video button's object is active exactly while a video is ready, the
//                              coin button usable exactly while coins >= additionalTimeCost (real)
//   Ads.Loaded(Rewarded)       redraws as on Views.Refresh(TimeIsUp)
//   Coins.AmountChanged, Coins.VisibleAmountChanged   redraw it (as on Views.Refresh) while shown
//   Ads.Watched(watched)       RewardedAdShown: pays the video's seconds (see contracts)
//   Lives.AmountChanged, Levels.StartLevel, Levels.RestartLevel
//                              keep track of whether this level's failure took a life
//   closeBtn click             Hide: Views.Hide(TimeIsUp) without continuing
//   getMoreBtnByAd click       WatchAd: Ads.Show(Rewarded, Time)
//   getMoreBtnByPurchase click BuyAdditionalTime: coins -additionalTimeCost (if coinsVisible allow),
//                              +additionalTimeAmountFromPurchase seconds, the life back, ContinueLevel
// Raises Views.Draw/Show/Hide, Ads.CheckIfReady, Ads.Show, Coins.ChangeAmount,
// Coins.ChangeVisibleAmount, Lives.ChangeAmount, Lives.ChangeVisibleAmount, Levels.ContinueLevel,
// Timer.TimeIsUpViewHiddenWithoutContinue.
//
// Contracts
//   - The offer shows when a rewarded video is ready or LocalData.coins >= additionalTimeCost; the
//     purchase itself tests TempData.coinsVisible (the two differ only while coins fly to a counter).
//   - A video pays only when it was asked for by this pop-up (placement Time), is Rewarded, ended
//     watched and the pop-up is still open. Every Ads.Watched ends the waiting: a video that ends
//     unwatched leaves the pop-up open for another try, and a later Watched(true) of another offer
//     pays nothing here; closing the pop-up (or continuing) drops the request too.
//   - The buttons act only while TimeIsUp is an active view: a second press in the same frame, or a
//     close right after a purchase, neither pays twice nor opens the failed view over a continued level.
//   - A hide of the pop-up when it is not on screen only hides the panel: no failed view, no change of
//     the time scale.
//   - The life is given back only when the failure took one (a level played with 0 lives, which the
//     next-level button allows, pays none and gets none). This tracking does not depend on the order
//     of this system and LivesSystem on Levels.LevelFailed.
//   - Disabled while the pop-up is shown, it gives game time back (scale 1).
//   - Refs::TimeIsUpView, Refs::LevelFinishedShadeView and Settings::Timer are filled before the system
//     is enabled.

#include "core/Enums.h"
#include "core/Views.h"
#include "economy/RewardedOffer.h"

namespace GAME {

class TimeIsUpViewSystem : public ViewSystem {
public:
    void LevelFailed();
    // visible = (levelJustFailed or the pop-up is shown) and (a video is ready or coins suffice).
    void TryDraw(bool levelJustFailed);
    void RefreshOnAdLoaded(EnumAdType adType);
    void RewardedAdShown(bool watched);
    void Hide();
    void WatchAd();
    void BuyAdditionalTime();

    bool IsWatchingAd() const { return _offer.IsWatchingAd(); }

    void OnDisable() override;

protected:
    void TryDraw() override { TryDraw(false); }
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void OnRefresh(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    void LivesChanged(int delta);
    void CoinsShownChanged(int delta);
    void LevelStarted() { _lifePaidForFailure = false; }
    void AddSeconds(int seconds);
    void GiveBackFailureLife();

    RewardedOffer _offer{EnumAdPlacementType::Time};  // its _isWatchingAd: a video of this pop-up is awaited
    bool _continued = false;                          // the current hiding is a continuation, not a refusal
    bool _shown = false;                              // the pop-up is on screen (and game time stopped by it)
    bool _lifePaidForFailure = false;                 // a life was taken since this level started
};

}  // namespace GAME
