/*
 * Each reading ends up in 100 ns ticks: engine seconds are scaled and rounded, system time is
 * shifted to local time and the year-1 epoch, and manual steps are added to a stored count.
 */
#include "platform/services/Clock.h"

#include <cmath>
#include <ctime>

#include "platform/time/Time.h"

namespace platform {

int64_t RunClock::NowTicks() {
    return static_cast<int64_t>(std::llround(Time::RealTime() * static_cast<double>(kTicksPerSecond)));
}

int64_t SystemClock::NowTicks() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The offset of this very moment, so a daylight-saving change is seen at once.
    std::tm local{};
    const time_t seconds = now.tv_sec;
    const int64_t offset =
        localtime_r(&seconds, &local) != nullptr ? static_cast<int64_t>(local.tm_gmtoff) : 0;
    // Nanoseconds lose their remainder in the division: 1,999 ns gives 19 ticks.
    return kUnixEpochTicks + (static_cast<int64_t>(now.tv_sec) + offset) * kTicksPerSecond +
           static_cast<int64_t>(now.tv_nsec) / 100;
}

void ManualClock::Advance(double seconds) {
    _ticks += std::llround(seconds * static_cast<double>(kTicksPerSecond));
}

}  // namespace platform
