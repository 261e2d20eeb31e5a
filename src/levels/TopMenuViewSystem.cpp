/*
 * Ties the top menu to the lobby: TryDraw requests the visibility, and OnShow and OnHide then move
 * the panel.
 */
#include "levels/TopMenuViewSystem.h"

#include "core/Refs.h"
#include "levels/TopMenuViewRefs.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

std::span<const EnumView> TopMenuViewSystem::DependsOn() const {
    // Static, so the returned span stays valid after the call.
    static constexpr EnumView deps[] = {EnumView::Lobby};
    return deps;
}

void TopMenuViewSystem::TryDraw() {
    Views::Draw(EnumView::TopMenu, Views::IsActive(EnumView::Lobby));
}

void TopMenuViewSystem::OnShow(EnumView view) {
    if (view == EnumView::TopMenu) Refs::TopMenuView->view->Show();
}

void TopMenuViewSystem::OnHide(EnumView view) {
    if (view == EnumView::TopMenu) Refs::TopMenuView->view->Hide();
}

}  // namespace GAME
