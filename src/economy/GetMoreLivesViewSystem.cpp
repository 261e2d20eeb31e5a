/*
 * Runs the pop-up that gives lives for coins or for a rewarded video, and opens it from the lives
 * counter or from the lobby's start button when no lives are left. While it is shown, the life
 * timer, coin changes and a loaded rewarded video redraw it. A purchase or a watched video ends in
 * Give, which raises the real lives, hides the pop-up and then sees to the visible count. The
 * level-finished shade is shared with other pop-ups, so hiding depends on which of them are still
 * active.
 */
#include "economy/GetMoreLivesViewSystem.h"

#include <fmt/format.h>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/LabelText.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "economy/GetMoreBtnRefs.h"
#include "economy/GetMoreLivesViewRefs.h"
#include "economy/LivesSettings.h"
#include "economy/LivesTimeText.h"
#include "economy/LivesViewRefs.h"
#include "levels/LobbyRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

void GetMoreLivesViewSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&GetMoreLivesViewSystem::RefreshIfShown>(Events::Lives.TimeForNextLifeUpdated, this);
    s.On<&GetMoreLivesViewSystem::CoinsShownChanged>(Events::Coins.VisibleAmountChanged, this);
    s.On<&GetMoreLivesViewSystem::CoinsShownChanged>(Events::Coins.AmountChanged, this);
    s.On<&GetMoreLivesViewSystem::RefreshOnAdLoaded>(Events::Ads.Loaded, this);
    s.On<&GetMoreLivesViewSystem::RewardedAdShown>(Events::Ads.Watched, this);
    // This button and the lobby's start button belong to other views, so each is wired only if its
    // own refs exist, and each handler first tests that its view is active.
    if (Refs::LivesView && Refs::LivesView->btn)
        s.On<&GetMoreLivesViewSystem::LivesPreviewClicked>(Refs::LivesView->btn->onClick, this);
    if (Refs::Lobby && Refs::Lobby->startLevelBtn)
        s.On<&GetMoreLivesViewSystem::PlayBtnClicked>(Refs::Lobby->startLevelBtn->onClick, this);
    if (GetMoreLivesViewRefs* refs = Refs::GetMoreLivesView) {
        if (refs->closeBtn) s.On<&GetMoreLivesViewSystem::Hide>(refs->closeBtn->onClick, this);
        if (refs->getMoreBtnByAds && refs->getMoreBtnByAds->btn)
            s.On<&GetMoreLivesViewSystem::WatchRewardedAd>(refs->getMoreBtnByAds->btn->onClick, this);
        if (refs->getMoreBtnByPurchase && refs->getMoreBtnByPurchase->btn)
            s.On<&GetMoreLivesViewSystem::BuyLives>(refs->getMoreBtnByPurchase->btn->onClick, this);
    }
}

void GetMoreLivesViewSystem::LivesPreviewClicked() {
    if (Views::IsActive(EnumView::Lives)) Views::Show(EnumView::GetMoreLives);
}

void GetMoreLivesViewSystem::PlayBtnClicked() {
    // The real count decides, not the visible one. With 0 lives in the lobby a press opens the
    // offer; with 1 or more this handler does nothing.
    if (Views::IsActive(EnumView::Lobby) && Datas::Local().lives.livesCount <= 0)
        Views::Show(EnumView::GetMoreLives);
}

void GetMoreLivesViewSystem::Hide() {
    if (Views::IsActive(EnumView::GetMoreLives)) Views::Hide(EnumView::GetMoreLives);
}

void GetMoreLivesViewSystem::OnShow(EnumView view) {
    if (view != EnumView::GetMoreLives) return;
    GetMoreLivesViewRefs& refs = *Refs::GetMoreLivesView;
    Refs::LevelFinishedShadeView->Show();
    // The pop-up's own shade is shown only over these two views. OnHide takes it down without
    // asking what lies beneath, since that view may have changed in the meantime.
    if (refs.shade && Views::AnyActive({EnumView::Pause, EnumView::LevelFailed})) refs.shade->Show();
    refs.view->Show();
}

