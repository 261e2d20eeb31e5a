// Engine services: clock ticks, the shared random generator, platform answers, the data directory
// rule and the log.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/Clock.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/Haptics.h"
#include "platform/services/Log.h"
#include "platform/services/PhaseTimer.h"
#include "platform/services/PlatformInfo.h"
#include "platform/services/ProcessMemory.h"
#include "platform/services/Random.h"

namespace {

using namespace platform;

// Sets an environment variable for the life of the object and restores the old state after.
class ScopedEnv {
public:
    // The old value is copied into a string before the change, because the pointer from getenv may
    // stop being valid once setenv or unsetenv runs. A null value means "unset the variable",
    // which is a different state from setting it to an empty string.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
        // The C library keeps its own time zone state, so a change of TZ counts only after tzset
        // has read it. For other variables the call changes nothing.
        tzset();
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    // Objects are destroyed in reverse order of creation, so nested overrides of one variable
    // unwind to the state before the outermost one.
    ~ScopedEnv() {
        if (_old) {
            setenv(_name.c_str(), _old->c_str(), 1);
        } else {
            unsetenv(_name.c_str());
        }
        tzset();
    }

private:
    std::string _name;
    // Empty optional: the variable did not exist and must be removed again. A variable that
    // existed with no text is held as an empty string.
    std::optional<std::string> _old;
};

// ---------------------------------------------------------------------------------------------- Clock

TEST(ClockTest, TicksFromDateMatchesKnownMoments) {
    struct Row {
        int year, month, day, hour, minute, second;
        // Ticks of 100 ns since 0001-01-01 00:00:00, so one second is 10,000,000 ticks.
        int64_t ticks;
    };
    // Expected values computed independently (calendar day counts times 864,000,000,000).
    const Row rows[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, kUnixEpochTicks},
        {2000, 1, 1, 0, 0, 0, 630822816000000000},
        {2000, 2, 29, 0, 0, 0, 630873792000000000},  // leap day of a year divisible by 400
        {2000, 3, 1, 0, 0, 0, 630874656000000000},
        {1900, 3, 1, 0, 0, 0, 599317056000000000},  // 1900 had no leap day
        {2100, 3, 1, 0, 0, 0, 662431392000000000},
        {1600, 2, 29, 0, 0, 0, 504645984000000000},
        {2024, 12, 31, 23, 59, 59, 638712000000000000 + 86399 * kTicksPerSecond},
        {9999, 12, 31, 0, 0, 0, 3155378112000000000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.year << "-" << r.month << "-" << r.day);
        // The rows can be checked against each other: 2000-02-29 minus 2000-01-01 is
        // 50,976,000,000,000 ticks, which is 59 days (31 + 28), and 2000-03-01 lies exactly one
        // day later.
        EXPECT_EQ(TicksFromDate(r.year, r.month, r.day, r.hour, r.minute, r.second), r.ticks);
    }
    static_assert(TicksFromDate(2000, 1, 1) == 630822816000000000, "usable at compile time");
}

