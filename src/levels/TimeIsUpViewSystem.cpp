#include "levels/TimeIsUpViewSystem.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameTimeStops.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "economy/GetMoreBtnRefs.h"
#include "economy/RewardedOffer.h"
#include "levels/TimeIsUpViewRefs.h"
#include "levels/TimerSettings.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

void TimeIsUpViewSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&TimeIsUpViewSystem::LevelFailed>(Events::Levels.LevelFailed, this);
    s.On<&TimeIsUpViewSystem::RefreshOnAdLoaded>(Events::Ads.Loaded, this);
    s.On<&TimeIsUpViewSystem::RewardedAdShown>(Events::Ads.Watched, this);
    s.On<&TimeIsUpViewSystem::LivesChanged>(Events::Lives.AmountChanged, this);
    s.On<&TimeIsUpViewSystem::LevelStarted>(Events::Levels.StartLevel, this);
    s.On<&TimeIsUpViewSystem::LevelStarted>(Events::Levels.RestartLevel, this);
    s.On<&TimeIsUpViewSystem::CoinsShownChanged>(Events::Coins.VisibleAmountChanged, this);
    s.On<&TimeIsUpViewSystem::CoinsShownChanged>(Events::Coins.AmountChanged, this);
    if (TimeIsUpViewRefs* refs = Refs::TimeIsUpView) {
        if (refs->closeBtn) s.On<&TimeIsUpViewSystem::Hide>(refs->closeBtn->onClick, this);
        if (refs->getMoreBtnByAd && refs->getMoreBtnByAd->btn)
            s.On<&TimeIsUpViewSystem::WatchAd>(refs->getMoreBtnByAd->btn->onClick, this);
        if (refs->getMoreBtnByPurchase && refs->getMoreBtnByPurchase->btn)
            s.On<&TimeIsUpViewSystem::BuyAdditionalTime>(refs->getMoreBtnByPurchase->btn->onClick, this);
    }
}

void TimeIsUpViewSystem::OnDisable() {
    ViewSystem::OnDisable();
    if (_shown) GameTimeStops::Release(EnumView::TimeIsUp);
    _shown = false;
    _offer.StopWaiting();
    _continued = false;
}

void TimeIsUpViewSystem::LevelFailed() {
    TryDraw(true);
}

void TimeIsUpViewSystem::TryDraw(bool levelJustFailed) {
    const bool wasActive = Views::IsActive(EnumView::TimeIsUp);
    const bool canPay =
        RewardedOffer::IsRewardedAdReady() || Datas::Local().coins >= Settings::Timer->additionalTimeCost;
    const bool visible = (levelJustFailed || wasActive) && canPay;
    // Hiding an open pop-up here already hands over to the failed view (in OnHide).
    Views::Draw(EnumView::TimeIsUp, visible);
    if (!visible && levelJustFailed && !wasActive) Events::Timer.TimeIsUpViewHiddenWithoutContinue.Raise();
}

void TimeIsUpViewSystem::RefreshOnAdLoaded(EnumAdType adType) {
    if (adType == EnumAdType::Rewarded) OnRefresh(EnumView::TimeIsUp);
}

void TimeIsUpViewSystem::OnShow(EnumView view) {
    if (view != EnumView::TimeIsUp) return;
    Refs::TimeIsUpView->view->Show();
    Refs::LevelFinishedShadeView->Show();
    GameTimeStops::Stop(EnumView::TimeIsUp);
    _shown = true;
}

void TimeIsUpViewSystem::OnHide(EnumView view) {
    if (view != EnumView::TimeIsUp) return;
    Refs::TimeIsUpView->view->Hide();
    const bool continued = _continued;
    _continued = false;
    // Only the closing of a pop-up that was on screen hands over: a stray hide must not open the
    // failed view over a level that goes on, nor restart game time under another pop-up.
    if (!_shown) return;
    _shown = false;
    // A video asked for by this pop-up can no longer pay into it.
    _offer.StopWaiting();
    GameTimeStops::Release(EnumView::TimeIsUp);
    if (continued) {
        Refs::LevelFinishedShadeView->Hide();
    } else {
        Events::Timer.TimeIsUpViewHiddenWithoutContinue.Raise();  // the failed view opens over the shade
    }
}

void TimeIsUpViewSystem::OnRefresh(EnumView view) {
    if (view != EnumView::TimeIsUp) return;
    TimeIsUpViewRefs& refs = *Refs::TimeIsUpView;
    const TimerSettings& timer = *Settings::Timer;
    RewardedOffer::DrawButtons(
        *refs.getMoreBtnByAd, fmt::format("+{}<size=50>sec", timer.additionalTimeAmountFromAd),
        *refs.getMoreBtnByPurchase, fmt::format("+{}<size=50>sec", timer.additionalTimeAmountFromPurchase),
        timer.additionalTimeCost);
}

void TimeIsUpViewSystem::CoinsShownChanged(int) {
    if (Views::IsActive(EnumView::TimeIsUp)) OnRefresh(EnumView::TimeIsUp);
}

void TimeIsUpViewSystem::Hide() {
    if (!Views::IsActive(EnumView::TimeIsUp)) return;
    _continued = false;
    Views::Hide(EnumView::TimeIsUp);
}

void TimeIsUpViewSystem::WatchAd() {
    if (!Views::IsActive(EnumView::TimeIsUp)) return;
    _offer.WatchAd();
}

void TimeIsUpViewSystem::RewardedAdShown(bool watched) {
    // Unwatched: the pop-up stays open; the player may ask for another video.
    if (!_offer.TakeWatched(watched)) return;
    if (!Views::IsActive(EnumView::TimeIsUp)) return;
    _continued = true;
    Views::Hide(EnumView::TimeIsUp);
    AddSeconds(Settings::Timer->additionalTimeAmountFromAd);
    GiveBackFailureLife();
    Events::Levels.ContinueLevel.Raise();
}

void TimeIsUpViewSystem::BuyAdditionalTime() {
    if (!Views::IsActive(EnumView::TimeIsUp)) return;
    const int cost = Settings::Timer->additionalTimeCost;
    if (Datas::Temp().coinsVisible < cost) return;
    _continued = true;
    Views::Hide(EnumView::TimeIsUp);
    Events::Coins.ChangeAmount.Raise(-cost);
    Events::Coins.ChangeVisibleAmount.Raise(-cost);
    AddSeconds(Settings::Timer->additionalTimeAmountFromPurchase);
    GiveBackFailureLife();
    Events::Levels.ContinueLevel.Raise();
}

void TimeIsUpViewSystem::AddSeconds(int seconds) {
    int& left = Datas::Local().timerSeconds;
    left = static_cast<int>(std::clamp<long long>(static_cast<long long>(left) + seconds, INT_MIN, INT_MAX));
}

void TimeIsUpViewSystem::LivesChanged(int delta) {
    // Between the start (or restart) of a level and its failure only the failure takes a life (a
    // restart from the pause menu pays before it raises RestartLevel), so any loss seen since is it.
    if (delta < 0) _lifePaidForFailure = true;
}

void TimeIsUpViewSystem::GiveBackFailureLife() {
    if (!_lifePaidForFailure) return;  // the failure found no life to take: there is none to give back
    _lifePaidForFailure = false;
    Events::Lives.ChangeAmount.Raise(1);
    Events::Lives.ChangeVisibleAmount.Raise(1);
}

}  // namespace GAME
