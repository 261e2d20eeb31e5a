// Game time held by the pop-ups that stop the level: it runs again only when the last of them lets
// go, whatever order they open and close in.

#include <gtest/gtest.h>

#include "core/Datas.h"
#include "core/GameTimeStops.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"

namespace {

using GAME::EnumView;
using GAME::GameTimeStops;
using platform::Time;

class GameTimeStopsTest : public ::testing::Test {
protected:
    void SetUp() override { engine.CreateObject("Datas").AddComponent<GAME::Datas>(); }
    void TearDown() override { Time::SetTimeScale(1.0f); }
    platform::Engine engine;
};

TEST_F(GameTimeStopsTest, TimeRunsAgainOnlyWhenTheLastHolderLetsGo) {
    GameTimeStops::Stop(EnumView::Pause);
    GameTimeStops::Stop(EnumView::GetMoreHints);
    GameTimeStops::Stop(EnumView::Pause);  // the same view twice holds once
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    GameTimeStops::Release(EnumView::Pause);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the hints offer still holds it";
    EXPECT_TRUE(GameTimeStops::IsHeldBy(EnumView::GetMoreHints));
    GameTimeStops::Release(EnumView::TimeIsUp);  // holds nothing: changes nothing
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    GameTimeStops::Release(EnumView::GetMoreHints);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(GameTimeStops::IsStopped());
}

TEST_F(GameTimeStopsTest, ReleasingWhatNobodyHoldsLeavesTheScaleAlone) {
    Time::SetTimeScale(0.5f);  // e.g. a slowed run
    GameTimeStops::Release(EnumView::Pause);
    EXPECT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(GameTimeStopsTest, AFreshSceneStartsWithNothingHeld) {
    GameTimeStops::Stop(EnumView::LevelFailed);
    GameTimeStops::Clear();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(GameTimeStops::IsStopped());
}

}  // namespace
