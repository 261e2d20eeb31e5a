#pragma once
// LobbySystem: owns the lobby view (EnumView::Lobby) and its pulsing play button.
//
// Handles
//   Levels.GameStarted        TryShowLobby: Views.Show(Lobby) when at least one level was won (the very
//                             first launch plays the tutorial instead)
//   Levels.StartLevel         HideLobby: Views.Hide(Lobby)
//   Views.Show / Views.Hide   for Lobby: shows (writing "Level N" on the play button and restarting the
//                             pulse) / hides the panel
//   startLevelBtn click       TryStartLevel: Levels.StartLevel while a life is left
// Raises Views.Show(Lobby), Views.Hide(Lobby), Levels.StartLevel.
//
// Contracts
//   - Refs::Lobby and Settings::Lobby are filled before the system is enabled.
//   - The play button starts a level only while the lobby is an active view: a second tap during the
//     panel's hide animation starts nothing.
//   - Each showing kills the pulse and puts the button back to its resting scale before starting a new
//     one, so repeated showings neither stack pulses nor let the button grow.

#include "core/Enums.h"
#include "core/Views.h"
#include "platform/math/Math.h"

namespace GAME {

class LobbySystem : public ViewSystem {
public:
    void TryShowLobby();
    void HideLobby();
    void TryStartLevel();

protected:
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    void StartPulse();

    bool _hasRestingScale = false;
    platform::Vec3 _restingScale{1.0f};
};

}  // namespace GAME
