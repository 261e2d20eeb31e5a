/*
 * Runs the pop-up that gives hints for coins or for a rewarded video. A purchase and a watched
 * video both lead to Give, which pays the hints, starts their flight and hides the pop-up. The
 * real amount is raised at once, and the visible one later, as StuffCollected reports what has
 * landed. The hold on game time and the wait for a video are ended both on hide and on disable.
 */
#include "economy/GetMoreHintsViewSystem.h"

#include <fmt/format.h>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameTimeStops.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "economy/GetMoreBtnRefs.h"
#include "economy/GetMoreHintsViewRefs.h"
#include "economy/HintsSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

void GetMoreHintsViewSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&GetMoreHintsViewSystem::CoinsShownChanged>(Events::Coins.VisibleAmountChanged, this);
    s.On<&GetMoreHintsViewSystem::CoinsShownChanged>(Events::Coins.AmountChanged, this);
    s.On<&GetMoreHintsViewSystem::RefreshOnAdLoaded>(Events::Ads.Loaded, this);
    s.On<&GetMoreHintsViewSystem::RewardedAdShown>(Events::Ads.Watched, this);
    s.On<&GetMoreHintsViewSystem::StuffCollected>(Events::StuffCollected, this);
    s.On<&GetMoreHintsViewSystem::Hide>(Events::Levels.LevelFailed, this);
    s.On<&GetMoreHintsViewSystem::Hide>(Events::Levels.QuitLevel, this);
    s.On<&GetMoreHintsViewSystem::Hide>(Events::Levels.LevelCompleted, this);
    // Buttons are wired only if the refs hold them, so a pop-up without a close button, say, still
    // gets its other handlers.
    if (GetMoreHintsViewRefs* refs = Refs::GetMoreHintsView) {
        if (refs->closeBtn) s.On<&GetMoreHintsViewSystem::Hide>(refs->closeBtn->onClick, this);
        if (refs->getMoreBtnByAd && refs->getMoreBtnByAd->btn)
            s.On<&GetMoreHintsViewSystem::WatchAd>(refs->getMoreBtnByAd->btn->onClick, this);
        if (refs->getMoreBtnByPurchase && refs->getMoreBtnByPurchase->btn)
            s.On<&GetMoreHintsViewSystem::BuyHints>(refs->getMoreBtnByPurchase->btn->onClick, this);
    }
}

void GetMoreHintsViewSystem::OnDisable() {
    ViewSystem::OnDisable();
    // Repeats the end of OnHide, because a system disabled with the pop-up open may get no hide,
    // and game time would stay stopped.
    GameTimeStops::Release(EnumView::GetMoreHints);
    _offer.StopWaiting();
}

void GetMoreHintsViewSystem::Hide() {
    // The level events call this whether or not the pop-up is open; without the test they would
    // raise a hide for a view that is not shown.
    if (Views::IsActive(EnumView::GetMoreHints)) Views::Hide(EnumView::GetMoreHints);
}

void GetMoreHintsViewSystem::OnShow(EnumView view) {
    if (view != EnumView::GetMoreHints) return;
    GetMoreHintsViewRefs& refs = *Refs::GetMoreHintsView;
    if (refs.shade) refs.shade->Show();
    refs.view->Show();
    GameTimeStops::Stop(EnumView::GetMoreHints);
}

void GetMoreHintsViewSystem::OnHide(EnumView view) {
    if (view != EnumView::GetMoreHints) return;
    GetMoreHintsViewRefs& refs = *Refs::GetMoreHintsView;
    refs.view->Hide();
    if (refs.shade) refs.shade->Hide();
    GameTimeStops::Release(EnumView::GetMoreHints);
    _offer.StopWaiting();
}

void GetMoreHintsViewSystem::OnRefresh(EnumView view) {
    if (view != EnumView::GetMoreHints) return;
    GetMoreHintsViewRefs& refs = *Refs::GetMoreHintsView;
    const HintsSettings& hints = *Settings::Hints;
    RewardedOffer::DrawButtons(*refs.getMoreBtnByAd, fmt::format("+{}", hints.additionalHintsForAds),
                               *refs.getMoreBtnByPurchase,
                               fmt::format("+{}", hints.additionalHintsForPurchase), hints.hintsCostInCoins);
}

void GetMoreHintsViewSystem::RefreshIfShown() {
    if (Views::IsActive(EnumView::GetMoreHints)) OnRefresh(EnumView::GetMoreHints);
}

void GetMoreHintsViewSystem::RefreshOnAdLoaded(EnumAdType adType) {
    if (adType == EnumAdType::Rewarded) RefreshIfShown();
}

void GetMoreHintsViewSystem::WatchAd() {
    if (Views::IsActive(EnumView::GetMoreHints)) _offer.WatchAd();
}

void GetMoreHintsViewSystem::RewardedAdShown(bool watched) {
    // TakeWatched stands first so that it runs even when the pop-up is closed; with the tests
    // swapped, a closed pop-up would skip it and the request would not be taken.
    if (!_offer.TakeWatched(watched) || !Views::IsActive(EnumView::GetMoreHints)) return;
    Give(Settings::Hints->additionalHintsForAds);
}

void GetMoreHintsViewSystem::BuyHints() {
    if (!Views::IsActive(EnumView::GetMoreHints)) return;
    const int cost = Settings::Hints->hintsCostInCoins;
    // Compares with the coins the player sees, not with the real balance. At a cost of 100, 100
    // visible coins are enough and 99 are not.
    if (Datas::Temp().coinsVisible < cost) return;
    // Both balances pay the same price, each through its own event; leaving one out would make
    // them drift apart.
    Events::Coins.ChangeAmount.Raise(-cost);
    Events::Coins.ChangeVisibleAmount.Raise(-cost);
    Give(Settings::Hints->additionalHintsForPurchase);
}

// Hiding comes last and also ends any wait for a video, so a video that finishes after a purchase
// pays nothing more.
void GetMoreHintsViewSystem::Give(int hints) {
    Events::Hints.ChangeAmount.Raise(hints);
    Events::CollectStuff.Raise(EnumStuff::Hints, hints);
    Views::Hide(EnumView::GetMoreHints);
}

void GetMoreHintsViewSystem::StuffCollected(EnumStuff stuff, int count, bool /*lastObj*/) {
    // Adds only what has landed: if 3 hints arrive one at a time, the visible amount is raised by
    // 1 three times.
    if (stuff == EnumStuff::Hints) Events::Hints.ChangeVisibleAmount.Raise(count);
}

}  // namespace GAME
