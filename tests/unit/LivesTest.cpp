// Lives: the first-start grant, paying a life, the refill clock (while playing, after the game was
// closed, at and above the cap, with the clock set back), the real and visible amounts, and the lives
// counter beside the top menu.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameUiFixture.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameSceneInitSystem.h"
#include "core/GameServices.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "core/ViewsBaseSystem.h"
#include "economy/LivesSettings.h"
#include "economy/LivesSystem.h"
#include "economy/LivesViewRefs.h"
#include "economy/LivesViewSystem.h"
#include "platform/engine/Engine.h"
#include "platform/services/Clock.h"
#include "platform/ui/Graphic.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace {

using GAME::Datas;
using GAME::EnumView;
using GAME::Events;
using GAME::Views;
using platform::kTicksPerSecond;
using Deltas = std::vector<int>;

// Sixty of these frames make one game second. Seconds and GameSeconds rely on that to get one
// refill tick out of each second they run.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMax = 5;
constexpr int kPeriod = 1800;  // seconds
// kPeriod is widened before the multiplication, so the product is formed in 64 bits whatever type
// the tick constant has.
constexpr int64_t kPeriodTicks = int64_t{kPeriod} * kTicksPerSecond;
constexpr int64_t kNow = platform::TicksFromDate(2026, 6, 1, 12, 0, 0);

// Records the deltas of both amount events from its construction on, so where a test builds it
// decides what it sees: before Start it catches the start's own events, after Start just the later
// ones. The subscriptions hold this object's address, so it must stay where it was built.
struct AmountLog {
    Deltas real, visible;
    int timeUpdates = 0;
    platform::Subscriptions subs;
    AmountLog() {
        subs.On<&AmountLog::Real>(Events::Lives.AmountChanged, this);
        subs.On<&AmountLog::Visible>(Events::Lives.VisibleAmountChanged, this);
        subs.On<&AmountLog::Time>(Events::Lives.TimeForNextLifeUpdated, this);
    }
    void Real(int d) { real.push_back(d); }
    void Visible(int d) { visible.push_back(d); }
    void Time() { ++timeUpdates; }
};

class LivesTest : public GAME::test::GameUiFixture {
protected:
    // The settings and the clock are put in place before any system is added, and the systems wait
    // for Start to raise GameStarted. The globals point at members of this fixture, so they are
    // good just as long as the test object lives, and a test may still change a setting before it
    // calls Start.
    void SetUp() override {
        settings.maxLives = kMax;
        settings.secondsForNextLife = kPeriod;
        GAME::Settings::Lives = &settings;
        clock.Set(kNow);
        GAME::GameServices::clock = &clock;
        // The real UI provides the counter's labels.
        GAME::Refs::LivesView = BuildUi().livesViewRefs;
        // A fatal failure in SetUp also keeps the test body from running, so the label helpers
        // below never follow a null LivesView.
        ASSERT_NE(GAME::Refs::LivesView, nullptr);
        auto& systems = Systems();
        systems.AddComponent<GAME::ViewsBaseSystem>();
        systems.AddComponent<GAME::LivesSystem>();
        systems.AddComponent<GAME::LivesViewSystem>();
    }
    // A launch with this save: sessionsCount is already counted, as the game scene does.
    void Start(int sessions, int lives, int64_t lastUseTicks) {
        // These three saved fields are all that a launch sets here. The temporary data, the
        // visible amount among them, carries over when one test starts several times.
        Datas::Local().sessionsCount = sessions;
        Datas::Local().lives.livesCount = lives;
        Datas::Local().lives.lastUseTicks = lastUseTicks;
        Events::Levels.GameStarted.Raise();
    }
    // Advances game time only, one second per refill tick: the wall clock stands where it was set.
    void GameSeconds(int count) {
        for (int i = 0; i < count * 60; ++i) engine.Tick(kFrame);
    }
    // Advances the wall clock and game time together, one second per refill tick.
    void Seconds(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the frames run, so the refill tick that falls within these 60
            // frames already reads the new second. With the timestamp at kNow, Seconds(1)
            // therefore leaves 1799 s, shown as 29:59.
            clock.AdvanceTicks(kTicksPerSecond);
            for (int f = 0; f < 60; ++f) engine.Tick(kFrame);
        }
    }
    // The real amount lives in the save and the visible one in the temporary data. They change
    // through separate events and can differ, so tests check both.
    int lives() { return Datas::Local().lives.livesCount; }
    int visible() { return Datas::Temp().lives.livesVisible; }
    int secondsLeft() { return Datas::Temp().lives.secondsLeft; }
    int64_t lastUse() { return Datas::Local().lives.lastUseTicks; }
    std::string TimeLabel() { return GAME::Refs::LivesView->timeLeftText->text; }
    std::string LivesLabel() { return GAME::Refs::LivesView->livesLeftText->text; }

    GAME::LivesSettings settings;
    platform::ManualClock clock;
};

