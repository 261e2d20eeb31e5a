#pragma once
// LevelProgressAnalyticsSystem: reports the first start, every showing of the lobby, and the start
// and end of every level attempt.
//
// Handles  Levels.GameStarted  "first_start" when sessionsCount is 1
//          Views.Show(Lobby)   "show_menu"
//          Levels.StartLevel   "start_level" (level_id, items_count); opens the attempt
//          Levels.LevelCompleted / LevelFailed / QuitLevel
//                              "finish_level" (level_id, result "win" / "failed" / "exit", time,
//                              items_count), once per attempt: a failed level left for home reports
//                              "failed" only. A continued level (Levels.ContinueLevel) plays on, so
//                              its attempt opens again and its end is reported too.
// Raises nothing. The primary client gets every report (level_id and items_count 32-bit, time 64-bit);
// the secondary the level reports once ready, every number 64-bit.
//
// Time: whole seconds since the attempt's start report, truncated, from GameServices::durationClock
// (monotonic: a wall-clock change never makes it negative or huge); 0 without one.
// Registered after LevelsGenerationSystem: items_count is the level just generated.

#include <cstdint>

#include "core/Enums.h"
#include "platform/object/Component.h"

namespace GAME {

class LevelProgressAnalyticsSystem : public platform::System {
public:
    int64_t StartLevelTicks() const { return _startLevelTicks; }

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    void GameStarted();
    void ViewShown(EnumView view);
    void StartLevel();
    void LevelCompleted();
    void LevelFailed();
    void QuitLevel();
    void ContinueLevel() { _attemptOpen = true; }
    void Finish(int levelId, const char* result);
    int64_t SecondsSinceStart() const;

    int64_t _startLevelTicks = 0;
    bool _attemptOpen = false;
};

}  // namespace GAME
