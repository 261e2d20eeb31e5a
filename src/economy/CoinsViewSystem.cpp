/*
 * Draws the visible balance on the lobby's counter, shows and hides that counter along with the
 * top menu, and lifts it above other panels while the lives offer is up. Lifting is immediate,
 * lowering runs as a delayed routine, and both paths stop pending routines first.
 */
#include "economy/CoinsViewSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/LabelText.h"
#include "core/Refs.h"
#include "economy/CoinsViewRefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace GAME {

void CoinsViewSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&CoinsViewSystem::AmountChanged>(Events::Coins.VisibleAmountChanged, this);
}

void CoinsViewSystem::OnDisable() {
    ViewSystem::OnDisable();
    StopAllRoutines();
}

void CoinsViewSystem::OnShow(EnumView view) {
    if (view == EnumView::TopMenu) {
        Views::Show(EnumView::CoinsAtLobby);
    } else if (view == EnumView::GetMoreLives) {
        StopAllRoutines();  // a pending lowering must not take the counter under the shown offer
        if (Refs::CoinsView->canvas) Refs::CoinsView->canvas->overrideSorting = true;
    }
}

void CoinsViewSystem::OnHide(EnumView view) {
    if (view == EnumView::TopMenu) {
        Views::Hide(EnumView::CoinsAtLobby);
    } else if (view == EnumView::GetMoreLives) {
        // Drops an earlier lowering, so a second hide starts the full delay again and at most one
        // routine is waiting.
        StopAllRoutines();
        StartRoutine(WaitAndLower());
    }
}

platform::Routine CoinsViewSystem::WaitAndLower() {
    co_await platform::Wait{kLowerDelay};
    // The refs are tested again because they may have gone during the wait.
    if (Refs::CoinsView && Refs::CoinsView->canvas) Refs::CoinsView->canvas->overrideSorting = false;
}

void CoinsViewSystem::OnRefresh(EnumView view) {
    if (view != EnumView::CoinsAtLobby) return;
    AssignAmount(Refs::CoinsView->coinsCountText->text, Datas::Temp().coinsVisible);
}

}  // namespace GAME
