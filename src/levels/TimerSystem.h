#pragma once
// TimerSystem: the level countdown in whole seconds, kept in LocalData.timerSeconds (saved, so a level
// left or interrupted resumes with the time it had).
//
// Handles
//   Levels.LevelGenerated   TryStartTimer: fresh time when the saved one is 0 or less, then counts
//   Levels.LevelCompleted   RestartTimer: seconds to 0, routine stopped
//   Levels.RestartLevel     RestartTimer (must run before level generation restarts the level)
//   Levels.LevelFailed      LevelFailed: remembers the seconds left, then RestartTimer
//   Levels.ContinueLevel    ContinueLevel: adds the remembered seconds and counts again
//   Levels.QuitLevel        QuitLevel: stops counting; the seconds stay for the next start
//   Views.Show / Hide       TryPause / TryUnpause for the views in viewsWithPause
// Raises (from TimerCoroutine) Timer.Updated, Timer.Started, Timer.Finished.
//
// Contracts
//   - A fresh time is secondsPerItemPair x items x 0.5 in single precision, rounded to the nearest
//     integer with halves to the even neighbour (4.5 -> 4, 7.5 -> 8), clamped to the int range.
//   - At most one countdown runs: every start stops the previous one (ContinueLevel included).
//   - The seconds remembered at a failure are added once, by the first continue after it, and never
//     below 0 (they cannot take bought time away).
//   - The countdown is paused while any view of viewsWithPause is active.
//   - The tutorial level (game state Tutorial) has no timer.

#include <array>

#include "core/Enums.h"
#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace GAME {

class TimerSystem : public platform::System {
public:
    // Views whose showing pauses the countdown and whose hiding resumes it.
    const std::array<EnumView, 2> viewsWithPause{EnumView::Pause, EnumView::GetMoreHints};

    void TryStartTimer();
    void RestartTimer();
    void LevelFailed();
    void ContinueLevel();
    void QuitLevel();
    void TryPause(EnumView view);
    void TryUnpause(EnumView view);

    bool IsPaused() const { return _paused; }
    int LastTimerSeconds() const { return _lastTimerSeconds; }

    // The fresh time of a level with `itemsCount` items.
    static int ComputeLevelSeconds(float secondsPerItemPair, int itemsCount);
    // Nearest integer, halves to the even neighbour, saturated to the int range; independent of the
    // floating-point rounding mode.
    static int RoundHalfToEven(float value);

    void OnDisable() override;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    platform::Routine TimerCoroutine();
    bool IsPausingView(EnumView view) const;

    bool _paused = false;
    int _lastTimerSeconds = 0;
};

}  // namespace GAME