TEST(ClockTest, SystemClockIsUtcPlusTheLocalOffset) {
    struct Row {
        const char* tz;  // POSIX TZ strings need no zone files: "XYZ-3" is three hours east of UTC
        // Positive east of UTC, the reverse of the sign in the TZ string: "ABC+5:30" is west, so
        // its offset is -19,800 seconds.
        int64_t offsetSeconds;
    };
    const Row rows[] = {
        {"UTC0", 0}, {"XYZ-3", 3 * 3600}, {"ABC+5:30", -(5 * 3600 + 1800)}, {"EEE-14", 14 * 3600}};
    // The system clock counts from 1970, so its nanoseconds are divided by 100 to get ticks and
    // then moved to the year 1 origin.
    auto utcTicks = [] {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tz);
        // The zone has to be in force before the clock is created and read. The object lives for
        // one pass of the loop, so each row starts from the original TZ.
        ScopedEnv tz("TZ", r.tz);
        SystemClock clock;
        // The reading under test is taken between two UTC readings, so the check needs no guessed
        // tolerance for a slow machine.
        const int64_t before = utcTicks();
        const int64_t local = clock.NowTicks();
        const int64_t after = utcTicks();
        // For "XYZ-3" the local reading is 10,800 seconds ahead, so 108,000,000,000 ticks are
        // taken off before comparing.
        const int64_t utc = local - r.offsetSeconds * kTicksPerSecond;
        // Equality is allowed, since neighbouring readings can fall within the same tick.
        EXPECT_GE(utc, before);
        EXPECT_LE(utc, after);
    }
}

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
    ManualClock clock(TicksFromDate(2024, 3, 10, 12));
    // Reading the clock must not move it.
    EXPECT_EQ(clock.NowTicks(), clock.NowTicks());

    clock.Advance(1.5);
    EXPECT_EQ(clock.NowTicks(), TicksFromDate(2024, 3, 10, 12) + 15'000'000);
    // A negative step moves the clock back: 12:00:01.5 minus half a second is 12:00:01.
    clock.Advance(-0.5);
    EXPECT_EQ(clock.NowTicks(), TicksFromDate(2024, 3, 10, 12, 0, 1));
    clock.Advance(0.00000006);  // 0.6 ticks rounds to one
    EXPECT_EQ(clock.NowTicks(), TicksFromDate(2024, 3, 10, 12, 0, 1) + 1);
    // The span from 2024-03-10 to 2026-03-10 is 730 days, as the leap day of 2024 is already past.
    // That is 630,720,000,000,000 ticks, well below 2^53, so a double holds it exactly, and the
    // single tick added above must survive as well.
    clock.Advance(2.0 * 365 * 24 * 3600);  // two years of seconds stay exact
    EXPECT_EQ(clock.NowTicks(), TicksFromDate(2026, 3, 10, 12, 0, 1) + 1);

    // Set is absolute and may go backwards, here from 2026 to 2000.
    clock.Set(TicksFromDate(2000, 1, 1));
    clock.AdvanceTicks(kTicksPerDay);
    EXPECT_EQ(clock.NowTicks(), TicksFromDate(2000, 1, 2));
}

// --------------------------------------------------------------------------------------------- Random

// A long headless run plays pulses for hours: the recorder keeps only the newest, oldest first, and
// never reallocates.
TEST(RecordingHapticsTest, KeepsTheNewestPulsesInOrderWithoutGrowing) {
    RecordingHaptics haptics;
    // The address is taken before the first pulse, so the later comparison also catches a buffer
    // that grows during the first plays.
    const HapticPulse* storage = haptics.Played().data();
    // Three more than the recorder holds, so exactly pulses 0, 1 and 2 must drop out.
    const std::size_t total = RecordingHaptics::kKept + 3;
    for (std::size_t i = 0; i < total; ++i)
        haptics.Play(i % 2 ? HapticPulse::HeavyImpact : HapticPulse::Selection);
    // Fatal on purpose: the element accesses below need a filled list.
    ASSERT_EQ(haptics.Played().size(), RecordingHaptics::kKept);
    EXPECT_EQ(haptics.Played().data(), storage);
    // The first three are gone: the oldest kept is pulse 3 (odd: heavy), the newest pulse total-1.
    EXPECT_EQ(haptics.Played().front(), HapticPulse::HeavyImpact);
    // Index 1 holds pulse 4, which is even and so a Selection.
    EXPECT_EQ(haptics.Played()[1], HapticPulse::Selection);
    EXPECT_EQ(haptics.Played().back(), (total - 1) % 2 ? HapticPulse::HeavyImpact : HapticPulse::Selection);
    haptics.Clear();
    EXPECT_TRUE(haptics.Played().empty());
}

TEST(RandomTest, SameSeedGivesTheSameMixedSequence) {
    // Integer, float and unit draws are mixed, and the integer span grows from 7 to 206, so the
    // repeat must hold across all three kinds of call and not just for one of them.
    auto draw = [] {
        std::vector<double> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(Random::Range(0, 7 + i));
            out.push_back(Random::Range(-2.5f, 9.0f));
            out.push_back(Random::Value());
        }
        return out;
    };
    // The generator is state shared by the whole process. A test that depends on particular values
    // has to seed first, or its result would hang on which tests ran before it.
    Random::Seed(1234);
    const auto first = draw();
    Random::Seed(1234);
    EXPECT_EQ(draw(), first);
    Random::Seed(1235);
    EXPECT_NE(draw(), first);
}

