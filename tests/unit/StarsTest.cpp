// Stars and the multiplier: one star per match below the multiplier levels, the chain's 1 + 2 + 3,
// the drain (its speed, its pause after each match, game time stopped, the curve past its end), the
// single drop back to 1, when the level's count is cleared; and the two in-level widgets: stars that
// fly and raise the number only as they land, their removal on a new level, the level text, the
// multiplier widget's showing, label and dial.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/json/NlohmannJson.h"

#include "GameUiFixture.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameSceneInitSystem.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "core/ViewsBaseSystem.h"
#include "economy/StarsBaseLogicSystem.h"
#include "economy/StarsMultiplierSystem.h"
#include "economy/StarsMultiplierViewRefs.h"
#include "economy/StarsMultiplierViewSystem.h"
#include "economy/StarsSettings.h"
#include "economy/StarsViewRefs.h"
#include "economy/StarsViewSystem.h"
#include "platform/engine/Engine.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Content.h"
#include "scenes/GameUiStars.h"
#include "scenes/Scenes.h"

namespace {

using GAME::Datas;
using GAME::EnumView;
using GAME::Events;
using GAME::Views;
using Counts = std::vector<int>;

constexpr float kFrame = 1.0f / 60.0f;

// The dial's turn in degrees within (-180, 180].
float Turn(const platform::Transform& t) {
    // fmod keeps the sign of its first argument and leaves a value strictly between -360 and 360,
    // so a single correction either way is enough: 190 becomes -170, -190 becomes 170 and -180
    // becomes 180.
    float a = std::fmod(t.GetLocalEulerAngles().z, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

// Collects what the star events report from the moment it is constructed, so a test creates it
// before the matches it wants counted. The subscriptions are made with this object's address, so a
// log must stay where it was built and not be copied or moved.
struct StarsLog {
    Counts added;
    int increased = 0, dropped = 0;
    platform::Subscriptions subs;
    StarsLog() {
        subs.On<&StarsLog::Added>(Events::Stars.Added, this);
        subs.On<&StarsLog::Increased>(Events::Stars.MultiplierIncreased, this);
        subs.On<&StarsLog::Dropped>(Events::Stars.MultiplierDropped, this);
    }
    void Added(int n) { added.push_back(n); }
    void Increased() { ++increased; }
    void Dropped() { ++dropped; }
};

// Each test calls either LogicSystems or WithViews first, since SetUp prepares the settings but
// adds no system. WithViews adds the logic systems itself, so a test calling both would have them
// twice.
class StarsTest : public GAME::test::GameUiFixture {
protected:
    void SetUp() override {
        GAME::StarsMultiplierSettings& m = settings.starsMultiplier;
        m.progressMaxAngle = -170.0f;
        m.decreaseStoppedTime = 1.0f;
        // The speed goes from x at 1X to y at maxMultiplier, with t = (multiplier - 1) /
        // (maxMultiplier - 1) put through the ease. At 3X, t = 2 / 4 = 0.5 and the speed is 10 +
        // 40 x 0.5 = 30 units per second; at 2X it is 20. The waits in the drain tests depend on
        // these numbers.
        m.decreaseSpeedRange = platform::Vec2(10.0f, 50.0f);  // the worked example
        m.maxMultiplier = 5;
        m.decreaseSpeedEase = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        m.firstLevelWithStarsMultiplier = 4;
        GAME::AddStarsEffectSettings& e = settings.addStarsEffect;
        // Stars of one match leave 0.1 s apart and fly for 0.5 s, so a match worth three has them
        // landing about 0.5, 0.6 and 0.7 s after it.
        e.moveTime = 0.5f;
        e.delayBetweenStars = 0.1f;
        e.moveEase = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        e.startScale = 0.5f;
        e.iconMaxScale = 1.4f;
        e.iconBounceScaleTime = 0.2f;
        // The settings are reached through this global pointer to the fixture's own member, so a
        // test can change them after SetUp and the next DecreaseSpeed call sees the change.
        GAME::Settings::Stars = &settings;
    }
    void TearDown() override {
        // The time scale is static and outlives the test, and one test here sets it to 0. Without
        // this line game time would still be stopped when the next test starts.
        platform::Time::SetTimeScale(1.0f);
        GameUiFixture::TearDown();
    }
    void LogicSystems() {
        auto& systems = Systems();
        systems.AddComponent<GAME::StarsBaseLogicSystem>();
        systems.AddComponent<GAME::StarsMultiplierSystem>();
    }
    // The real widgets (content/ui), the view registry and both view systems, plus the logic.
    void WithViews() {
        GAME::GameSceneInitSystem& init = BuildUi({GAME::BuildStarsUi});
        // ASSERT_NE leaves just this helper, not the calling test, which would go on with
        // viewSystem still null.
        ASSERT_NE(init.starsViewRefs, nullptr);
        GAME::Refs::StarsView = init.starsViewRefs;
        GAME::Refs::StarsMultiplierView = init.starsMultiplierViewRefs;
        auto& systems = Systems();
        systems.AddComponent<GAME::ViewsBaseSystem>();
        systems.AddComponent<GAME::StarsBaseLogicSystem>();
        systems.AddComponent<GAME::StarsMultiplierSystem>();
        viewSystem = &systems.AddComponent<GAME::StarsViewSystem>();
        systems.AddComponent<GAME::StarsMultiplierViewSystem>();
    }
    void StartLevel(int completed) {
        // The level being played is completed + 1, so StartLevel(3) plays level 4. The number is
        // stored before the event so that handlers reading it see the new level.
        Datas::Local().completeLevelsCount = completed;
        Events::Levels.StartLevel.Raise();
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame instead of cutting off: a product such as 0.15 x
        // 60, which may come out a hair under 9 in float, still gives 9 frames.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine.Tick(kFrame);
    }
    GAME::StarsTempData& stars() { return Datas::Temp().stars; }
    int count() { return Datas::Local().starsCount; }

    GAME::StarsSettings settings;
    GAME::StarsViewSystem* viewSystem = nullptr;
};

TEST_F(StarsTest, BelowTheMultiplierLevelsEveryMatchAddsOneAndTheMultiplierStaysOut) {
    LogicSystems();
    for (int completed : {0, 1, 2}) {  // levels 1 to 3
        SCOPED_TRACE(completed);
        StarsLog log;
        StartLevel(completed);
        Datas::Local().starsCount = 0;
        for (int i = 0; i < 3; ++i) {
            Events::Items.Matched.Raise();
            Seconds(0.2f);
        }
        EXPECT_EQ(count(), 3);
        EXPECT_EQ(log.added, (Counts{1, 1, 1}));
        EXPECT_EQ(stars().starsMultiplier, 1);
        EXPECT_EQ(stars().starsMultiplierProgress, 0.0f);
        // Both counters can only grow, so a sum of 0 means neither event was raised.
        EXPECT_EQ(log.increased + log.dropped, 0);
    }
}

TEST_F(StarsTest, AChainOfThreeMatchesEarnsOnePlusTwoPlusThree) {
    LogicSystems();
    StarsLog log;
    StartLevel(3);  // level 4, the first multiplier level
    Events::Items.Matched.Raise();
    EXPECT_EQ(stars().starsMultiplierProgress, 100.0f);
    EXPECT_EQ(stars().starsMultiplier, 2);
    EXPECT_EQ(count(), 1) << "the first match of a chain earns the multiplier as it stood: 1";
    Seconds(0.5f);
    Events::Items.Matched.Raise();
    Seconds(0.5f);
    Events::Items.Matched.Raise();
    EXPECT_EQ(stars().starsMultiplier, 4);
    EXPECT_EQ(log.added, (Counts{1, 2, 3}));
    EXPECT_EQ(count(), 6);
    EXPECT_EQ(log.increased, 3);
}

TEST_F(StarsTest, TheDrainRunsOutOnceDroppingTheMultiplierToOneAndNeverBelow) {
    LogicSystems();
    StarsLog log;
    StartLevel(3);
    Events::Items.Matched.Raise();
    Events::Items.Matched.Raise();  // multiplier 3: 30 units per second after the 1 s pause
    // The bar is empty after 1 + 100 / 30, about 4.3 s. The remaining 5.7 s are hundreds of frames
    // at 0, which is where a drop repeated per frame would show up.
    Seconds(10.0f);
    EXPECT_EQ(stars().starsMultiplierProgress, 0.0f);
    EXPECT_EQ(stars().starsMultiplier, 1);
    EXPECT_EQ(log.dropped, 1) << "one drop, not one per frame at 0";
    Events::Items.Matched.Raise();
    EXPECT_EQ(log.added.back(), 1) << "a new chain starts from 1";
}

TEST_F(StarsTest, TheWorkedExampleDrainsAtThirtyUnitsPerSecondAtThreeX) {
    LogicSystems();
    EXPECT_FLOAT_EQ(GAME::StarsMultiplierSystem::DecreaseSpeed(1), 10.0f);
    EXPECT_FLOAT_EQ(GAME::StarsMultiplierSystem::DecreaseSpeed(3), 30.0f);
    EXPECT_FLOAT_EQ(GAME::StarsMultiplierSystem::DecreaseSpeed(5), 50.0f);
    StarsLog log;
    StartLevel(3);
    // Both matches come in the same instant, so the multiplier is 3 and the two pauses end
    // together; a gap between them would shift the times below.
    Events::Items.Matched.Raise();
    Events::Items.Matched.Raise();
    Seconds(1.0f);  // the pause
    EXPECT_EQ(stars().starsMultiplierProgress, 100.0f) << "no drain during the pause after a match";
    Seconds(3.2f);
    EXPECT_EQ(stars().starsMultiplier, 3) << "100 units at 30 per second last about 3.3 s";
    // 30 x 3.2 is 96, leaving about 4 units. One frame drains 0.5, so the tolerance of 1 allows
    // for the pause ending a frame or two off.
    EXPECT_NEAR(stars().starsMultiplierProgress, 100.0f - 30.0f * 3.2f, 1.0f);
    Seconds(0.3f);
    EXPECT_EQ(stars().starsMultiplier, 1);
    EXPECT_EQ(log.dropped, 1);
}

TEST_F(StarsTest, AMultiplierAboveTheMaximumEvaluatesTheCurvePastItsEnd) {
    LogicSystems();
    // A curve authored to t = 2: at 9X (t = 2) it gives k = 2, speed 10 + 40 x 2.
    settings.starsMultiplier.decreaseSpeedEase = platform::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 2.0f);
    // t = (9 - 1) / (5 - 1) = 2 must reach the curve unclamped. Held to 1, the speed would be 10 +
    // 40 x 1 = 50 here.
    EXPECT_FLOAT_EQ(GAME::StarsMultiplierSystem::DecreaseSpeed(9), 90.0f);
    // The shipped content's curve ends at t = 1 and holds there: the speed stays at y above the maximum.
    const GAME::Content shipped = [] {
        GAME::Content c;
        std::string error;
        // This has to be EXPECT_TRUE: ASSERT_TRUE returns without a value, which does not compile
        // in a lambda that returns Content.
        EXPECT_TRUE(GAME::LoadContent(GAME::DefaultContentDirectory(), c, error)) << error;
        return c;
    }();
    settings.starsMultiplier = shipped.stars.starsMultiplier;
    const int max = settings.starsMultiplier.maxMultiplier;
    EXPECT_FLOAT_EQ(GAME::StarsMultiplierSystem::DecreaseSpeed(max + 4),
                    settings.starsMultiplier.decreaseSpeedRange.y);
}

TEST_F(StarsTest, NothingDrainsWhileGameTimeIsStopped) {
    LogicSystems();
    StartLevel(3);
    Events::Items.Matched.Raise();
    Seconds(1.5f);
    const float before = stars().starsMultiplierProgress;
    // Makes sure the drain was already running: 0.5 s at 20 units per second should have left
    // about 90. At 100 the comparison after the stop could pass just because of the match's pause.
    ASSERT_LT(before, 100.0f);
    platform::Time::SetTimeScale(0.0f);  // a pop-up stops the level
    Seconds(10.0f);
    EXPECT_EQ(stars().starsMultiplierProgress, before);
    EXPECT_EQ(stars().starsMultiplier, 2);
}

TEST_F(StarsTest, AnEarlierMatchsPauseEndsThePauseOfALaterOne) {
    LogicSystems();
    StartLevel(3);
    Events::Items.Matched.Raise();
    Seconds(0.6f);
    Events::Items.Matched.Raise();  // its pause would last until 1.6 s
    Seconds(0.5f);                  // 1.1 s: the first pause has ended and cleared the flag
    EXPECT_FALSE(stars().multiplierProgressDecreaseStopped);
    // By 1.1 s the bar has drained for 0.1 s at 30 units per second, so it stands near 97. Merged
    // pauses would have kept it at 100 until 1.6 s.
    EXPECT_LT(stars().starsMultiplierProgress, 100.0f) << "the pauses are not merged";
}

TEST_F(StarsTest, TheLevelsStarsAreClearedWhenItEndsButNotWhenItIsLeft) {
    LogicSystems();
    struct Case {
        const char* what;
        platform::Event<>* event;
        int left;
    };
    const Case cases[] = {{"completed", &Events::Levels.LevelCompleted, 0},
                          {"restarted", &Events::Levels.RestartLevel, 0},
                          {"failed", &Events::Levels.LevelFailed, 0},
                          {"left from the pause menu", &Events::Levels.QuitLevel, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Datas::Local().starsCount = 7;
        c.event->Raise();
        EXPECT_EQ(count(), c.left);
    }
}

TEST_F(StarsTest, ANewLevelResetsTheMultiplierAndAContinueKeepsIt) {
    LogicSystems();
    StartLevel(3);
    Events::Items.Matched.Raise();
    Events::Items.Matched.Raise();
    // No tick runs between the matches and these checks, so the bar is still exactly 100 and can
    // be compared for equality.
    Events::Levels.ContinueLevel.Raise();
    EXPECT_EQ(stars().starsMultiplier, 3);
    EXPECT_EQ(stars().starsMultiplierProgress, 100.0f);
    Events::Levels.StartLevel.Raise();
    EXPECT_EQ(stars().starsMultiplier, 1);
    EXPECT_EQ(stars().starsMultiplierProgress, 0.0f);
}

// --- the widgets

TEST_F(StarsTest, AMatchWorthThreeStarsLaunchesThreeAndTheNumberRisesAsEachLands) {
    WithViews();
    StartLevel(3);
    Datas::Temp().gameStates = {GAME::EnumGameState::Running};
    Events::Items.Matched.Raise();
    Seconds(0.5f);
    Events::Items.Matched.Raise();
    Seconds(1.0f);
    ASSERT_EQ(stars().starsVisibleCount, 3);  // 1 + 2 landed
    Events::Items.Matched.Raise();            // worth 3
    EXPECT_EQ(count(), 6) << "the real count changes at once";
    EXPECT_EQ(viewSystem->StarsInFlight(), 1u) << "the first star leaves at once";
    platform::Transform& icon = *GAME::Refs::StarsView->icon;
    std::vector<int> shownAtLanding;
    int bounces = 0;
    bool up = false;
    int last = stars().starsVisibleCount;
    // 120 frames are 2 s: the last star lands after about 0.7 s, and the rest lets the 0.2 s
    // bounce finish before the icon's scale is checked.
    for (int f = 0; f < 120; ++f) {
        engine.Tick(kFrame);
        if (stars().starsVisibleCount != last) {
            EXPECT_EQ(stars().starsVisibleCount, last + 1) << "one star at a time";
            last = stars().starsVisibleCount;
            shownAtLanding.push_back(last);
        }
        const bool nowUp = icon.localScale.x > 1.05f;
        if (nowUp && !up) ++bounces;
        up = nowUp;
    }
    EXPECT_EQ(shownAtLanding, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(GAME::Refs::StarsView->starsText->text, "6");
    // Just a lower bound: a bounce takes 0.2 s and the landings are 0.1 s apart, so the icon may
    // not get back under 1.05 between them.
    EXPECT_GE(bounces, 1) << "the icon bounces as stars land";
    EXPECT_EQ(viewSystem->StarsInFlight(), 0u);
    EXPECT_NEAR(icon.localScale.x, 1.0f, 1e-4f) << "every bounce ends at rest";
}

TEST_F(StarsTest, StartingALevelRemovesTheStarsInFlightAndShowsTheRealCount) {
    WithViews();
    StartLevel(3);
    Events::Items.Matched.Raise();
    Events::Items.Matched.Raise();  // 1 + 2 stars on their way
    Seconds(0.15f);
    ASSERT_GT(viewSystem->StarsInFlight(), 0u);
    Events::Levels.LevelCompleted.Raise();  // the count is cleared; the stars go on flying
    EXPECT_GT(viewSystem->StarsInFlight(), 0u);
    Events::Levels.StartLevel.Raise();
    EXPECT_EQ(viewSystem->StarsInFlight(), 0u);
    EXPECT_EQ(stars().starsVisibleCount, 0);
    // Longer than the last launch delay plus the flight, so a star that was still moving, or still
    // due to leave, would have raised the number by now.
    Seconds(2.0f);
    EXPECT_EQ(stars().starsVisibleCount, 0) << "removed stars never land";
}

// A level starts with stars made and hidden; a landed star waits hidden and flies again, so a match's
// flight creates no objects; a removed star is put away the same way.
TEST_F(StarsTest, StarsAreMadeAtTheStartPutAwayAfterLandingAndFlyAgain) {
    using GAME::StarsViewSystem;
    WithViews();
    platform::Transform& parent = GAME::Refs::StarsView->starsParent->GetTransform();
    const std::size_t before = parent.Children().size();
    StartLevel(3);
    const std::size_t ready = StarsViewSystem::kReadyStars;
    ASSERT_EQ(viewSystem->StarsPutAway(), ready);
    ASSERT_EQ(parent.Children().size(), before + ready);
    for (std::size_t i = before; i < parent.Children().size(); ++i)
        EXPECT_FALSE(parent.Children()[i]->GetObject().IsActiveSelf()) << "hidden until they fly";

    Events::Items.Matched.Raise();  // one star, one of those made
    EXPECT_EQ(viewSystem->StarsInFlight(), 1u);
    EXPECT_EQ(viewSystem->StarsPutAway(), ready - 1);
    Seconds(2.0f);
    ASSERT_EQ(stars().starsVisibleCount, 1);
    EXPECT_EQ(viewSystem->StarsPutAway(), ready) << "the landed star waits again";

    // The 2 s wait does not end the chain: 1 s of pause and 1 s at 20 units per second leave about
    // 80 units, so this match is still worth two.
    Events::Items.Matched.Raise();  // two
    Events::Items.Matched.Raise();  // three: five in all, one more than are ready
    Seconds(3.0f);
    EXPECT_EQ(stars().starsVisibleCount, 6) << "all land";
    EXPECT_EQ(parent.Children().size(), before + ready + 1) << "only the fifth was made";
    EXPECT_EQ(viewSystem->StarsPutAway(), ready + 1);

    // At 4X the bar drains 40 units per second, so the 3 s wait above leaves about 20. A wait of
    // more than 3.5 s there would end the chain and make this match worth one star.
    Events::Items.Matched.Raise();  // four stars, removed in flight by the next level
    Seconds(0.15f);
    ASSERT_GT(viewSystem->StarsInFlight(), 0u);
    Events::Levels.StartLevel.Raise();
    EXPECT_EQ(viewSystem->StarsInFlight(), 0u);
    EXPECT_EQ(viewSystem->StarsPutAway(), ready + 1);
    EXPECT_EQ(parent.Children().size(), before + ready + 1) << "no star was made for those flights";
    for (std::size_t i = before; i < parent.Children().size(); ++i)
        EXPECT_FALSE(parent.Children()[i]->GetObject().IsActiveSelf());
}

TEST_F(StarsTest, WithoutAPathTheStarsLandAtOnce) {
    WithViews();
    // An empty path leaves nothing to fly along. The number must rise within the Raise call
    // itself, which is why no tick runs before the checks.
    GAME::Refs::StarsView->starsPath.clear();
    StartLevel(1);
    Events::Items.Matched.Raise();
    EXPECT_EQ(stars().starsVisibleCount, 1);
    EXPECT_EQ(viewSystem->StarsInFlight(), 0u);
}

TEST_F(StarsTest, TheLevelTextCountsTheLevelBeingPlayedAndKeepsItAfterTheWin) {
    WithViews();
    Datas::Temp().gameStates = {GAME::EnumGameState::Running};
    StartLevel(4);
    EXPECT_TRUE(Views::IsActive(EnumView::Stars)) << "shown while the lobby is not";
    EXPECT_EQ(GAME::Refs::StarsView->levelText->text, "Level 5");
    // After the win the completed count already includes this level, so completed + 1 would read
    // "Level 6". In the LevelComplete state the text has to stay at the level just played.
    Datas::Local().completeLevelsCount = 5;
    Datas::Temp().gameStates = {GAME::EnumGameState::LevelComplete};
    Views::Refresh(EnumView::Stars);
    EXPECT_EQ(GAME::Refs::StarsView->levelText->text, "Level 5");
    Views::Show(EnumView::Lobby);
    EXPECT_FALSE(Views::IsActive(EnumView::Stars)) << "hidden with the lobby";
}

TEST_F(StarsTest, AContinueRedrawsTheCounterWithTheStarsShownBeforeTheFailure) {
    WithViews();
    StartLevel(1);
    Events::Items.Matched.Raise();
    Seconds(1.0f);
    Events::Levels.LevelFailed.Raise();
    Events::Levels.ContinueLevel.Raise();
    EXPECT_EQ(count(), 0) << "the failure took the stars";
    EXPECT_EQ(stars().starsVisibleCount, 1) << "the number on screen is left as it was";
    EXPECT_EQ(GAME::Refs::StarsView->starsText->text, "1");
}

TEST_F(StarsTest, TheMultiplierWidgetComesFromItsFirstLevelOnAndReads1XBetweenChains) {
    WithViews();
    for (int completed : {0, 2}) {
        StartLevel(completed);
        Events::Levels.LevelGenerated.Raise();
        EXPECT_FALSE(Views::IsActive(EnumView::StarsMultiplierProgress)) << completed;
    }
    StartLevel(3);
    Events::Levels.LevelGenerated.Raise();
    EXPECT_TRUE(Views::IsActive(EnumView::StarsMultiplierProgress));
    engine.Tick(kFrame);
    EXPECT_EQ(GAME::Refs::StarsMultiplierView->multiplierText->text, "1X");
    Events::Items.Matched.Raise();
    Events::Items.Matched.Raise();
    engine.Tick(kFrame);
    EXPECT_EQ(GAME::Refs::StarsMultiplierView->multiplierText->text, "3X");
}

TEST_F(StarsTest, TheDialSwingsBackDuringThePauseAndThenTurnsWithTheDrain) {
    WithViews();
    StartLevel(3);
    Events::Levels.LevelGenerated.Raise();
    platform::Transform& dial = *GAME::Refs::StarsMultiplierView->imageToRotate;
    engine.Tick(kFrame);
    EXPECT_NEAR(Turn(dial), -170.0f, 0.1f) << "empty progress: the full turn";
    Events::Items.Matched.Raise();
    Seconds(0.5f);
    const float halfway = Turn(dial);
    EXPECT_GT(halfway, -170.0f);
    // Going the other way from -170, the dial would pass -180 and Turn would report a positive
    // angle, so the upper bound of 0 is what proves the direction.
    EXPECT_LT(halfway, 0.0f) << "on its way back, the same way round";
    Seconds(0.45f);  // the end of the pause
    EXPECT_NEAR(Turn(dial), 0.0f, 1.0f);
    Seconds(1.0f);
    const float progress = stars().starsMultiplierProgress;
    // The angle is proportional to the progress lost: after about 0.95 s at 20 units per second
    // some 81 units are left, and the dial stands at -170 x 0.19, about -32 degrees.
    EXPECT_NEAR(Turn(dial), -170.0f * (1.0f - progress / 100.0f), 0.2f);
}

TEST(StarsLayout, ACounterReachingTheTimerPillStopsTheLoadNamingTheField) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("pairdrop-stars-layout-" + std::to_string(::getpid()));
    fs::create_directories(dir / "ui");
    fs::copy_file(GAME::DefaultContentDirectory() / "ui" / "Layout.json", dir / "ui" / "Layout.json",
                  fs::copy_options::overwrite_existing);
    std::ifstream in(GAME::DefaultContentDirectory() / "ui" / "Stars.json");
    nlohmann::json json = nlohmann::json::parse(in);
    GAME::StarsLayout layout;
    std::string error;
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is loaded. The unchanged copy has to load first, or the failure below
        // could have another cause.
        std::ofstream(dir / "ui" / "Stars.json") << json.dump();
        EXPECT_TRUE(GAME::LoadStarsLayout(dir, layout, error)) << error;
    }
    json["counter"]["size"] = {420.0, 120.0};  // 36 + 420 passes the pill's left edge at 390
    std::ofstream(dir / "ui" / "Stars.json") << json.dump();
    EXPECT_FALSE(GAME::LoadStarsLayout(dir, layout, error));
    EXPECT_NE(error.find("content/ui/Stars.json: counter.size"), std::string::npos) << error;
    fs::remove_all(dir);
}

}  // namespace
