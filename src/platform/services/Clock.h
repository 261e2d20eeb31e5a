#pragma once
// Clock: the wall clock the game reads for dates (daily rewards, life refills, backup names).
//
// Ticks: local date and time in 100 ns units since 0001-01-01 00:00 of the proleptic Gregorian
// calendar, 10,000,000 per second. "Local" is UTC plus the machine's current UTC offset, so ticks jump
// when the offset changes (travel, daylight saving): callers comparing saved ticks must allow that.
//
//   SystemClock   the real clock (realtime clock plus tm_gmtoff of the current moment)
//   ManualClock   set and advanced by tests and tools; never moves on its own
//   RunClock      the engine's unscaled run time (Time::RealTime) in ticks: monotonic, never jumps with
//                 the wall clock; for measuring durations (it starts near 0, so it names no date)
//
// TicksFromDate converts a calendar date to ticks without the C library (no time zone, no mktime), so
// tests and game code can name a moment exactly.

#include <cstdint>

namespace platform {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00

// Days from 0001-01-01 to the given date (month 1-12, day 1-31); out-of-range days roll over.
constexpr int64_t DaysFromDate(int year, int month, int day) {
    // Shift the year to start in March so the leap day is the last day of the shifted year.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t m = month <= 2 ? month + 9 : month - 3;  // March = 0
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * m + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t daysFromCivilEpoch = era * 146097 + dayOfEra;  // from 0000-03-01
    return daysFromCivilEpoch - 306;                             // 0000-03-01 .. 0001-01-01
}

constexpr int64_t TicksFromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DaysFromDate(year, month, day) * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
           second * kTicksPerSecond;
}

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowTicks() = 0;
};

class SystemClock final : public Clock {
public:
    int64_t NowTicks() override;
};

class RunClock final : public Clock {
public:
    int64_t NowTicks() override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t ticks = 0) : _ticks(ticks) {}

    int64_t NowTicks() override { return _ticks; }
    void Set(int64_t ticks) { _ticks = ticks; }
    void Advance(double seconds);  // rounded to the nearest tick; negative goes back
    void AdvanceTicks(int64_t ticks) { _ticks += ticks; }

private:
    int64_t _ticks;
};

}  // namespace platform