// Pinned outputs: these must not change between platforms, compilers or standard libraries.
TEST(RandomTest, KnownSequencesForKnownSeeds) {
    Random::Seed(5489);  // the mt19937 reference seed
    // Well-known first output of mt19937 for this seed: seeding must not discard or pre-draw
    // values.
    EXPECT_EQ(Random::NextUInt(), 3499211612u);

    Random::Seed(42);
    std::vector<int> digits;
    for (int i = 0; i < 10; ++i) digits.push_back(Random::Range(0, 10));
    // This pins the mapping to a range as well as the generator. The first mt19937 output for seed
    // 42 is 1608637542, whose remainder by 10 is 2, the first digit here.
    EXPECT_EQ(digits, (std::vector<int>{2, 7, 6, 4, 6, 5, 0, 4, 0, 3}));

    Random::Seed(42);
    std::vector<int> wide;
    for (int i = 0; i < 5; ++i) wide.push_back(Random::Range(-1000, 1000));
    // Same raw outputs as above with a span of 2000: 1608637542 leaves 1542, and -1000 + 1542
    // gives 542.
    EXPECT_EQ(wide, (std::vector<int>{542, -933, -124, -586, -974}));

    Random::Seed(7);
    std::vector<float> values;
    for (int i = 0; i < 4; ++i) values.push_back(Random::Value());
    // Hexadecimal float literals state the exact bits, so plain equality is right here and any
    // change of rounding in Value shows up.
    EXPECT_EQ(values, (std::vector<float>{0x1.388f02p-4f, 0x1.d19722p-3f, 0x1.8f5186p-1f, 0x1.46a0a6p-2f}));
}

TEST(RandomTest, IntRangeStaysInsideAndReachesBothEnds) {
    struct Row {
        int min, maxExclusive;
        bool smallSpan;  // small spans must show every value, both ends included
    };
    const Row rows[] = {
        {0, 1, true},
        {0, 2, true},
        {-1, 0, true},
        {-5, 5, true},
        {0, 10, true},
        {INT_MIN, INT_MIN + 3, true},
        {INT_MAX - 3, INT_MAX, true},
        {INT_MIN, INT_MAX, false},
        {-1000000, 1000000, false},
    };
    Random::Seed(99);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "[" << r.min << ", " << r.maxExclusive << ")");
        std::set<int> seen;
        // The small spans have at most 10 values, so 2000 draws miss one with negligible
        // probability, and the fixed seed makes the outcome the same on each run.
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(r.min, r.maxExclusive);
            ASSERT_GE(v, r.min);
            ASSERT_LT(v, r.maxExclusive);
            seen.insert(v);
        }
        if (r.smallSpan) {
            // As the draws are already known to lie inside the range, a full count proves that
            // each value came up: [-5, 5) must give 10 distinct numbers. The subtraction is done
            // in 64 bits because a span of int bounds may not fit an int.
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<int64_t>(r.maxExclusive) - r.min));
        }
    }
}

TEST(RandomTest, IntRangeWithNoRoomReturnsMin) {
    // Equal and reversed bounds both count as empty. The pair INT_MAX, INT_MIN matters because
    // subtracting those bounds as int would overflow.
    const std::pair<int, int> rows[] = {{5, 5}, {5, 4}, {0, -1}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}};
    for (const auto& [min, max] : rows) EXPECT_EQ(Random::Range(min, max), min) << min << ", " << max;
}

// A plain `r % span` over 32-bit outputs favours the low part of a span that does not divide 2^32:
// with span 3*2^30 the lowest third would get half of all draws instead of a third.
TEST(RandomTest, IntRangeHasNoModuloBias) {
    Random::Seed(2024);
    const int min = INT_MIN;
    // Worked out in 64 bits because 3 * 2^30 does not fit an int. The sum, -2147483648 +
    // 3221225472 = 1073741824, does.
    const int maxExclusive = static_cast<int>(int64_t{INT_MIN} + (int64_t{3} << 30));  // span 3 * 2^30
    const int64_t lowThirdEnd = static_cast<int64_t>(min) + (int64_t{1} << 30);
    int low = 0;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) low += Random::Range(min, maxExclusive) < lowThirdEnd ? 1 : 0;
    const double share = static_cast<double>(low) / draws;
    // A fair generator gives about 2000 of 6000 draws, a share of 0.333 with a standard deviation
    // near 0.006. The limits leave room for chance yet lie far from the 0.5 that a plain remainder
    // would give.
    EXPECT_GT(share, 0.30);
    EXPECT_LT(share, 0.37);
}

// Unlike the integer overload, the float overload may return its upper bound. For the neighbouring
// floats the two bounds are the only legal results.
TEST(RandomTest, FloatRangeStaysInsideInclusiveBounds) {
    const std::pair<float, float> rows[] = {
        {0.0f, 1.0f},
        {-1.0f, 1.0f},
        {100.0f, 100.5f},
        {5.0f, std::nextafter(5.0f, 6.0f)},  // neighbouring floats
        {1e-30f, 2e-30f},
        {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},  // max-min overflows float
    };
    Random::Seed(3);
    for (const auto& [min, max] : rows) {
        SCOPED_TRACE(testing::Message() << "[" << min << ", " << max << "]");
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::Range(min, max);
            // Catches the widest row, where a plain max - min becomes infinite and would spoil the
            // result.
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, min);
            ASSERT_LE(v, max);
        }
    }
}

