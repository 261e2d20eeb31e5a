#pragma once
// PlayerLevelViewSystem: owns the lobby's player-level widget (EnumView::PlayerLevel): the level
// number and the experience bar, and the bar's catch-up animation when the lobby is shown.
//
// Handles
//   Levels.GameStarted     Init: visualExperience = experience, visualLevel = level, InitView (no
//                          animation at start)
//   Levels.RestartLevel    RestartLevel: the bar's fill = LerpFillAmount(0)
//   Views.Show(Lobby)      TryDraw: Views.Draw(PlayerLevel, true), InitView, then the bar routine
// Raises Views.Draw(PlayerLevel, true), Views.Refresh(PlayerLevel), PlayerExperienceBarFilled,
// CollectStuff(Levels, 1).
//
// The bar routine (ShowAddExperienceEffect): nothing when experience and level equal what the bar
// shows; else after addExperienceDelay game seconds it fills the bar from where it stands to full once
// per level gained (PlayerExperienceBarFilled, the bar back to empty, the number up by one, and one
// icon to the levels chest while its shown progress is below its saved one), then grows it to the
// current experience (not awaited).
//
// Contracts
//   - LerpFillAmount(f) = fillAmountRange.x + (y - x) * f, not clamped; InitView sets the fill to
//     LerpFillAmount(visualExperience / 100) and the number to visualLevel + 1.
//   - Every lobby showing starts a routine and none is stopped; a routine started while another one
//     runs waits for it to end and then looks afresh, so a level is filled (and its chest icon sent)
//     once however often the lobby shows, visualLevel never passes level, and two routines never
//     tween the bar at once.
//   - Must be registered on Levels.GameStarted before LobbySystem and TutorialSystem.
//   - Refs::PlayerLevelView and Settings::PlayerLevel are filled before the system is enabled.

#include "core/Enums.h"
#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace GAME {

class PlayerLevelViewSystem : public platform::System {
public:
    void Init();
    void RestartLevel();
    void TryDraw(EnumView view);
    void InitView();
    static float LerpFillAmount(float f);
    bool IsBarAnimating() const { return _barBusy; }

    void OnDisable() override;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    platform::Routine ShowAddExperienceEffect();
    void WriteLevelText(int visualLevel);

    bool _barBusy = false;  // a bar routine is past its wait for earlier ones
};

}  // namespace GAME
