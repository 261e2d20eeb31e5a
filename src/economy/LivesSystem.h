#pragma once
// LivesSystem: owns the real lives (LocalData.lives) and the visible lives (TempData.lives), and the
// refill clock: one life per secondsForNextLife seconds of wall-clock time since lastUseTicks, up to
// maxLives, recomputed from the clock every second (so it catches up on time spent closed).
//
// Handles
//   Levels.GameStarted           StartTimer: first-start grant (or visible = real), then the refill routine
//   Levels.LevelFailed           PayLifeWhenLevelFailed: raises Lives.PayLife
//   Lives.PayLife                PayLife: spends one life (starts the refill period when at the cap)
//   Lives.ChangeAmount(d)        ChangeAmount: livesCount = max(0, livesCount + d); Lives.AmountChanged
//   Lives.ChangeVisibleAmount(d) ChangeVisibleAmount: the same for livesVisible; Lives.VisibleAmountChanged
// Raises Lives.ChangeAmount, Lives.ChangeVisibleAmount, Lives.AmountChanged,
// Lives.VisibleAmountChanged, Lives.TimeForNextLifeUpdated (every refill tick).
//
// Contracts
//   - The clock is GameServices::clock (local ticks); without one no time passes. Time that runs backwards
//   (clock set back, a
//     time-zone change) counts as no time: no life is taken, and a lastUseTicks later than now is
//     brought to now at every tick (ClampToNow, the rule loading applies too), so the next life comes
//     one period later and not after the jump as well.
//   - TempData.lives.secondsLeft always lies in 0..secondsForNextLife.
//   - After game start the visible amount equals the real one, also on a first start whose save
//     already held lives.
//   - Announcements carry the change actually applied (0 floors it); amounts saturate at the int range.
//   - The refill routine runs while the system is enabled, on game time.

#include <cstdint>

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace GAME {

class LivesSystem : public platform::System {
public:
    void StartTimer();
    void PayLifeWhenLevelFailed();
    void PayLife();
    void ChangeAmount(int delta);
    void ChangeVisibleAmount(int delta);
    // One pass of the refill routine: secondsLeft, refill, Lives.TimeForNextLifeUpdated.
    void Tick();
    void TryAddLivesFromTimer(int64_t secondsPassed);

    void OnDisable() override;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    platform::Routine TimerCoroutine();
};

}  // namespace GAME
