/*
 * Shows the coin counter together with certain other views and keeps its number current. Showing
 * or hiding a listed view raises the same event again for CoinsAtLevel, and the handlers for that
 * view then switch the panel. The number is rewritten on Refresh and on each change of the visible
 * balance.
 */
#include "economy/CoinsAtLevelViewSystem.h"

#include <algorithm>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/LabelText.h"
#include "core/Refs.h"
#include "core/Views.h"
#include "economy/CoinsAtLevelViewRefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

void CoinsAtLevelViewSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&CoinsAtLevelViewSystem::TryShow>(Events::Views.Show, this);
    s.On<&CoinsAtLevelViewSystem::TryHide>(Events::Views.Hide, this);
    s.On<&CoinsAtLevelViewSystem::AmountChanged>(Events::Coins.VisibleAmountChanged, this);
    s.On<&CoinsAtLevelViewSystem::Show>(Events::Views.Show, this);
    s.On<&CoinsAtLevelViewSystem::Hide>(Events::Views.Hide, this);
    s.On<&CoinsAtLevelViewSystem::Refresh>(Events::Views.Refresh, this);
}

// True for a listed view while none of the excluding views is active; an empty excluding list
// blocks nothing. TryHide uses the same test, so while an excluding view is active a hide is not
// passed on either.
bool CoinsAtLevelViewSystem::Concerns(EnumView view) const {
    if (std::find(_viewsWithThisView.begin(), _viewsWithThisView.end(), view) == _viewsWithThisView.end())
        return false;
    return std::none_of(_viewsWithoutThisView.begin(), _viewsWithoutThisView.end(),
                        [](EnumView v) { return Views::IsActive(v); });
}

void CoinsAtLevelViewSystem::TryShow(EnumView view) {
    if (Concerns(view)) Views::Show(EnumView::CoinsAtLevel);
}

void CoinsAtLevelViewSystem::TryHide(EnumView view) {
    if (Concerns(view)) Views::Hide(EnumView::CoinsAtLevel);
}

// The argument is not used: Refresh writes the whole balance from TempData, which must be updated
// before the event is raised.
void CoinsAtLevelViewSystem::AmountChanged(int) {
    Refresh(EnumView::CoinsAtLevel);
}

void CoinsAtLevelViewSystem::Show(EnumView view) {
    if (view == EnumView::CoinsAtLevel) Refs::CoinsAtLevelView->view->Show();
}

void CoinsAtLevelViewSystem::Hide(EnumView view) {
    if (view == EnumView::CoinsAtLevel) Refs::CoinsAtLevelView->view->Hide();
}

void CoinsAtLevelViewSystem::Refresh(EnumView view) {
    if (view != EnumView::CoinsAtLevel) return;
    AssignAmount(Refs::CoinsAtLevelView->coinsAmountText->text, Datas::Temp().coinsVisible);
}

}  // namespace GAME
