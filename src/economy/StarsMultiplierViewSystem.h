#pragma once
// StarsMultiplierViewSystem: owns the in-level multiplier widget (EnumView::StarsMultiplierProgress):
// "{n}X" and a dial that turns as the multiplier drains.
//
// Handles
//   Levels.LevelGenerated        TryShowView: from firstLevelWithStarsMultiplier on (level number =
//                                completeLevelsCount + 1), Views.Show(StarsMultiplierProgress)
//   Stars.MultiplierIncreased    ShowMultiplierAddEffect: turns imageToRotate back to 0 degrees in
//                                decreaseStoppedTime seconds, the shortest way
//   Stars.MultiplierDropped      ShowMultiplierDropEffect: nothing
//   Views.Show / Views.Hide of StarsMultiplierProgress   shows / hides the panel (animated)
//   Views.Refresh(StarsMultiplierProgress)   multiplierText = "{n}X"; unless the drain is paused, the
//                                dial's local z rotation = progressMaxAngle * (1 - progress / 100)
//   every frame                  redraws as on Views.Refresh(StarsMultiplierProgress)
// Raises Views.Show(StarsMultiplierProgress).
//
// Contracts
//   - Nothing hides the widget: the scene places it inside the stars counter's panel, which leaves
//     with the lobby.
//   - The per-frame redraw allocates nothing once the label has held a text of that length.
//   - Refs::StarsMultiplierView and Settings::Stars are filled before the system is enabled.

#include "core/Views.h"

namespace GAME {

class StarsMultiplierViewSystem : public ViewSystem {
public:
    void TryShowView();
    void ShowMultiplierAddEffect();
    void ShowMultiplierDropEffect() {}

    void Update() override;

protected:
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void OnRefresh(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;
};

}  // namespace GAME
