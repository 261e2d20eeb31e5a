// The level timer: the fresh time and its rounding, the countdown on game time, pausing views,
// failure and continue, quit and restart, the tutorial, and the timer view's visibility and label.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GameUiFixture.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameSceneInitSystem.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "core/ViewsBaseSystem.h"
#include "levels/TimerSettings.h"
#include "levels/TimerSystem.h"
#include "levels/TimerViewRefs.h"
#include "levels/TimerViewSystem.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace {

using GAME::Datas;
using GAME::EnumGameState;
using GAME::EnumView;
using GAME::Events;
using GAME::TimerSystem;
using GAME::Views;
using S = EnumGameState;

// Runs the level timer by raising level events and ticking the engine in fixed frames, then reads
// the seconds stored in Datas, the timer's events and the timer view's label. LevelGenerated
// starts the routine: one start delay of a second, then one tick a second until 0. Many runs last
// slightly more or less than a whole second, so that a check does not fall on the very frame of a
// tick. The two rounding tests call the static helpers alone, without an engine.
constexpr float kFrame = 1.0f / 60.0f;

// Declared in a test before the level is generated, because the first update is raised inside that
// event and a later listener would miss it.
struct TimerEventsLog {
    int updated = 0;
    int started = 0;
    int finished = 0;
    platform::Subscriptions subs;
    TimerEventsLog() {
        subs.On<&TimerEventsLog::Updated>(Events::Timer.Updated, this);
        subs.On<&TimerEventsLog::Started>(Events::Timer.Started, this);
        subs.On<&TimerEventsLog::Finished>(Events::Timer.Finished, this);
    }
    void Updated() { ++updated; }
    void Started() { ++started; }
    void Finished() { ++finished; }
};

class TimerTest : public GAME::test::GameUiFixture {
protected:
    void SetUp() override {
        settings.delayBeforeStartTimer = 1.0f;
        settings.secondsPerItemPair = 5.0f;
        GAME::Settings::Timer = &settings;
        // The real UI provides the timer view's panel and label.
        GAME::Refs::TimerView = BuildUi().timerViewRefs;
        ASSERT_NE(GAME::Refs::TimerView, nullptr);
        auto& systems = Systems();
        systems.AddComponent<GAME::ViewsBaseSystem>();
        systems.AddComponent<GAME::GameStatesSystem>();
        timer = &systems.AddComponent<TimerSystem>();
        systems.AddComponent<GAME::TimerViewSystem>();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame. Without it a quotient such as 53.999 for
        // 0.9 s would be cut to 53 frames instead of 54.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine.Tick(kFrame);
    }
    void SetItems(int count) {
        auto& items = Datas::Temp().items;
        items.clear();
        // Items come in pairs that share the second value: 0 and 1 get 0, 2 and 3 get 1. Ten items
        // therefore make five pairs.
        for (int i = 0; i < count; ++i) items.emplace_back(i, i / 2, platform::Vec3(0.0f));
    }
    // Returns a reference, so tests can also write the seconds, as a loaded save or a purchase
    // would. Writing raises no event.
    int& seconds() { return Datas::Local().timerSeconds; }
    std::string Label() { return GAME::Refs::TimerView->timerText->text; }
    void AddState(S state) {
        const S states[] = {state};
        Events::GameStates.Add.Raise(states);
    }

    GAME::TimerSettings settings;
    TimerSystem* timer = nullptr;
};

TEST(TimerRounding, HalvesGoToTheEvenNeighbourInSinglePrecision) {
    struct Case {
        float secondsPerItemPair;
        int items;
        int expected;
    };
    // The time is seconds per pair x items x 0.5. Thus 1.5 x 6 x 0.5 = 4.5 goes down to 4, 1.5 x
    // 10 x 0.5 = 7.5 goes up to 8, and -4.5 goes to -4.
    const Case cases[] = {
        {5.0f, 10, 25}, {1.5f, 6, 4},  {1.5f, 10, 8}, {1.5f, 2, 2},   {1.5f, 14, 10}, {0.5f, 5, 1},
        {0.7f, 5, 2},   {0.0f, 10, 0}, {8.0f, 0, 0},  {-1.5f, 6, -4}, {1.1f, 10, 6},  // 1.1f x 10
                                                                                      // is 11.0000002f: just
                                                                                      // above the half, so up
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimerSystem::ComputeLevelSeconds(c.secondsPerItemPair, c.items), c.expected)
            << c.secondsPerItemPair << " x " << c.items << " x 0.5";
}

