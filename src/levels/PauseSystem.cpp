/*
 * Shows the pause button during a level and runs the pause view, which stops game time. Button
 * presses and Escape only check whether a step is allowed, then raise events or ask Views for the
 * change. The panels, the shade and the time stop are switched in OnShow and OnHide, so they stay
 * together whichever path opens or closes the view. OnDisable releases game time for a view that
 * is still open.
 */
#include "levels/PauseSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/GameTimeStops.h"
#include "core/Refs.h"
#include "levels/PauseViewRefs.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

void PauseSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&PauseSystem::TryShowPauseBtnView>(Events::Levels.StartLevel, this);
    s.On<&PauseSystem::TryShowPauseBtnView>(Events::Levels.ContinueLevel, this);
    s.On<&PauseSystem::HidePauseBtnView>(Events::Levels.LevelFailed, this);
    s.On<&PauseSystem::HidePauseBtnView>(Events::Levels.LevelCompleted, this);
    s.On<&PauseSystem::HidePauseBtnView>(Events::Levels.QuitLevel, this);
    // A missing record or button is skipped and simply gets no handler.
    if (PauseBtnViewRefs* b = Refs::PauseBtnView; b && b->btn)
        s.On<&PauseSystem::ShowPauseView>(b->btn->onClick, this);
    if (PauseViewRefs* p = Refs::PauseView) {
        if (p->closeBtn) s.On<&PauseSystem::HidePauseView>(p->closeBtn->onClick, this);
        if (p->restartBtn) s.On<&PauseSystem::RestartLevel>(p->restartBtn->onClick, this);
        if (p->lobbyBtn) s.On<&PauseSystem::GoToHome>(p->lobbyBtn->onClick, this);
    }
}

void PauseSystem::OnDisable() {
    ViewSystem::OnDisable();
    GameTimeStops::Release(EnumView::Pause);
}

void PauseSystem::TryShowPauseBtnView() {
    if (!GameStatesSystem::Has(EnumGameState::Tutorial)) Views::Show(EnumView::PauseBtn);
}

void PauseSystem::HidePauseBtnView() {
    if (Views::IsActive(EnumView::PauseBtn)) Views::Hide(EnumView::PauseBtn);
    // A level that ends under the pause view (its last pair matched the frame before) takes it along.
    if (Views::IsActive(EnumView::Pause)) Views::Hide(EnumView::Pause);
}

void PauseSystem::ShowPauseView() {
    // A running level, its button on screen, and no pop-up (time-is-up, get-more-hints) over it.
    if (!Views::IsActive(EnumView::PauseBtn) || Views::IsActive(EnumView::Pause)) return;
    // The pause view is known to be closed here, so a stop found now belongs to something else.
    if (!GameStatesSystem::Has(EnumGameState::Running) || GameTimeStops::IsStopped()) return;
    Views::Show(EnumView::Pause);
}

bool PauseSystem::PauseViewOnTop() const {
    return Views::IsActive(EnumView::Pause) && !Views::IsActive(EnumView::GetMoreLives);
}

void PauseSystem::HidePauseView() {
    if (PauseViewOnTop()) Views::Hide(EnumView::Pause);
}

void PauseSystem::RestartLevel() {
    if (!PauseViewOnTop()) return;
    if (Datas::Local().lives.livesCount <= 0) {
        Views::Show(EnumView::GetMoreLives);  // nothing paid; a restart once lives are in pays then
        return;
    }
    Events::Lives.PayLife.Raise();
    // The level system answers with StartLevel, which brings TryShowPauseBtnView back into play
    // for the new run.
    Events::Levels.RestartLevel.Raise();
    Views::Hide(EnumView::Pause);
}

void PauseSystem::GoToHome() {
    if (!PauseViewOnTop()) return;
    // Also reaches HidePauseBtnView, which takes the pause button down.
    Events::Levels.QuitLevel.Raise();
    Views::Show(EnumView::Lobby);
    Views::Hide(EnumView::Pause);
}

void PauseSystem::Update() {
    // Escape in the developer console is the console's.
    if (platform::Input::IsTextCaptured() || !platform::Input::GetKeyDown(platform::Key::Escape)) return;
    // One press takes one branch; two separate tests would reopen the view just closed. Under the
    // get-more-lives offer HidePauseView does nothing, so Escape leaves both views up.
    if (Views::IsActive(EnumView::Pause))
        HidePauseView();
    else
        ShowPauseView();
}

void PauseSystem::OnShow(EnumView view) {
    if (view == EnumView::PauseBtn) {
        Refs::PauseBtnView->view->Show();
    } else if (view == EnumView::Pause) {
        Refs::LevelFinishedShadeView->Show();
        Refs::PauseView->view->Show();
        // The hold is filed under EnumView::Pause, and the releases in OnHide and OnDisable must
        // name the same value.
        GameTimeStops::Stop(EnumView::Pause);
    }
}

void PauseSystem::OnHide(EnumView view) {
    if (view == EnumView::PauseBtn) {
        Refs::PauseBtnView->view->Hide();
    } else if (view == EnumView::Pause) {
        Refs::PauseView->view->Hide();
        Refs::LevelFinishedShadeView->Hide();
        // Without this, game time would stay held after the return to the level.
        GameTimeStops::Release(EnumView::Pause);
    }
}

}  // namespace GAME
