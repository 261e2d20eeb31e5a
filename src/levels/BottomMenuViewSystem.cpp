/*
 * Ties the bottom menu to the lobby: TryDraw requests the visibility, and the panel itself changes
 * only in OnShow and OnHide.
 */
#include "levels/BottomMenuViewSystem.h"

#include "core/Refs.h"
#include "levels/BottomMenuViewRefs.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

std::span<const EnumView> BottomMenuViewSystem::DependsOn() const {
    // Static storage keeps the returned span valid after the call.
    static constexpr EnumView deps[] = {EnumView::Lobby};
    return deps;
}

void BottomMenuViewSystem::TryDraw() {
    Views::Draw(EnumView::BottomMenu, Views::IsActive(EnumView::Lobby));
}

void BottomMenuViewSystem::OnShow(EnumView view) {
    if (view == EnumView::BottomMenu) Refs::BottomMenuView->view->Show();
}

void BottomMenuViewSystem::OnHide(EnumView view) {
    if (view == EnumView::BottomMenu) Refs::BottomMenuView->view->Hide();
}

}  // namespace GAME