TEST(TimerRounding, AnOutOfRangeTimeSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(TimerSystem::ComputeLevelSeconds(3.0e38f, 10), INT_MAX) << "the product is infinite in float";
    // Half of the product is 1e10, far above the largest int. Converting such a float to int is
    // undefined in C++, so the limit has to be applied before the conversion.
    EXPECT_EQ(TimerSystem::ComputeLevelSeconds(1.0e10f, 2), INT_MAX);
    EXPECT_EQ(TimerSystem::ComputeLevelSeconds(-1.0e10f, 2), INT_MIN);
    EXPECT_EQ(TimerSystem::RoundHalfToEven(2147483520.0f), 2147483520) << "the largest float below 2^31 fits";
}

TEST_F(TimerTest, AGeneratedLevelGetsItsTimeAndCountsDownAfterTheStartDelay) {
    TimerEventsLog log;
    SetItems(10);
    Events::Levels.LevelGenerated.Raise();
    // Five pairs at 5 seconds each. The delay ends at 1.0 s and the first second is taken at 2.0
    // s, so after 1.1 s the value is still 25, and at 5.1 s four ticks have left 21.
    EXPECT_EQ(seconds(), 25);
    EXPECT_EQ(log.updated, 1) << "the first step runs at once";
    EXPECT_EQ(log.started, 0);
    Run(0.9f);
    EXPECT_EQ(log.started, 0) << "still within the start delay";
    Run(0.2f);
    EXPECT_EQ(log.started, 1);
    EXPECT_EQ(seconds(), 25);
    Run(1.0f);
    EXPECT_EQ(seconds(), 24);
    Run(3.0f);
    EXPECT_EQ(seconds(), 21);
    EXPECT_EQ(log.finished, 0);
}

TEST_F(TimerTest, ALevelWithNoTimeFinishesRightAfterTheStartDelay) {
    TimerEventsLog log;
    // A time of 0 still waits out the start delay, then finishes without a tick.
    settings.secondsPerItemPair = 0.0f;
    SetItems(10);
    Events::Levels.LevelGenerated.Raise();
    Run(0.9f);
    EXPECT_EQ(log.finished, 0);
    Run(0.2f);
    EXPECT_EQ(log.finished, 1);
    Run(3.0f);
    EXPECT_EQ(log.finished, 1) << "the routine ended";
}

TEST_F(TimerTest, RunningOutFinishesOnce) {
    TimerEventsLog log;
    settings.secondsPerItemPair = 1.0f;
    SetItems(4);  // 2 seconds
    Events::Levels.LevelGenerated.Raise();
    // The delay takes 1 s and the two ticks come at 2.0 s and 3.0 s, so the end falls within this
    // run.
    Run(3.5f);
    EXPECT_EQ(seconds(), 0);
    EXPECT_EQ(log.finished, 1);
    Run(3.0f);
    EXPECT_EQ(log.finished, 1);
}

TEST_F(TimerTest, QuittingKeepsTheSecondsAndTheNextStartResumesThemAfterTheDelay) {
    SetItems(10);
    // A value other than 0 marks a level to resume, so generating it does not compute the 25
    // seconds that ten items would give.
    seconds() = 37;  // a level left earlier, or a save of an interrupted one
    Events::Levels.LevelGenerated.Raise();
    EXPECT_EQ(seconds(), 37) << "a resumed level keeps its saved seconds";
    Run(3.05f);
    EXPECT_EQ(seconds(), 35);
    Events::Levels.QuitLevel.Raise();
    Run(5.0f);
    EXPECT_EQ(seconds(), 35) << "the countdown stopped, the seconds stayed";
    Events::Levels.LevelGenerated.Raise();
    // The routine starts over with its delay, so the next tick is due 2.0 s after the restart: 1.9
    // s shows 35 and 2.1 s shows 34.
    Run(1.9f);
    EXPECT_EQ(seconds(), 35) << "the delay comes first again";
    Run(0.2f);
    EXPECT_EQ(seconds(), 34);
}

