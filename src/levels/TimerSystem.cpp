#include "levels/TimerSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "levels/TimerSettings.h"

namespace GAME {

void TimerSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&TimerSystem::TryStartTimer>(Events::Levels.LevelGenerated, this);
    s.On<&TimerSystem::RestartTimer>(Events::Levels.LevelCompleted, this);
    s.On<&TimerSystem::RestartTimer>(Events::Levels.RestartLevel, this);
    s.On<&TimerSystem::LevelFailed>(Events::Levels.LevelFailed, this);
    s.On<&TimerSystem::ContinueLevel>(Events::Levels.ContinueLevel, this);
    s.On<&TimerSystem::QuitLevel>(Events::Levels.QuitLevel, this);
    s.On<&TimerSystem::TryPause>(Events::Views.Show, this);
    s.On<&TimerSystem::TryUnpause>(Events::Views.Hide, this);
}

void TimerSystem::OnDisable() {
    platform::System::OnDisable();
    StopAllRoutines();
}

int TimerSystem::RoundHalfToEven(float value) {
    if (std::isnan(value)) return 0;
    float whole = std::floor(value);
    const float fraction = value - whole;  // in [0, 1); exactly 0.5 for every half
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(whole, 2.0f) != 0.0f)) whole += 1.0f;
    // 2147483647 is not a float; 2^31 is the first value past the range.
    if (whole >= 2147483648.0f) return INT_MAX;
    if (whole <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(whole);
}

int TimerSystem::ComputeLevelSeconds(float secondsPerItemPair, int itemsCount) {
    return RoundHalfToEven(secondsPerItemPair * static_cast<float>(itemsCount) * 0.5f);
}

void TimerSystem::TryStartTimer() {
    StopAllRoutines();
    if (GameStatesSystem::Has(EnumGameState::Tutorial)) return;
    LocalData& local = Datas::Local();
    if (local.timerSeconds <= 0)
        local.timerSeconds = ComputeLevelSeconds(Settings::Timer->secondsPerItemPair,
                                                 static_cast<int>(Datas::Temp().items.size()));
    StartRoutine(TimerCoroutine());
}

platform::Routine TimerSystem::TimerCoroutine() {
    Events::Timer.Updated.Raise();
    co_await platform::Wait{Settings::Timer->delayBeforeStartTimer};
    Events::Timer.Started.Raise();
    for (;;) {
        if (Datas::Local().timerSeconds <= 0) {
            // Its handlers fail the level, which stops this routine; it ends right after.
            Events::Timer.Finished.Raise();
            co_return;
        }
        co_await platform::Wait{1.0f};
        if (!_paused) {
            Datas::Local().timerSeconds -= 1;
            Events::Timer.Updated.Raise();
        }
    }
}

void TimerSystem::RestartTimer() {
    Datas::Local().timerSeconds = 0;
    StopAllRoutines();
}

void TimerSystem::LevelFailed() {
    _lastTimerSeconds = Datas::Local().timerSeconds;
    RestartTimer();
}

void TimerSystem::ContinueLevel() {
    // Seconds left at the failure are never negative time: a level failed below 0 adds nothing.
    const long long sum =
        static_cast<long long>(Datas::Local().timerSeconds) + std::max(0, _lastTimerSeconds);
    Datas::Local().timerSeconds = static_cast<int>(std::min<long long>(sum, INT_MAX));
    _lastTimerSeconds = 0;  // they belong to one failure: a second continue must not add them again
    // A second continue (two offers answered at once) must not run two countdowns.
    StopAllRoutines();
    StartRoutine(TimerCoroutine());
}

void TimerSystem::QuitLevel() {
    StopAllRoutines();
}

bool TimerSystem::IsPausingView(EnumView view) const {
    return std::find(viewsWithPause.begin(), viewsWithPause.end(), view) != viewsWithPause.end();
}

void TimerSystem::TryPause(EnumView view) {
    if (IsPausingView(view)) _paused = true;
}

void TimerSystem::TryUnpause(EnumView view) {
    if (!IsPausingView(view)) return;
    // Closing one pausing view while another is still open keeps the countdown paused.
    _paused = std::any_of(viewsWithPause.begin(), viewsWithPause.end(),
                          [](EnumView v) { return Views::IsActive(v); });
}

}  // namespace GAME