TEST_F(LivesTest, TheVeryFirstStartGrantsTheCapOnTopOfTheSave) {
    struct Case {
        int saved;
        int expected;
    };
    // Session 1 adds maxLives to whatever the save holds instead of filling up to it: 0 + 5 = 5
    // and 2 + 5 = 7. The reported delta is 5 in both cases.
    for (const Case c : {Case{0, 5}, Case{2, 7}}) {
        AmountLog log;
        Start(1, c.saved, 0);
        EXPECT_EQ(lives(), c.expected);
        EXPECT_EQ(visible(), c.expected);
        EXPECT_EQ(log.real, (Deltas{5}));
        EXPECT_EQ(log.visible, (Deltas{5}));
        EXPECT_EQ(lastUse(), 0) << "the grant does not touch the timestamp";
        Views::Show(EnumView::TopMenu);
        EXPECT_EQ(LivesLabel(), std::to_string(c.expected));
        EXPECT_EQ(TimeLabel(), "Full");
        Seconds(3);
        EXPECT_EQ(lives(), c.expected) << "no refill at or above the cap";
        Views::Hide(EnumView::TopMenu);
        // The temporary data outlives this pass of the loop. Without the reset the second launch
        // would begin with the 5 left over from the first, not with 0 as in a new process.
        Datas::Temp().lives.livesVisible = 0;
    }
}

TEST_F(LivesTest, ALaterStartShowsTheRealAmountWithoutAnEvent) {
    AmountLog log;
    Start(4, 3, kNow);
    EXPECT_EQ(visible(), 3);
    EXPECT_TRUE(log.visible.empty());
    EXPECT_EQ(log.timeUpdates, 1) << "the refill routine's first pass runs at once";
    EXPECT_EQ(secondsLeft(), kPeriod);
}

TEST_F(LivesTest, PayingAtTheCapStartsThePeriodAndPayingBelowItDoesNot) {
    // The timestamp starts at 0, so the payment's write of kNow cannot be mistaken for a value
    // that was there before.
    Start(2, kMax, 0);
    Views::Show(EnumView::TopMenu);
    EXPECT_EQ(TimeLabel(), "Full");
    Events::Lives.PayLife.Raise();
    EXPECT_EQ(lastUse(), kNow);
    EXPECT_EQ(lives(), 4);
    EXPECT_EQ(visible(), 4);
    Seconds(1);
    EXPECT_EQ(TimeLabel(), "29:59");
    EXPECT_EQ(LivesLabel(), "4");
    // The clock has to move on before the second payment. It now stands at kNow + 10 s, so a
    // payment that wrongly restarted the period at 4 lives would show in lastUse.
    Seconds(9);
    Events::Lives.PayLife.Raise();
    EXPECT_EQ(lastUse(), kNow) << "the running period goes on";
    EXPECT_EQ(lives(), 3);
}

TEST_F(LivesTest, ALevelFailureCostsExactlyOneLife) {
    Start(2, 3, kNow);
    Events::Levels.LevelFailed.Raise();
    EXPECT_EQ(lives(), 2);
    EXPECT_EQ(visible(), 2);
}

TEST_F(LivesTest, TheTickThatReachesThePeriodShowsZeroAndAddsALife) {
    // 1798 of the 1800 seconds have passed, so two refill ticks are enough to reach the end of the
    // period.
    Start(2, 3, kNow - int64_t{kPeriod - 2} * kTicksPerSecond);
    Views::Show(EnumView::TopMenu);
    EXPECT_EQ(TimeLabel(), "00:02");
    Seconds(1);
    EXPECT_EQ(TimeLabel(), "00:01");
    AmountLog log;
    Seconds(1);
    EXPECT_EQ(secondsLeft(), 0);
    EXPECT_EQ(TimeLabel(), "00:00");
    EXPECT_EQ(lives(), 4);
    EXPECT_EQ(log.real, (Deltas{1}));
    EXPECT_EQ(log.visible, (Deltas{1}));
    // The refill moved the timestamp one whole period on, to kNow + 2 s. The clock is now at kNow
    // + 3 s, so one second of the new period is gone and 1799 are left.
    Seconds(1);
    EXPECT_EQ(secondsLeft(), kPeriod - 1);
    EXPECT_EQ(TimeLabel(), "29:59");
}