TEST_F(TimerTest, CompletingOrRestartingResetsToZeroAndTheNextLevelGetsAFreshTime) {
    platform::Event<>* resets[] = {&Events::Levels.LevelCompleted, &Events::Levels.RestartLevel};
    for (platform::Event<>* reset : resets) {
        SetItems(10);
        // The second pass begins with 15 seconds left by the quit below. They must be cleared, or
        // the level would resume them instead of getting a fresh 25.
        seconds() = 0;
        Events::Levels.LevelGenerated.Raise();
        Run(3.05f);
        ASSERT_EQ(seconds(), 23);
        reset->Raise();
        EXPECT_EQ(seconds(), 0);
        Run(3.0f);
        EXPECT_EQ(seconds(), 0) << "no countdown runs after the reset";
        SetItems(6);
        Events::Levels.LevelGenerated.Raise();
        EXPECT_EQ(seconds(), 15);
        // Stops the countdown before the next pass, which would otherwise start with a routine
        // still running.
        Events::Levels.QuitLevel.Raise();
    }
}

TEST_F(TimerTest, PausingViewsStopTheTicksUntilTheLastOfThemCloses) {
    SetItems(10);
    Events::Levels.LevelGenerated.Raise();
    Run(2.05f);
    ASSERT_EQ(seconds(), 24);
    Views::Show(EnumView::Pause);
    Run(3.0f);
    EXPECT_EQ(seconds(), 24) << "the routine wakes but skips the ticks";
    // Closing one of two pausing views must not resume the timer, so the open ones have to be
    // tracked together rather than by a single flag that the last hide clears.
    Views::Show(EnumView::GetMoreHints);
    Views::Hide(EnumView::GetMoreHints);
    EXPECT_TRUE(timer->IsPaused()) << "the pause view is still open";
    Run(2.0f);
    EXPECT_EQ(seconds(), 24);
    Views::Hide(EnumView::Pause);
    EXPECT_FALSE(timer->IsPaused());
    // The routine keeps its one-second rhythm while paused. By now 7.05 s have passed, so the next
    // wake, at 8.0 s, falls within this run and takes one second.
    Run(1.0f);
    EXPECT_EQ(seconds(), 23);
    Views::Show(EnumView::Settings);
    Run(1.0f);
    EXPECT_EQ(seconds(), 22) << "other views do not pause";
}

TEST_F(TimerTest, ContinuingAddsTheRememberedSecondsToTheBoughtOnesAndCountsAgain) {
    TimerEventsLog log;
    settings.secondsPerItemPair = 1.0f;
    SetItems(2);  // 1 second
    Events::Levels.LevelGenerated.Raise();
    Run(2.5f);
    ASSERT_EQ(log.finished, 1);
    Events::Levels.LevelFailed.Raise();  // what the completion system answers Finished with
    EXPECT_EQ(seconds(), 0);
    // The failure stores what was left and sets the seconds to 0. Here nothing was left, so
    // continuing adds 0 to the 30 bought.
    EXPECT_EQ(timer->LastTimerSeconds(), 0);
    seconds() += 30;  // the time-is-up offer's seconds
    Events::Levels.ContinueLevel.Raise();
    EXPECT_EQ(seconds(), 30);
    Run(1.05f);
    EXPECT_EQ(seconds(), 30) << "after the start delay";
    Run(1.0f);
    EXPECT_EQ(seconds(), 29);
}