void GetMoreLivesViewSystem::OnHide(EnumView view) {
    if (view != EnumView::GetMoreLives) return;
    GetMoreLivesViewRefs& refs = *Refs::GetMoreLivesView;
    refs.view->Hide();
    if (refs.shade) refs.shade->Hide();
    // Over another pop-up the level-finished shade belongs to that one.
    if (!Views::AnyActive(
            {EnumView::Pause, EnumView::LevelFailed, EnumView::TimeIsUp, EnumView::LevelComplete}))
        Refs::LevelFinishedShadeView->Hide();
    _offer.StopWaiting();  // a video still out can no longer pay into a closed offer
}

void GetMoreLivesViewSystem::OnRefresh(EnumView view) {
    if (view != EnumView::GetMoreLives) return;
    GetMoreLivesViewRefs& refs = *Refs::GetMoreLivesView;
    const LivesSettings& lives = *Settings::Lives;
    // Draws the real lives, which can differ from the visible count while hearts are still flying
    // to the counter.
    AssignAmount(refs.livesLeftCountText->text, Datas::Local().lives.livesCount);
    AssignTimeToNextLife(refs.timeLeftForNextLifeText->text);
    RewardedOffer::DrawButtons(*refs.getMoreBtnByAds, fmt::format("+{}", lives.livesFroAd),
                               *refs.getMoreBtnByPurchase, fmt::format("+{}", lives.livesForPurchase),
                               lives.livesCost);
}

void GetMoreLivesViewSystem::RefreshIfShown() {
    // The timer and coin events also arrive while the offer is closed; the test spares that
    // redraw, and OnShow does not depend on it.
    if (Views::IsActive(EnumView::GetMoreLives)) OnRefresh(EnumView::GetMoreLives);
}

void GetMoreLivesViewSystem::RefreshOnAdLoaded(EnumAdType adType) {
    // Only a rewarded video can change this offer's video button, so other ad types cause no
    // redraw.
    if (adType == EnumAdType::Rewarded) RefreshIfShown();
}

void GetMoreLivesViewSystem::WatchRewardedAd() {
    if (Views::IsActive(EnumView::GetMoreLives)) _offer.WatchAd();
}

void GetMoreLivesViewSystem::RewardedAdShown(bool watched) {
    // The request is taken before the view is tested, so a result that comes after closing still
    // ends the wait but gives no lives.
    if (!_offer.TakeWatched(watched) || !Views::IsActive(EnumView::GetMoreLives)) return;
    Give(Settings::Lives->livesFroAd);
}

void GetMoreLivesViewSystem::BuyLives() {
    if (!Views::IsActive(EnumView::GetMoreLives)) return;
    // The cost is read once, so the test and both charges use the same number. With 30 visible
    // coins and a cost of 30 the purchase goes through and takes 30 from each balance.
    const int cost = Settings::Lives->livesCost;
    if (Datas::Temp().coinsVisible < cost) return;
    Events::Coins.ChangeAmount.Raise(-cost);
    Events::Coins.ChangeVisibleAmount.Raise(-cost);
    Give(Settings::Lives->livesForPurchase);
}

void GetMoreLivesViewSystem::Give(int lives) {
    // The real count is raised before the hide and the flight, so handlers of those later events
    // can already read the new lives.
    Events::Lives.ChangeAmount.Raise(lives);
    // Hiding ends the wait for a video through OnHide, so a purchase followed by a late video
    // result pays only once. The visible lives come after it: by way of the flight in the lobby,
    // directly in any other place.
    Views::Hide(EnumView::GetMoreLives);
    // In the lobby the hearts fly to the counter, which catches up as they land.
    if (Views::IsActive(EnumView::Lobby))
        Events::CollectStuff.Raise(EnumStuff::Lives, lives);
    else
        Events::Lives.ChangeVisibleAmount.Raise(lives);
}

}  // namespace GAME