TEST_F(LivesTest, TimeSpentClosedRefillsWholePeriodsUpToTheCap) {
    struct Case {
        const char* what;
        int lives;
        int64_t closedTicks;
        int added;
        int64_t timestampMovedBy;
    };
    // Lives added are the whole periods passed, limited by the lives missing, and the timestamp
    // moves by that many periods. 2.5 periods with 3 missing give 2 lives and keep the half
    // period; 10 periods with 1 missing give 1 life and move the timestamp by one period, not ten.
    const Case cases[] = {
        {"2.5 periods, 3 missing", 2, kPeriodTicks * 5 / 2, 2, 2 * kPeriodTicks},
        {"10 periods, 1 missing", 4, 10 * kPeriodTicks, 1, kPeriodTicks},
        {"half a period", 1, kPeriodTicks / 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AmountLog log;
        const int64_t before = kNow - c.closedTicks;
        Start(2, c.lives, before);
        EXPECT_EQ(lives(), c.lives + c.added);
        if (c.added > 0) {
            EXPECT_EQ(log.real, (Deltas{c.added})) << "all at once, in one event";
            EXPECT_EQ(log.visible, (Deltas{c.added}));
        } else {
            EXPECT_TRUE(log.real.empty());
        }
        EXPECT_EQ(lastUse(), before + c.timestampMovedBy) << "whole periods only";
        EXPECT_GE(secondsLeft(), 0) << "a long absence never reads below 0";
        EXPECT_LE(secondsLeft(), kPeriod);
    }
}

TEST_F(LivesTest, AfterTwoAndAHalfPeriodsTheNextLifeFollowsHalfAPeriodLater) {
    Start(2, 2, kNow - kPeriodTicks * 5 / 2);
    ASSERT_EQ(lives(), 4);
    EXPECT_EQ(secondsLeft(), 0) << "computed from the old timestamp, clamped";
    Seconds(1);
    EXPECT_EQ(secondsLeft(), kPeriod / 2 - 1);
    // The timestamp moved two periods and now lies 900 s before kNow. One second has run already,
    // so 899 more bring the elapsed time to 1800 s and the fifth life.
    Seconds(kPeriod / 2 - 1);
    EXPECT_EQ(lives(), 5);
}

TEST_F(LivesTest, AClockSetBackTakesNoLivesAndTheNextLifeComesOnePeriodFromNow) {
    struct Case {
        const char* what;
        int64_t back;
    };
    const Case cases[] = {
        {"three periods back", 3 * kPeriodTicks},
        {"a time-zone change of one hour", 3600 * kTicksPerSecond},
        {"a second back", kTicksPerSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left the clock behind kNow, so it is set again before the save is
        // stamped with kNow.
        clock.Set(kNow);
        Start(2, 3, kNow);  // a life was just paid
        Views::Show(EnumView::TopMenu);
        AmountLog log;
        const int64_t back = kNow - c.back;
        clock.Set(back);
        // Game time alone moves here. The refill ticks run while the wall clock stands at the
        // earlier time, which is why exactly a full period is still left afterwards.
        GameSeconds(2);
        EXPECT_EQ(lives(), 3);
        EXPECT_TRUE(log.real.empty());
        EXPECT_TRUE(log.visible.empty());
        EXPECT_EQ(lastUse(), back) << "a timestamp in the future is brought to now";
        EXPECT_EQ(secondsLeft(), kPeriod) << "no time has passed since the period began";
        EXPECT_EQ(TimeLabel(), "30:00");
        // One period after the new now, not after the jump and a period.
        clock.Set(back + kPeriodTicks - 2 * kTicksPerSecond);
        // The clock was put 1798 s after the new timestamp. This second makes 1799, still one
        // short, and the next one makes 1800 and brings the life.
        Seconds(1);
        EXPECT_EQ(lives(), 3);
        Seconds(1);
        EXPECT_EQ(lives(), 4);
        EXPECT_EQ(lastUse(), back + kPeriodTicks);
        Views::Hide(EnumView::TopMenu);
    }
}

TEST_F(LivesTest, NonsenseSavedTicksNeitherOverflowNorRefillBeyondTheCap) {
    // kNow minus INT64_MIN does not fit in 64 bits, so the elapsed time must not come from a plain
    // subtraction. The expected result is that of a very long absence: filled to the cap, with 0
    // seconds left.
    Start(2, 0, INT64_MIN);
    EXPECT_EQ(lives(), kMax);
    EXPECT_EQ(secondsLeft(), 0);
    Start(2, 2, INT64_MAX);
    EXPECT_EQ(lives(), 2) << "a timestamp in the far future refills nothing and takes nothing";
    EXPECT_EQ(secondsLeft(), kPeriod);
}

TEST_F(LivesTest, AmountsStopAtZeroAndAnnounceTheChangeActuallyMade) {
    Start(2, 2, kNow);
    AmountLog log;
    // From 2 lives, -5 can take just 2, so the event carries -2. A request that changes nothing
    // raises no event, which is why -1 at zero leaves no entry in the log.
    Events::Lives.ChangeAmount.Raise(-5);
    Events::Lives.ChangeAmount.Raise(-1);  // already 0: nothing
    Events::Lives.ChangeAmount.Raise(3);
    EXPECT_EQ(log.real, (Deltas{-2, 3}));
    EXPECT_EQ(lives(), 3);
    Events::Lives.ChangeVisibleAmount.Raise(-10);
    Events::Lives.ChangeVisibleAmount.Raise(0);
    EXPECT_EQ(log.visible, (Deltas{-2}));
    EXPECT_EQ(visible(), 0);
    Events::Lives.PayLife.Raise();
    Events::Lives.PayLife.Raise();
    Events::Lives.PayLife.Raise();
    // Three payments bring 3 lives down to 0, and this fourth one finds nothing to take.
    Events::Lives.PayLife.Raise();
    EXPECT_EQ(lives(), 0);
    Events::Lives.ChangeAmount.Raise(INT32_MAX);
    Events::Lives.ChangeAmount.Raise(INT32_MAX);
    EXPECT_EQ(lives(), INT32_MAX) << "saturates instead of wrapping";
}

TEST_F(LivesTest, AboveTheCapTheCounterReadsFullAndPayingRestartsThePeriod) {
    Start(2, kMax + 3, 0);
    Views::Show(EnumView::TopMenu);
    EXPECT_EQ(TimeLabel(), "Full");
    EXPECT_EQ(LivesLabel(), "8");
    Seconds(5);
    Events::Lives.PayLife.Raise();
    EXPECT_EQ(lastUse(), kNow + 5 * kTicksPerSecond);
    EXPECT_EQ(TimeLabel(), "Full") << "7 is still at or above the cap";
}

TEST_F(LivesTest, APeriodOfZeroRefillsNothing) {
    // Settings::Lives points at this member, so the change reaches the system. A zero period must
    // not be used as a divisor, nor count as an endless number of finished periods, though the
    // timestamp lies far back.
    settings.secondsForNextLife = 0;
    Start(2, 1, kNow - 100 * kPeriodTicks);
    Seconds(2);
    EXPECT_EQ(lives(), 1);
    EXPECT_EQ(secondsLeft(), 0);
}

TEST_F(LivesTest, TheCounterFollowsTheTopMenuAndRedrawsOnEveryChange) {
    Start(2, 3, kNow);
    EXPECT_FALSE(Views::IsActive(EnumView::Lives));
    Views::Show(EnumView::TopMenu);
    EXPECT_TRUE(Views::IsActive(EnumView::Lives));
    EXPECT_EQ(LivesLabel(), "3");
    EXPECT_EQ(TimeLabel(), "30:00");
    // Just the visible amount is raised, and no frame runs before the label is read, so the redraw
    // has to come from the event itself.
    Events::Lives.ChangeVisibleAmount.Raise(1);
    EXPECT_EQ(LivesLabel(), "4") << "the visible amount, not the real one";
    EXPECT_EQ(lives(), 3);
    Views::Hide(EnumView::TopMenu);
    EXPECT_FALSE(Views::IsActive(EnumView::Lives));
}

}  // namespace