TEST_F(TimerTest, AFailureWithNegativeSecondsTakesNothingFromTheBoughtTime) {
    settings.secondsPerItemPair = -2.0f;  // a level that starts below 0
    SetItems(4);
    Events::Levels.LevelGenerated.Raise();
    ASSERT_EQ(seconds(), -4);
    Run(1.1f);
    // The remembered value must not go below 0. If -4 were kept, continuing would give 26 instead
    // of 30.
    Events::Levels.LevelFailed.Raise();
    seconds() += 30;
    Events::Levels.ContinueLevel.Raise();
    EXPECT_EQ(seconds(), 30);
}

TEST_F(TimerTest, ASecondContinueNeitherAddsTheSecondsAgainNorRunsTwoCountdowns) {
    SetItems(10);
    Events::Levels.LevelGenerated.Raise();
    Run(1.1f);
    Events::Levels.LevelFailed.Raise();
    seconds() += 30;
    ASSERT_EQ(timer->LastTimerSeconds(), 25);  // failed with time left
    Events::Levels.ContinueLevel.Raise();
    // The second continue must find the remembered 25 already used, or the total would be 80. It
    // must also replace the running countdown: two of them would take 6 seconds in the run below,
    // not 3.
    Events::Levels.ContinueLevel.Raise();
    EXPECT_EQ(seconds(), 30 + 25) << "the remembered seconds are added once";
    Run(1.05f + 3.0f);
    EXPECT_EQ(seconds(), 30 + 25 - 3) << "one tick per second, whatever the number of continues";
}

TEST_F(TimerTest, TheTutorialLevelHasNoTimer) {
    TimerEventsLog log;
    // The state is added before the level is generated, since that is when the timer would start;
    // four items would otherwise give 10 seconds.
    AddState(S::Tutorial);
    SetItems(4);
    Events::Levels.LevelGenerated.Raise();
    Run(3.0f);
    EXPECT_EQ(seconds(), 0);
    // The counters only go up, so a sum of 0 means that none of the three events came.
    EXPECT_EQ(log.updated + log.started + log.finished, 0);
    EXPECT_FALSE(Views::IsActive(EnumView::Timer));
}

TEST_F(TimerTest, TheViewShowsOutsideTheLobbyAndTheLevelCompleteViewOnly) {
    Views::Show(EnumView::Lobby);
    SetItems(10);
    Events::Levels.LevelGenerated.Raise();
    EXPECT_FALSE(Views::IsActive(EnumView::Timer)) << "the level starts while the lobby is still up";
    Views::Hide(EnumView::Lobby);
    EXPECT_TRUE(Views::IsActive(EnumView::Timer));
    EXPECT_TRUE(GAME::Refs::TimerView->view->IsShown());
    EXPECT_EQ(Label(), "00:25");
    Run(2.05f);
    EXPECT_EQ(Label(), "00:24") << "each update of a visible timer redraws it";
    Views::Show(EnumView::LevelComplete);
    EXPECT_FALSE(Views::IsActive(EnumView::Timer));
    EXPECT_FALSE(GAME::Refs::TimerView->view->IsShown());
    Views::Hide(EnumView::LevelComplete);
    EXPECT_TRUE(Views::IsActive(EnumView::Timer));
    AddState(S::Tutorial);
    // The state is already set when this update arrives, and the view has to check its visibility
    // again on it, not just redraw the label.
    Events::Timer.Updated.Raise();
    EXPECT_FALSE(Views::IsActive(EnumView::Timer)) << "never during the tutorial";
}

TEST_F(TimerTest, TheLabelReadsMinutesAndSecondsWithTwoDigitsEach) {
    Views::Show(EnumView::Timer);
    struct Case {
        int seconds;
        const char* label;
    };
    // Minutes are not capped at two digits, so 6000 s reads 100:00, and a negative time is shown
    // as 00:00.
    const Case cases[] = {{75, "01:15"}, {600, "10:00"},   {0, "00:00"}, {25, "00:25"},
                          {59, "00:59"}, {6000, "100:00"}, {-3, "00:00"}};
    for (const Case& c : cases) {
        seconds() = c.seconds;
        // The seconds are written directly, with no timer event, so the view has to be asked to
        // redraw.
        Views::Refresh(EnumView::Timer);
        EXPECT_EQ(Label(), c.label) << c.seconds << " s";
    }
}

}  // namespace
