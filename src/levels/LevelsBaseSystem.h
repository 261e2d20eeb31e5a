#pragma once
// LevelsBaseSystem: decides when the level being played ends, and counts the levels won.
//
// Handles
//   Items.Matched          TryCompleteLevel
//   Levels.ContinueLevel   TryCompleteLevel (GameStatesChangerSystem must be registered before: the
//                          test needs Running back)
//   Timer.Finished         LevelFailed: raises Levels.LevelFailed
// Raises Levels.CompleteLevel, then (LocalData.completeLevelsCount + 1) Levels.LevelCompleted, one frame
// after the last pair was matched while Running; Levels.LevelFailed.
//
// Contracts
//   - One completion per level: while a completion waits for its frame, a further TryCompleteLevel
//     starts no second one (a second would count the level twice).
//   - When the frame has passed, the level is completed only if it is still running with no unmatched
//     item: a timer that ran out in that frame has failed the level, and the continue decides then.

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace GAME {

class LevelsBaseSystem : public platform::System {
public:
    void TryCompleteLevel();
    void LevelFailed();

    void OnDisable() override;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    platform::Routine SkipFrameAndCompleteLevel();
    static bool IsLevelCleared();

    bool _completing = false;
};

}  // namespace GAME
