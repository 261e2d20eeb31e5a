#include "levels/LevelFailedViewSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameTimeStops.h"
#include "core/Refs.h"
#include "levels/LevelFailedViewRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

void LevelFailedViewSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&LevelFailedViewSystem::ShowView>(Events::Timer.TimeIsUpViewHiddenWithoutContinue, this);
    if (LevelFailedViewRefs* refs = Refs::LevelFailedView) {
        if (refs->restartBtn) s.On<&LevelFailedViewSystem::RestartLevel>(refs->restartBtn->onClick, this);
        if (refs->lobbyBtn) s.On<&LevelFailedViewSystem::GoToHome>(refs->lobbyBtn->onClick, this);
    }
}

void LevelFailedViewSystem::OnDisable() {
    ViewSystem::OnDisable();
    GameTimeStops::Release(EnumView::LevelFailed);
}

void LevelFailedViewSystem::ShowView() {
    Views::Show(EnumView::LevelFailed);
}

void LevelFailedViewSystem::OnShow(EnumView view) {
    if (view != EnumView::LevelFailed) return;
    Refs::LevelFailedView->view->Show();
    // Opened straight from a failure (no offer was possible) nothing has dimmed the level yet; over a
    // closed offer the shade is already up and this changes nothing.
    Refs::LevelFinishedShadeView->Show();
    GameTimeStops::Stop(EnumView::LevelFailed);
}

void LevelFailedViewSystem::OnHide(EnumView view) {
    if (view != EnumView::LevelFailed) return;
    Refs::LevelFailedView->view->Hide();
    Refs::LevelFinishedShadeView->Hide();
    GameTimeStops::Release(EnumView::LevelFailed);
}

void LevelFailedViewSystem::RestartLevel() {
    if (!Views::IsActive(EnumView::LevelFailed)) return;
    if (Datas::Local().lives.livesCount > 0) {
        Events::Levels.RestartLevel.Raise();
        Views::Hide(EnumView::LevelFailed);
    } else {
        Views::Show(EnumView::GetMoreLives);
    }
}

void LevelFailedViewSystem::GoToHome() {
    if (!Views::IsActive(EnumView::LevelFailed)) return;
    // The failed level's saved groups were cleared when it failed: the next start builds a new level.
    Events::Levels.QuitLevel.Raise();
    Views::Show(EnumView::Lobby);
    Views::Hide(EnumView::LevelFailed);
}

}  // namespace GAME
