#pragma once
// StarsMultiplierSystem: owns the combo multiplier (TempData.stars: starsMultiplier,
// starsMultiplierProgress, multiplierProgressDecreaseStopped).
//
// Handles
//   Levels.StartLevel   Init: multiplier 1, progress 0 (a new level or a restart; a continue keeps both)
//   Items.Matched       AddStarsAndMultiplierProgress, from firstLevelWithStarsMultiplier on: progress
//                       100, multiplier + 1 (no cap), Stars.MultiplierIncreased, then a drain pause
//   every frame         TryDecreaseMultiplierProgress, then CheckIfMultiplierDropped
// Raises Stars.MultiplierIncreased, Stars.MultiplierDropped.
//
// Contracts
//   - Drain: unless paused, progress -= speed * the frame's game-time delta, clamped to 0..100, with
//     t = (multiplier - 1) / (maxMultiplier - 1) (a float; above 1 past maxMultiplier),
//     k = decreaseSpeedEase(t), speed = x + (y - x) * k (k not clamped).
//   - Drop: progress <= 0 with a multiplier of 2 or more sets it to 1 and raises MultiplierDropped
//     once; at 1 nothing happens.
//   - Each match starts its own pause routine, which sets the pause flag at once and clears it after
//     decreaseStoppedTime game seconds; routines are neither merged nor cancelled, so an earlier one
//     may end the pause while a later one still waits (and clears it again when it ends).
//   - The per-frame work allocates nothing. Routines stop when the system is disabled.
//   - Settings::Stars is filled before the system is enabled.

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace GAME {

class StarsMultiplierSystem : public platform::System {
public:
    void Init();
    void AddStarsAndMultiplierProgress();
    void TryDecreaseMultiplierProgress(float deltaTime);
    void CheckIfMultiplierDropped();
    // The drain speed at a multiplier (progress units per second).
    static float DecreaseSpeed(int multiplier);

    void Update() override;
    void OnDisable() override;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    platform::Routine StopDecreaseForAWhile();
};

}  // namespace GAME