TEST(RandomTest, FloatRangeWithNoRoomOrBadBoundsReturnsMin) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Covers an empty range, reversed bounds, a NaN and infinite widths. NaN is not used as the
    // lower bound, because it never compares equal to itself and the check below could not pass.
    const std::pair<float, float> rows[] = {
        {3.0f, 3.0f}, {3.0f, 2.0f}, {0.0f, nan}, {0.0f, inf}, {-inf, 0.0f}};
    for (const auto& [min, max] : rows) EXPECT_EQ(Random::Range(min, max), min) << min << ", " << max;
}

TEST(RandomTest, ValueStaysInUnitIntervalAndSpreadsOverIt) {
    Random::Seed(11);
    int buckets[10] = {};
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // Value may return exactly 1.0, which would index bucket 10, past the end, so it is
        // counted in the last bucket. A value of 0.37 goes to bucket 3.
        ++buckets[std::min(9, static_cast<int>(v * 10))];
    }
    for (int count : buckets) {
        // Evaluated left to right in integers: the limits are 1800 and 2200 around an expected
        // 2000 per bucket.
        EXPECT_GT(count, draws / 10 * 9 / 10);
        EXPECT_LT(count, draws / 10 * 11 / 10);
    }
}

// ------------------------------------------------------------------------------------- PlatformInfo

class PlatformInfoTest : public testing::Test {
protected:
    // The platform and the reachable flag are global, so they are put back after each test, even
    // one that ended on a fatal assertion.
    void TearDown() override {
        PlatformInfo::Set(_platform);
        PlatformInfo::SetInternetReachable(_reachable);
    }

private:
    // These initializers run when the fixture is built, before the test body, and GoogleTest
    // builds a new fixture for each test. They therefore hold the state from before any change the
    // test makes.
    RuntimePlatform _platform = PlatformInfo::Get();
    bool _reachable = PlatformInfo::IsInternetReachable();
};

TEST_F(PlatformInfoTest, ParseAcceptsTheFourNamesInAnyCase) {
    const std::pair<const char*, RuntimePlatform> rows[] = {
        {"editor", RuntimePlatform::Editor},   {"android", RuntimePlatform::Android},
        {"ios", RuntimePlatform::IPhone},      {"other", RuntimePlatform::Other},
        {"Android", RuntimePlatform::Android}, {"IOS", RuntimePlatform::IPhone},
        {"iOS", RuntimePlatform::IPhone},      {"EDITOR", RuntimePlatform::Editor},
    };
    for (const auto& [text, expected] : rows) {
        // Starts at a value other than the expected one, so a parser that returns true without
        // writing its output fails.
        RuntimePlatform out =
            expected == RuntimePlatform::Other ? RuntimePlatform::Editor : RuntimePlatform::Other;
        EXPECT_TRUE(PlatformInfo::ParsePlatform(text, out)) << text;
        EXPECT_EQ(out, expected) << text;
    }
}

TEST_F(PlatformInfoTest, ParseRejectsEverythingElseAndKeepsOut) {
    // Near misses: added spaces, longer and shorter words, look-alike letters. The "ios\0" entry
    // needs its explicit length of 4, since a view made from the literal alone would stop at the
    // NUL and be the valid name "ios".
    const std::string_view rows[] = {"",
                                     "iphone",
                                     "web",
                                     " android",
                                     "android ",
                                     "androidx",
                                     "andro",
                                     "i0s",
                                     "editör",
                                     "other\n",
                                     std::string_view("ios\0", 4),
                                     "desktop",
                                     "Windows",
                                     "0"};
    for (std::string_view text : rows) {
        // A failed parse must leave the caller's value alone, so a default set beforehand survives
        // bad input.
        RuntimePlatform out = RuntimePlatform::Android;
        EXPECT_FALSE(PlatformInfo::ParsePlatform(text, out)) << "'" << text << "'";
        EXPECT_EQ(out, RuntimePlatform::Android) << "'" << text << "'";
    }
}

