/*
 * Ties the lives counter to the top menu and keeps its two labels current. Showing or hiding the
 * menu raises the same for Lives, and count changes and refill ticks both redraw through
 * OnRefresh.
 */
#include "economy/LivesViewSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/LabelText.h"
#include "core/Refs.h"
#include "economy/LivesTimeText.h"
#include "economy/LivesViewRefs.h"
#include "platform/ui/Graphic.h"

namespace GAME {

void LivesViewSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&LivesViewSystem::AmountChanged>(Events::Lives.VisibleAmountChanged, this);
    s.On<&LivesViewSystem::TimeUpdated>(Events::Lives.TimeForNextLifeUpdated, this);
}

void LivesViewSystem::OnShow(EnumView view) {
    if (view == EnumView::TopMenu) Views::Show(EnumView::Lives);
}

void LivesViewSystem::OnHide(EnumView view) {
    if (view == EnumView::TopMenu) Views::Hide(EnumView::Lives);
}

void LivesViewSystem::OnRefresh(EnumView view) {
    if (view != EnumView::Lives) return;
    LivesViewRefs& refs = *Refs::LivesView;
    // The time label tests the real count instead, so "Full" can stand beside a number still
    // rising.
    AssignAmount(refs.livesLeftText->text, Datas::Temp().lives.livesVisible);
    AssignTimeToNextLife(refs.timeLeftText->text);
}

}  // namespace GAME
