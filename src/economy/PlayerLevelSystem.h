#pragma once
// PlayerLevelSystem: owns the player level and its experience (LocalData.playerLevel): the share of
// the current level cleared so far, 0..100.
//
// Handles
//   Items.Matched           AddExperience: experience += 200 / maxItemsCountAtCurrentLevel (a match
//                           takes two items, so a whole level adds 100)
//   Levels.LevelCompleted   LevelUp: experience 0, visualExperience 0, level + 1, PlayerLevelIncreased
//   Levels.LevelFailed      LevelFailed: keeps experience and visualExperience aside, sets both to 0
//   Levels.ContinueLevel    ContinueLevel: gives both back
//   Levels.RestartLevel     RemoveExperience: experience 0, visualExperience 0
// Raises PlayerLevelIncreased (the levels chest takes 1 per level).
//
// Contracts
//   - A level whose item count is 0 (no level generated, or a count not set) adds no experience: the
//     step would divide by 0 and write infinity into the save. The level still rises on completion.
//   - The level rises by exactly one per completed level; there is no experience threshold.
//   - A level left from the pause menu keeps its experience (its remaining pairs come back).

#include "platform/object/Component.h"

namespace GAME {

class PlayerLevelSystem : public platform::System {
public:
    void AddExperience();
    void LevelUp();
    void LevelFailed();
    void ContinueLevel();
    void RemoveExperience();

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    float _lastExperience = 0.0f;  // taken by the last failure, given back on a continue
    float _lastVisualExperience = 0.0f;
};

}  // namespace GAME
