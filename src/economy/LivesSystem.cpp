#include "economy/LivesSystem.h"

#include <algorithm>
#include <climits>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/LocalDataRanges.h"
#include "core/Settings.h"
#include "economy/Amounts.h"
#include "economy/LivesSettings.h"
#include "platform/services/Clock.h"

namespace GAME {

namespace {

// Whole seconds from `from` to `to`, truncated toward zero; saturates instead of overflowing on
// nonsense saved ticks.
int64_t SecondsBetween(int64_t from, int64_t to) {
    int64_t diff = 0;
    if (__builtin_sub_overflow(to, from, &diff)) diff = to < from ? INT64_MIN : INT64_MAX;
    return diff / platform::kTicksPerSecond;
}

}  // namespace

void LivesSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&LivesSystem::StartTimer>(Events::Levels.GameStarted, this);
    s.On<&LivesSystem::PayLifeWhenLevelFailed>(Events::Levels.LevelFailed, this);
    s.On<&LivesSystem::PayLife>(Events::Lives.PayLife, this);
    s.On<&LivesSystem::ChangeAmount>(Events::Lives.ChangeAmount, this);
    s.On<&LivesSystem::ChangeVisibleAmount>(Events::Lives.ChangeVisibleAmount, this);
}

void LivesSystem::OnDisable() {
    platform::System::OnDisable();
    StopAllRoutines();
}

void LivesSystem::StartTimer() {
    const int maxLives = Settings::Lives->maxLives;
    if (Datas::Local().sessionsCount == 1) {
        Events::Lives.ChangeAmount.Raise(maxLives);
        Events::Lives.ChangeVisibleAmount.Raise(maxLives);
        // The visible amount starts at 0 in every process: with lives already in the save the grant
        // alone would show fewer than there are. Nothing is flying yet, so the two must agree.
        Datas::Temp().lives.livesVisible = Datas::Local().lives.livesCount;
    } else {
        Datas::Temp().lives.livesVisible = Datas::Local().lives.livesCount;
    }
    StopAllRoutines();  // GameStarted comes once per scene; a second one must not tick twice as fast
    StartRoutine(TimerCoroutine());
}

platform::Routine LivesSystem::TimerCoroutine() {
    for (;;) {
        Tick();
        co_await platform::Wait{1.0f};
    }
}

void LivesSystem::Tick() {
    // Without a clock (a scene built without services) no time can be measured: nothing passes.
    const int64_t now =
        GameServices::clock ? GameServices::clock->NowTicks() : Datas::Local().lives.lastUseTicks;
    const int period = Settings::Lives->secondsForNextLife;
    // The clock went back (set by hand, or a new time zone): the refill counts from now, not from a
    // moment that has not come yet, so the next life takes one period and not the jump as well.
    ClampToNow(Datas::Local().lives.lastUseTicks, now);
    const int64_t secondsPassed = SecondsBetween(Datas::Local().lives.lastUseTicks, now);
    // From the timestamp as it was before this tick's refill; after a long absence it would read
    // below 0, which no label should show.
    const int64_t left = static_cast<int64_t>(period) - secondsPassed;
    Datas::Temp().lives.secondsLeft = static_cast<int>(std::clamp<int64_t>(left, 0, std::max(0, period)));
    TryAddLivesFromTimer(secondsPassed);
    Events::Lives.TimeForNextLifeUpdated.Raise();
}

void LivesSystem::TryAddLivesFromTimer(int64_t secondsPassed) {
    const int maxLives = Settings::Lives->maxLives;
    const int period = Settings::Lives->secondsForNextLife;
    LivesLocalData& lives = Datas::Local().lives;
    if (lives.livesCount >= maxLives) return;
    if (period <= 0) return;  // a period of 0 refills nothing
    const int64_t periods = secondsPassed / period;
    // Negative periods would take lives away; time running backwards refills nothing instead.
    if (periods <= 0) return;
    const int add =
        static_cast<int>(std::min<int64_t>(periods, static_cast<int64_t>(maxLives) - lives.livesCount));
    // Whole periods only: the unfinished part of the running one carries over.
    lives.lastUseTicks += static_cast<int64_t>(period) * add * platform::kTicksPerSecond;
    Events::Lives.ChangeAmount.Raise(add);
    Events::Lives.ChangeVisibleAmount.Raise(add);
}

void LivesSystem::PayLifeWhenLevelFailed() {
    Events::Lives.PayLife.Raise();
}

void LivesSystem::PayLife() {
    LivesLocalData& lives = Datas::Local().lives;
    // The refill period starts when the count first drops below the cap.
    if (lives.livesCount >= Settings::Lives->maxLives && GameServices::clock)
        lives.lastUseTicks = GameServices::clock->NowTicks();
    Events::Lives.ChangeAmount.Raise(-1);
    Events::Lives.ChangeVisibleAmount.Raise(-1);
}

void LivesSystem::ChangeAmount(int delta) {
    ChangeAmountAndAnnounce(Datas::Local().lives.livesCount, delta, Events::Lives.AmountChanged);
}

void LivesSystem::ChangeVisibleAmount(int delta) {
    ChangeAmountAndAnnounce(Datas::Temp().lives.livesVisible, delta, Events::Lives.VisibleAmountChanged);
}

}  // namespace GAME
