#pragma once
// PauseSystem: owns the pause button (EnumView::PauseBtn) and the pause view (EnumView::Pause). The
// button is on screen while a level other than the tutorial runs; the view stops game time and offers
// the way back to the level, a restart for one life, and home.
//
// Handles
//   Levels.StartLevel, Levels.ContinueLevel     Views.Show(PauseBtn) unless the Tutorial state is on
//   Levels.LevelFailed, Levels.LevelCompleted, Levels.QuitLevel
//                                               Views.Hide(PauseBtn): no pause outside a running level
//                                               (and Views.Hide(Pause) if the level ended under it)
//   Views.Show / Hide(PauseBtn)                 shows / hides the button's panel
//   Views.Show(Pause)                           the panel and Refs::LevelFinishedShadeView, holds game
//                                               time (GameTimeStops)
//   Views.Hide(Pause)                           hides both, lets game time go
//   PauseBtnView.btn click, Escape (desktop)    ShowPauseView: Views.Show(Pause) while a level runs and
//                                               no other pop-up holds game time; Escape on the shown
//                                               pause view (nothing above it) goes back to the level
//   PauseView.closeBtn click                    HidePauseView: Views.Hide(Pause)
//   PauseView.restartBtn click                  RestartLevel: with a life, Lives.PayLife,
//                                               Levels.RestartLevel, Views.Hide(Pause) in one step; with
//                                               none, Views.Show(GetMoreLives) and nothing is paid (the
//                                               pause view stays beneath; a restart afterwards pays)
//   PauseView.lobbyBtn click                    GoToHome: Levels.QuitLevel, Views.Show(Lobby),
//                                               Views.Hide(Pause); the level's items and seconds stay
//                                               saved for the next start, no life is paid
// Raises Views.Show/Hide, Lives.PayLife, Levels.RestartLevel, Levels.QuitLevel.
//
// Contracts
//   - The pause view's buttons act only while Pause is active and the get-more-lives offer is not
//     above it: a second press in one frame restarts (or quits) once.
//   - Disabled while the pause view is shown (the scene goes away), it lets game time go.
//   - Refs::PauseView, Refs::PauseBtnView and Refs::LevelFinishedShadeView are filled before the
//     system is enabled.

#include "core/Views.h"

namespace GAME {

class PauseSystem : public ViewSystem {
public:
    void TryShowPauseBtnView();
    void HidePauseBtnView();
    void ShowPauseView();
    void HidePauseView();
    void RestartLevel();
    void GoToHome();

    void Update() override;
    void OnDisable() override;

protected:
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    // The pause view is up and nothing lies above it.
    bool PauseViewOnTop() const;
};

}  // namespace GAME
