#pragma once
// StarsBaseLogicSystem: owns LocalData.starsCount, the stars earned in the level being played.
//
// Handles
//   Levels.LevelCompleted, Levels.RestartLevel, Levels.LevelFailed   RemoveStars: starsCount = 0
//   Items.Matched                 AddStarsWhenMultiplierDisabled: below firstLevelWithStarsMultiplier
//                                 (level number = completeLevelsCount + 1) raises Stars.Add(1)
//   Stars.MultiplierIncreased     AddStarsFromMultiplierIncreased: Stars.Add(starsMultiplier - 1), the
//                                 multiplier as it stood before the match
//   Stars.Add(count)              AddStars: starsCount += count, then Stars.Added(count)
// Raises Stars.Add, Stars.Added.
//
// Contracts
//   - Registered before LevelsGenerationSystem on Levels.RestartLevel: the restarted level's
//     StartLevel (raised inside that raising) finds the count cleared.
//   - The stars chest takes starsCount on Levels.CompleteLevel, before LevelCompleted clears it.
//   - A failure clears the count even when the level is then continued; QuitLevel keeps it.
//   - Settings::Stars is filled before the system is enabled.

#include "platform/object/Component.h"

namespace GAME {

class StarsBaseLogicSystem : public platform::System {
public:
    void RemoveStars();
    void AddStarsWhenMultiplierDisabled();
    void AddStarsFromMultiplierIncreased();
    void AddStars(int count);

protected:
    void Subscribe(platform::Subscriptions& s) override;
};

}  // namespace GAME