TEST_F(PlatformInfoTest, EveryPlatformHasANameThatParsesBack) {
    for (RuntimePlatform p : {RuntimePlatform::Editor, RuntimePlatform::Android, RuntimePlatform::IPhone,
                              RuntimePlatform::Other}) {
        // Again a start value that differs from the answer, so the round trip cannot pass by
        // accident.
        RuntimePlatform back = p == RuntimePlatform::Other ? RuntimePlatform::Editor : RuntimePlatform::Other;
        EXPECT_TRUE(PlatformInfo::ParsePlatform(PlatformInfo::Name(p), back)) << PlatformInfo::Name(p);
        EXPECT_EQ(back, p);
    }
    EXPECT_EQ(PlatformInfo::Name(RuntimePlatform::IPhone), "ios");
}

TEST_F(PlatformInfoTest, OnlyPhonesAreMobile) {
    const std::pair<RuntimePlatform, bool> rows[] = {{RuntimePlatform::Editor, false},
                                                     {RuntimePlatform::Android, true},
                                                     {RuntimePlatform::IPhone, true},
                                                     {RuntimePlatform::Other, false}};
    for (const auto& [p, mobile] : rows) {
        PlatformInfo::Set(p);
        EXPECT_EQ(PlatformInfo::Get(), p);
        EXPECT_EQ(PlatformInfo::IsMobile(), mobile) << PlatformInfo::Name(p);
    }
}

// ------------------------------------------------------------------------------------ DataDirectory

TEST(PlatformDataDirectoryTest, FollowsXdgThenHomeThenWorkingDirectory) {
    struct Row {
        // Null stands for an unset variable. The rows expect an empty string to be treated the
        // same way.
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Row rows[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/pairdrop"},
        {"/data/xdg/", "/home/ann", "/data/xdg/pairdrop"},
        {nullptr, "/home/ann", "/home/ann/.local/share/pairdrop"},
        {"", "/home/ann", "/home/ann/.local/share/pairdrop"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/pairdrop"},  // XDG: relative paths are ignored
        {"/data/xdg", nullptr, "/data/xdg/pairdrop"},
        {nullptr, nullptr, "./pairdrop-data"},
        {"", "", "./pairdrop-data"},
        {"relative", nullptr, "./pairdrop-data"},
    };
    for (const Row& r : rows) {
        // A null pointer must not be streamed as text, so it is replaced by a readable word.
        SCOPED_TRACE(testing::Message() << "XDG_DATA_HOME=" << (r.xdg ? r.xdg : "(unset)")
                                        << " HOME=" << (r.home ? r.home : "(unset)"));
        // Both sides are normalized as text, without touching the file system, so
        // "./pairdrop-data" and "pairdrop-data" compare equal.
        EXPECT_EQ(DataDirectoryFrom(r.xdg, r.home).lexically_normal(),
                  std::filesystem::path(r.expected).lexically_normal());
    }
}

TEST(PlatformDataDirectoryTest, DefaultReadsTheEnvironment) {
    {
        // HOME can keep its real value here because an absolute XDG_DATA_HOME takes precedence.
        // The inner scope ends this override before the next case starts.
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/games");
        EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path("/srv/games/pairdrop"));
    }
    // Must be unset explicitly, or a value from the developer's own session would win over HOME.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/bo");
    EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path("/home/bo/.local/share/pairdrop"));
}

// ---------------------------------------------------------------------------------------------- Log

class ServicesLogTest : public testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so it must not stay installed after the test; TearDown
        // removes it. The message arrives as a view and is copied into a string, so the record
        // does not depend on the logger's buffer.
        Log::SetSink([this](LogLevel level, std::string_view message) {
            lines.emplace_back(level, std::string(message));
        });
    }
    void TearDown() override {
        Log::ResetSink();
        // The minimum level is global too; without this, a test that raised it would silence the
        // ones that follow.
        Log::SetMinLevel(LogLevel::Info);
    }
    std::vector<std::pair<LogLevel, std::string>> lines;
};

// Counts how often it is formatted, to show that dropped messages are never formatted.
struct Counted {
    // Formatters receive the object as const, so the count lives outside it and is reached through
    // this pointer.
    int* formats;
};

}  // namespace

// A specialization of fmt::formatter cannot be declared inside the unnamed namespace, which is why
// that namespace is closed above and reopened below. Deriving from the int formatter supplies the
// parsing of the format spec.
template <>
struct fmt::formatter<Counted> : fmt::formatter<int> {
    auto format(const Counted& c, fmt::format_context& ctx) const {
        // The count goes up first and the new count is printed, so the text itself tells how many
        // times formatting has run.
        return fmt::formatter<int>::format(++*c.formats, ctx);
    }
};

