#pragma once
// StarsMultiplierViewSystem: owns the in-level multiplier widget (EnumView::StarsMultiplierProgress):
// "{n}X" and a dial that turns as the multiplier drains.
//
// Handles
//   Levels.LevelGenerated        TryShowView: from firstLevelWithStarsMultiplier on (level number =
//                                completeLevelsCount + 1), Views.Show(StarsMultiplierProgress)
//   Stars.MultiplierIncreased    ShowMultiplierAddEffect: turns imageToRotate back to 0 degrees in
//                                decreaseStoppedTime seconds, the shortest way; kicks the dial's
//                                body past its new size
//   Stars.MultiplierDropped      ShowMultiplierDropEffect: nothing
//   Views.Show / Views.Hide of StarsMultiplierProgress   shows / hides the panel (animated)
//   Views.Refresh(StarsMultiplierProgress)   multiplierText = "{n}X"; unless the drain is paused, the
//                                dial's local z rotation = progressMaxAngle * (1 - progress / 100)
//                                The number and the draining ring take the step's colour (the calm
//                                colour at 1X); the ring's radial fill is progress / 100 (empty at 1X).
//   every frame                  redraws as on Views.Refresh(StarsMultiplierProgress); the body eases
//                                on game time to 1 + growPerStep * (n - 1), at most maxScale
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

private:
    static constexpr float kRisePop = 1.18f;     // the kick past the new size on a rise
    static constexpr float kSettleRate = 10.0f;  // per second: how fast the size follows
    float TargetScale() const;
    float _bodyScale = 1.0f;
};

}  // namespace GAME
