#pragma once
// LevelCompleteViewSystem: owns the level-complete view (EnumView::LevelComplete), the screen that
// closes a won level: it names the level just cleared, fires the confetti and offers the next level or
// the lobby.
//
// Handles
//   Levels.LevelCompleted        Show: raises Views.Show(LevelComplete)
//   Views.Show(LevelComplete)    shows the panel, redraws it as on Views.Refresh, plays every
//                                effect of Refs::Confetti
//   Views.Hide(LevelComplete)    hides the panel
//   Views.Refresh(LevelComplete) title "Level {0} Clear!" with completeLevelsCount (already counting the
//                                level just won: after the tutorial it reads 1); the next-level button's
//                                object is active exactly while no chest is full
//   nextLevelBtn click           GoToNextLevel: stops the confetti, Levels.StartLevel, then
//                                Views.Hide(LevelComplete)
//   lobbyBtn click               GoToLobby: Views.Hide(LevelComplete), then Views.Show(Lobby)
// Raises Views.Show, Views.Hide, Levels.StartLevel.
//
// Contracts
//   - The two buttons act only while LevelComplete is an active view: a second press in the same frame
//     (or a press on a closing panel) starts no second level and shows no second lobby.
//   - The next level is started without testing lives.
//   - Refs::LevelCompleteView and Refs::Confetti are filled before the system is enabled.

#include "core/Views.h"

namespace GAME {

class LevelCompleteViewSystem : public ViewSystem {
public:
    static constexpr const char* kLevelCompleteText = "Level {0} Clear!";

    void Show();
    void GoToNextLevel();
    void GoToLobby();

    // True when some chest of LocalData.chests has reached its maxProgress. Until the chests'
    // settings exist (Settings::Chests null) no chest can be full.
    static bool IsAnyChestFull();

protected:
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void OnRefresh(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;
};

}  // namespace GAME
