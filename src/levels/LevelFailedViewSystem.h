#pragma once
// LevelFailedViewSystem: owns the level-failed view (EnumView::LevelFailed), the screen that follows a
// level whose time ran out without extra time being taken. It stops game time while it is shown and
// offers a restart or the way home.
//
// Handles
//   Timer.TimeIsUpViewHiddenWithoutContinue  ShowView: raises Views.Show(LevelFailed)
//   Views.Show(LevelFailed)   shows the panel and Refs::LevelFinishedShadeView (already up when the
//                             view follows a closed offer), holds game time (GameTimeStops)
//   Views.Hide(LevelFailed)   hides the panel and Refs::LevelFinishedShadeView, lets game time go
//   restartBtn click          RestartLevel: with a life left, Levels.RestartLevel then
//                             Views.Hide(LevelFailed); with none, Views.Show(GetMoreLives) and the
//                             failed view stays open beneath it
//   lobbyBtn click            GoToHome: Levels.QuitLevel, Views.Show(Lobby), Views.Hide(LevelFailed)
// Raises Views.Show, Views.Hide, Levels.RestartLevel, Levels.QuitLevel.
//
// Contracts
//   - No life is paid on restart: the failure paid it already.
//   - The buttons act only while LevelFailed is an active view: two presses in one frame restart (or
//     quit) once.
//   - Everything a button raises runs synchronously while game time is still stopped; the hide at the
//     end lets it go (it runs again unless another pop-up still holds it). Panels animate on unscaled
//     time, so nothing of this waits on game time.
//   - Disabled while its view is shown (the scene goes away), it lets game time go, so the next scene
//     does not start frozen.
//   - Refs::LevelFailedView and Refs::LevelFinishedShadeView are filled before the system is enabled.

#include "core/Views.h"

namespace GAME {

class LevelFailedViewSystem : public ViewSystem {
public:
    void ShowView();
    void RestartLevel();
    void GoToHome();

    void OnDisable() override;

protected:
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;
};

}  // namespace GAME
