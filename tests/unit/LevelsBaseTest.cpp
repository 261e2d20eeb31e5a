// Level completion and failure: the one-frame deferral, which count each announcement sees, the
// Running test and the continue, the timer, and the faults: a level counted twice, a level both
// failed and completed when the timer ran out in the deferred frame.

#include <gtest/gtest.h>

#include <vector>

#include "ItemsTestWorld.h"

namespace {

using GAME::Datas;
using GAME::EnumGameState;
using GAME::EnumItemState;
using GAME::Events;
using GAME::test::ItemEventsRecorder;

class LevelsBaseTest : public ::testing::Test {
protected:
    LevelsBaseTest() {
        auto& o = engine.CreateObject("Systems");
        o.AddComponent<GAME::Datas>();
        o.AddComponent<GAME::GameStatesSystem>();
        o.AddComponent<GAME::GameStatesChangerSystem>();
        o.AddComponent<GAME::LevelsBaseSystem>();
        for (int id = 0; id < 4; ++id) Datas::Temp().items.emplace_back(id, id / 2, platform::Vec3(0.0f));
        Datas::Local().completeLevelsCount = 4;
        Events::Levels.StartLevel.Raise();  // Running
    }
    void Match(std::initializer_list<int> ids) {
        for (int id : ids)
            GAME::AddState(Datas::Temp().items[static_cast<std::size_t>(id)], EnumItemState::Matched);
        Events::Items.Matched.Raise();
    }
    bool Has(EnumGameState s) { return GAME::GameStatesSystem::Has(s); }

    platform::Engine engine;
    ItemEventsRecorder events;
};

TEST_F(LevelsBaseTest, TheLastPairCompletesTheLevelOneFrameLater) {
    Match({0, 1});
    engine.Tick(0.016f);
    EXPECT_EQ(events.completeLevel, 0) << "an item is still in play";
    Match({2, 3});
    EXPECT_EQ(events.completeLevel, 0) << "not in the same frame";
    engine.Tick(0.016f);
    EXPECT_EQ(events.completeLevel, 1);
    EXPECT_EQ(events.levelCompleted, 1);
    EXPECT_EQ(events.completeLevelCountSeen, (std::vector<int>{4, 5}));
    EXPECT_EQ(Datas::Local().completeLevelsCount, 5);
    EXPECT_TRUE(Has(EnumGameState::LevelComplete));
    engine.Tick(0.016f);
    EXPECT_EQ(events.levelCompleted, 1);
}

// Fault: each TryCompleteLevel of the deferred frame started its own completion: the level was
// counted once per extra Matched (or a Matched and a ContinueLevel) in that frame.
TEST_F(LevelsBaseTest, SeveralCompletionTestsInTheDeferredFrameCountTheLevelOnce) {
    Match({0, 1, 2, 3});
    Events::Items.Matched.Raise();
    Events::Levels.ContinueLevel.Raise();
    engine.Tick(0.016f);
    engine.Tick(0.016f);
    EXPECT_EQ(events.levelCompleted, 1);
    EXPECT_EQ(Datas::Local().completeLevelsCount, 5);
}

TEST_F(LevelsBaseTest, AllMatchedAfterTheTimeRanOutWinsOnlyWhenTheLevelIsContinued) {
    Events::Timer.Finished.Raise();
    EXPECT_EQ(events.levelFailed, 1);
    EXPECT_FALSE(Has(EnumGameState::Running));
    Match({0, 1, 2, 3});
    engine.Tick(0.016f);
    engine.Tick(0.016f);
    EXPECT_EQ(events.completeLevel, 0);
    Events::Levels.ContinueLevel.Raise();
    engine.Tick(0.016f);
    EXPECT_EQ(events.levelCompleted, 1);
    EXPECT_EQ(Datas::Local().completeLevelsCount, 5);
}

// Fault: the timer running out in the deferred frame failed the level and then the deferred
// completion won it as well: two end screens, a life paid and a level counted.
TEST_F(LevelsBaseTest, ATimerThatRunsOutInTheDeferredFrameLeavesTheLevelFailedUntilContinued) {
    Match({0, 1, 2, 3});
    Events::Timer.Finished.Raise();
    engine.Tick(0.016f);
    engine.Tick(0.016f);
    EXPECT_EQ(events.levelFailed, 1);
    EXPECT_EQ(events.completeLevel, 0);
    EXPECT_EQ(Datas::Local().completeLevelsCount, 4);
    Events::Levels.ContinueLevel.Raise();
    engine.Tick(0.016f);
    EXPECT_EQ(events.levelCompleted, 1);
}

TEST_F(LevelsBaseTest, TheTimerRunningOutAlwaysFailsTheLevel) {
    Match({0, 1});
    Events::Timer.Finished.Raise();
    Events::Timer.Finished.Raise();
    EXPECT_EQ(events.levelFailed, 2);
    EXPECT_TRUE(Has(EnumGameState::LevelFailed));
}

}  // namespace