namespace {

TEST_F(ServicesLogTest, SinkGetsTheLevelAndTheFormattedMessage) {
    Log::Info("level {} of {}", 3, 20);
    // With no arguments the text is passed on as it is, so braces in it are not read as
    // placeholders.
    Log::Warning("plain text keeps {braces}");
    Log::Error("{}: {:.1f}", std::string("ratio"), 0.25);
    Log::Info(std::string_view("a view"));
    // The third text is 0.2 because 0.25 is exactly halfway in binary and the tie goes to the even
    // digit.
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Info, "level 3 of 20"},
        {LogLevel::Warning, "plain text keeps {braces}"},
        {LogLevel::Error, "ratio: 0.2"},
        {LogLevel::Info, "a view"},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ServicesLogTest, MinimumLevelDropsLowerMessagesWithoutFormattingThem) {
    int formats = 0;
    Log::SetMinLevel(LogLevel::Warning);
    Log::Info("dropped {}", Counted{&formats});
    // The plain text path has to respect the level as well, not just the formatting one.
    Log::Info("dropped");
    Log::Warning("kept {}", Counted{&formats});
    Log::SetMinLevel(LogLevel::Error);
    Log::Warning("dropped {}", Counted{&formats});
    Log::Error("kept");
    // The text confirms this count: had the first dropped message been formatted, the kept one
    // would read "kept 2".
    EXPECT_EQ(formats, 1);
    const std::vector<std::pair<LogLevel, std::string>> expected = {{LogLevel::Warning, "kept 1"},
                                                                    {LogLevel::Error, "kept"}};
    EXPECT_EQ(lines, expected);
}

TEST_F(ServicesLogTest, StderrGetsOnePrefixedLinePerMessage) {
    // SetUp installed the recording sink; it is removed so that the default output to stderr is
    // what gets tested.
    Log::ResetSink();
    testing::internal::CaptureStderr();
    Log::Info("first {}", 1);
    Log::Warning("two\nlines\r\nhere");
    Log::Error("");
    // This call also ends the capture, so it comes before the checks.
    const std::string out = testing::internal::GetCapturedStderr();
    // Line breaks inside a message come out as the two-character escapes \n and \r, which keeps
    // one message on one line. An empty message still gives its prefix and the space after it.
    EXPECT_EQ(out, "[info] first 1\n[warning] two\\nlines\\r\\nhere\n[error] \n");
    EXPECT_TRUE(lines.empty());
}

// The start-up report reads the resident memory in bytes: a wrong unit (pages, kilobytes) shows as a
// buffer of 32 MB written through barely moving it, or moving it a thousandfold.
TEST(ProcessMemoryTest, ResidentBytesFollowATouchedBufferAndThePeakCoversThem) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    constexpr std::size_t kBuffer = 32u << 20;
    const std::size_t before = platform::ResidentBytes();
    ASSERT_GT(before, 0u);
    auto buffer = std::make_unique<unsigned char[]>(kBuffer);
    // Writing each byte makes the pages resident; memory that is merely allocated may not be
    // counted yet.
    std::memset(buffer.get(), 0x5a, kBuffer);
    platform::PhaseTimer timer;
    timer.Mark("touched");
    const std::size_t after = platform::ResidentBytes();
    // A quarter of the buffer, 8 MB, is left as slack for other pages the process may give back
    // between the two readings.
    EXPECT_GE(after, before + kBuffer * 3 / 4);
    // The growth must stay under 128 MB, which a reading scaled up by about a thousand would far
    // exceed.
    EXPECT_LT(after, before + kBuffer * 4);
    // Mark takes its own memory reading, which must show the same growth.
    EXPECT_GE(timer.Phases().at(0).residentBytes, before + kBuffer * 3 / 4);
    EXPECT_EQ(timer.Phases().at(0).name, "touched");
    // The kernel keeps these counts per CPU and reads them roughly, by up to a few pages per CPU.
    EXPECT_GE(platform::PeakResidentBytes(), after - kBuffer / 4);
    // Reading the buffer after the measurements keeps its contents needed until then, so the
    // writes cannot be optimized away as unused.
    EXPECT_EQ(buffer[kBuffer - 1], 0x5a);
#else
    // On other platforms both functions report 0, so callers must not take 0 for a measured size.
    EXPECT_EQ(platform::ResidentBytes(), 0u);
    EXPECT_EQ(platform::PeakResidentBytes(), 0u);
#endif
}

}  // namespace
