// The road of a level on the real scenes, played through the input path: the first launch's tutorial
// (dragging its items into the hole, the hint, its end), the lobby of a later launch and its play
// button, the timed level and where its timer sits on phones from 9:16 to 9:21, running out of time,
// lives refilled while the game is closed (also with the clock set back), and a level left and
// resumed with its seconds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Enums.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/Views.h"
#include "economy/LivesViewRefs.h"
#include "harness/GameHarness.h"
#include "harness/PhoneShapes.h"
#include "items/ItemRefs.h"
#include "items/ItemStates.h"
#include "levels/LevelsRefs.h"
#include "levels/LobbyRefs.h"
#include "levels/TimerViewRefs.h"
#include "levels/TutorialSystem.h"
#include "levels/TutorialViewRefs.h"
#include "platform/input/Camera.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ViewPanel.h"

namespace {

using GAME::Datas;
using GAME::EnumGameState;
using GAME::EnumItemState;
using GAME::EnumView;
using GAME::Refs;
using GAME::Views;
using GAME::test::BoxOnScreen;
using GAME::test::ForEachPhoneShape;
using GAME::test::GameHarness;
using GAME::test::ScreenRectOf;
using platform::Vec2;
using platform::Vec3;
using S = EnumGameState;
using V = EnumView;

constexpr int kTutorialItems = 4;       // content/settings/TutorialLevel.json
constexpr int kFirstLevelItems = 6;     // LevelsSettings entry 1: three pairs
constexpr int kFirstLevelSeconds = 24;  // 8 s per pair x 6 items x 0.5
constexpr int kMaxLives = 5;
constexpr int kRefillSeconds = 1800;

bool Has(S state) {
    return GAME::GameStatesSystem::Has(state);
}

Vec2 ScreenOf(const Vec3& world) {
    return Vec2(Refs::Camera->WorldToScreenPoint(world));
}

GAME::ItemRefs& Item(int id) {
    GAME::ItemRefs* item = GAME::ItemRefs::Find(id);
    EXPECT_NE(item, nullptr) << "item " << id;
    return *item;
}

bool HasState(int id, EnumItemState state) {
    const GAME::ItemTempData* data = GAME::FindItemData(id);
    return data && GAME::HasState(*data, state);
}

// A finger takes the item and lets it go over the hole.
void DragToHole(GameHarness& h, int id) {
    h.Drag(ScreenOf(Item(id).body->GetPosition()), ScreenOf(Refs::Levels->holeCenter->GetPosition()));
    h.Tick(1.0f);
}

GAME::TutorialSystem& Tutorial(GameHarness& h) {
    return *h.Engine().Find("Systems")->GetComponent<GAME::TutorialSystem>();
}

// A launch after the tutorial was won: the lobby is up and its opening animation has played.
void BootIntoTheLobby(GameHarness& h) {
    h.Boot();
    Datas::Local().completeLevelsCount = 1;
    h.Relaunch();
    h.Tick(0.5f);
}

TEST(LevelFlow, TheFirstLaunchTeachesWithTheTutorialLevelWhichCountsAsLevelOne) {
    GameHarness h;
    h.Boot();
    EXPECT_TRUE(Has(S::Tutorial));
    EXPECT_TRUE(Has(S::Running));
    for (V v : {V::Lobby, V::TopMenu, V::BottomMenu, V::Lives, V::Timer})
        EXPECT_FALSE(Views::IsActive(v)) << GAME::ToString(v);
    EXPECT_TRUE(Views::IsActive(V::Tutorial));
    ASSERT_EQ(Refs::Items.size(), static_cast<std::size_t>(kTutorialItems));
    EXPECT_EQ(Datas::Temp().maxItemsCountAtCurrentLevel, kTutorialItems)
        << "experience per item divides by it";

    // The hand waits, then appears over the first item and slides to the hole.
    platform::Image& hand = *Refs::TutorialView->handImage;
    EXPECT_EQ(hand.color.a, 0.0f);
    h.Tick(1.05f);
    EXPECT_GT(hand.color.a, 0.0f);
    EXPECT_LT(glm::distance(Vec2(hand.GetTransform().GetPosition()), ScreenOf(Item(0).body->GetPosition())),
              2.0f);
    EXPECT_LT(glm::distance(Vec2(Refs::TutorialView->holeCenter->GetPosition()),
                            ScreenOf(Refs::Levels->holeCenter->GetPosition())),
              1.0f)
        << "the overlay's hole point lies over the hole";

    // Through the overlay, the first item goes onto the hole; the next hint points at its partner.
    DragToHole(h, 0);
    ASSERT_TRUE(HasState(0, EnumItemState::AtHole));
    EXPECT_TRUE(Has(S::Tutorial));
    h.Tick(0.05f);  // the release started a cycle whose pause DragToHole waited out; the slide waits
    EXPECT_LT(glm::distance(Vec2(hand.GetTransform().GetPosition()), ScreenOf(Item(1).body->GetPosition())),
              2.0f);

    // The match ends the tutorial: state, overlay and hint go, for good.
    DragToHole(h, 1);
    EXPECT_FALSE(Has(S::Tutorial));
    EXPECT_FALSE(Views::IsActive(V::Tutorial));
    EXPECT_FALSE(Tutorial(h).HasTutorialCoroutine());
    DragToHole(h, 2);
    h.Tick(3.0f);
    EXPECT_EQ(hand.color.a, 0.0f) << "no hint after the tutorial";
    DragToHole(h, 3);
    h.Tick(2.0f);
    EXPECT_EQ(Datas::Local().completeLevelsCount, 1);
    EXPECT_TRUE(Views::IsActive(V::LevelComplete));
    EXPECT_EQ(Datas::Local().timerSeconds, 0) << "the tutorial level never had a timer";
}

TEST(LevelFlow, ALaterLaunchOpensTheLobbyAndItsPlayButtonStartsATimedLevel) {
    GameHarness h;
    BootIntoTheLobby(h);
    EXPECT_FALSE(Has(S::Tutorial));
    for (V v : {V::Lobby, V::TopMenu, V::BottomMenu, V::Lives})
        EXPECT_TRUE(Views::IsActive(v)) << GAME::ToString(v);
    EXPECT_FALSE(Views::IsActive(V::Timer));
    // The counters were set up before the lobby drew them.
    EXPECT_EQ(Refs::LivesView->livesLeftText->text, std::to_string(kMaxLives));
    EXPECT_EQ(Refs::LivesView->timeLeftText->text, "Full");

    ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
    EXPECT_TRUE(Has(S::Running));
    for (V v : {V::Lobby, V::TopMenu, V::BottomMenu, V::Lives})
        EXPECT_FALSE(Views::IsActive(v)) << GAME::ToString(v);
    EXPECT_TRUE(Views::IsActive(V::Timer));
    EXPECT_EQ(Refs::Items.size(), static_cast<std::size_t>(kFirstLevelItems));
    EXPECT_EQ(Datas::Local().timerSeconds, kFirstLevelSeconds);
    EXPECT_EQ(Refs::TimerView->timerText->text, "00:24");
    h.Tick(1.0f + 2.1f);
    EXPECT_EQ(Refs::TimerView->timerText->text, "00:22");
    EXPECT_EQ(Datas::Local().lives.livesCount, kMaxLives) << "starting a level costs nothing";
}

TEST(LevelFlow, DuringALevelOnlyTheTimerIsUpAndItStaysClearOfTheBoxOnEveryPhoneShape) {
    ForEachPhoneShape([](int height) {
        GameHarness h;
        BootIntoTheLobby(h);
        ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
        h.Tick(0.5f);
        for (V v : {V::Lobby, V::TopMenu, V::BottomMenu, V::Lives, V::Tutorial})
            EXPECT_FALSE(Views::IsActive(v)) << GAME::ToString(v);
        const platform::Rect timer = ScreenRectOf(*Refs::TimerView->view);
        EXPECT_GT(timer.min.y, BoxOnScreen().top) << "the timer covers none of the level area";
        EXPECT_LT(timer.max.y, static_cast<float>(height) - 60.0f) << "and keeps out of the status bar";
    });
}

TEST(LevelFlow, RunningOutOfTimeCostsALifeWhichTheClockGivesBackWhileTheGameIsClosed) {
    GameHarness h;
    BootIntoTheLobby(h);
    ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
    const int64_t failedAt = h.clock.NowTicks();
    h.Tick(1.0f + static_cast<float>(kFirstLevelSeconds) + 1.0f);
    EXPECT_FALSE(Has(S::Running));
    EXPECT_TRUE(Has(S::LevelFailed));
    EXPECT_EQ(Datas::Local().lives.livesCount, kMaxLives - 1);
    EXPECT_EQ(Datas::Local().lives.lastUseTicks, failedAt) << "the refill period starts at the failure";

    // Closed for a while with the device clock set back: nothing is taken, and the refill counts from
    // now rather than from a moment still to come.
    h.clock.Set(failedAt - 2 * platform::kTicksPerHour);
    h.Relaunch();
    EXPECT_EQ(Datas::Local().lives.livesCount, kMaxLives - 1);
    EXPECT_EQ(Datas::Local().lives.lastUseTicks, failedAt - 2 * platform::kTicksPerHour);
    EXPECT_EQ(Datas::Temp().lives.secondsLeft, kRefillSeconds);
    EXPECT_EQ(Refs::LivesView->timeLeftText->text, "30:00");

    // Closed for a refill period after the failure: the life is back at the first tick.
    h.clock.Set(failedAt + int64_t{kRefillSeconds} * platform::kTicksPerSecond);
    h.Relaunch();
    EXPECT_EQ(Datas::Local().lives.livesCount, kMaxLives);
    EXPECT_EQ(Refs::LivesView->timeLeftText->text, "Full");
}

TEST(LevelFlow, ALevelLeftMidwayResumesWithItsItemsAndSeconds) {
    GameHarness h;
    BootIntoTheLobby(h);
    ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
    h.Tick(1.0f + 5.1f);
    const int left = Datas::Local().timerSeconds;
    ASSERT_EQ(left, kFirstLevelSeconds - 5);
    h.Relaunch();  // the game is closed during the level and opened again
    EXPECT_TRUE(Views::IsActive(V::Lobby));
    EXPECT_EQ(Datas::Local().timerSeconds, left);
    h.Tick(0.5f);
    ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
    EXPECT_EQ(Refs::Items.size(), static_cast<std::size_t>(kFirstLevelItems));
    EXPECT_EQ(Datas::Local().timerSeconds, left) << "not a fresh time";
    h.Tick(1.0f + 1.1f);
    EXPECT_EQ(Datas::Local().timerSeconds, left - 1) << "after the start delay";
}

}  // namespace
