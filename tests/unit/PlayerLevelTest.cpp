// Player level: experience per match (and none from a level without items), the level-up, a failure
// that takes the level's experience and a continue that gives it back, a restart; and the lobby bar:
// no animation when nothing changed, one fill per level gained while away (with its chest icon), the
// growth to a level left half-done, and a second lobby showing while the bar still fills.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameUiFixture.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameSceneInitSystem.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "core/ViewsBaseSystem.h"
#include "economy/PlayerLevelSettings.h"
#include "economy/PlayerLevelSystem.h"
#include "economy/PlayerLevelViewRefs.h"
#include "economy/PlayerLevelViewSystem.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "scenes/Content.h"
#include "scenes/GameUiStars.h"
#include "scenes/Scenes.h"

namespace {

using GAME::Datas;
using GAME::EnumChest;
using GAME::EnumStuff;
using GAME::EnumView;
using GAME::Events;
using GAME::Views;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kDelay = 0.5f;
constexpr float kSpeed = 2.0f;  // a whole bar (0.1 to 0.9) in 0.4 s

// Counts from the moment it is built, so a test creates it after the set-up events it does not
// want in the totals. The subscriptions hold this, so the log has to stay where it was built while
// they live.
struct LevelLog {
    int increased = 0, barFilled = 0, refreshed = 0;
    std::vector<int> levelIcons;  // CollectStuff(Levels, n)
    platform::Subscriptions subs;
    LevelLog() {
        subs.On<&LevelLog::Increased>(Events::PlayerLevelIncreased, this);
        subs.On<&LevelLog::Filled>(Events::PlayerExperienceBarFilled, this);
        subs.On<&LevelLog::Collect>(Events::CollectStuff, this);
        subs.On<&LevelLog::Refresh>(Events::Views.Refresh, this);
    }
    void Increased() { ++increased; }
    void Filled() { ++barFilled; }
    void Collect(EnumStuff stuff, int n) {
        if (stuff == EnumStuff::Levels) levelIcons.push_back(n);
    }
    // The refresh event carries a view, and redraws of other views must not enter the count.
    void Refresh(EnumView v) { refreshed += v == EnumView::PlayerLevel ? 1 : 0; }
};

class PlayerLevelTest : public GAME::test::GameUiFixture {
protected:
    // Settings and view refs are in place before the first system is added, so a system finds them
    // set whenever it first reads them.
    void SetUp() override {
        settings.addExperienceDelay = kDelay;
        settings.experienceFillSpeed = kSpeed;
        // An experience of e out of 100 is drawn as 0.1 + 0.8 * e / 100: nothing is 0.1, 25 is
        // 0.3, 40 is 0.42 and a full bar is 0.9.
        settings.fillAmountRange = platform::Vec2(0.1f, 0.9f);
        GAME::Settings::PlayerLevel = &settings;
        GAME::Refs::PlayerLevelView = BuildUi({GAME::BuildStarsUi}).playerLevelViewRefs;
        ASSERT_NE(GAME::Refs::PlayerLevelView, nullptr);
        auto& systems = Systems();
        systems.AddComponent<GAME::ViewsBaseSystem>();
        systems.AddComponent<GAME::PlayerLevelSystem>();
        view = &systems.AddComponent<GAME::PlayerLevelViewSystem>();
    }
    // Writes the saved state first and raises GameStarted last, because the start draws the bar
    // and the number from that state. A second call within a test begins afresh with the new
    // values.
    void Start(int level, float experience) {
        Datas::Local().playerLevel.level = level;
        Datas::Local().playerLevel.experience = experience;
        Events::Levels.GameStarted.Raise();
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame; plain truncation could drop one when s * 60
        // lands just below a whole number. 0.1 s gives 6 ticks.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine.Tick(kFrame);
    }
    void Match(int times) {
        for (int i = 0; i < times; ++i) Events::Items.Matched.Raise();
    }
    // Back in the lobby (hidden first when it is up).
    void ShowLobby() {
        if (Views::IsActive(EnumView::Lobby)) Views::Hide(EnumView::Lobby);
        Views::Show(EnumView::Lobby);
    }
    // Replaces both lists by a lone Levels entry, which makes index 0 that chest. The gap between
    // the two numbers decides on icons: (2, 0) lacks two, (1, 1) lacks none.
    void SetLevelsChest(int real, int shown) {
        Datas::Local().chests = {GAME::ChestLocalData(EnumChest::Levels)};
        Datas::Local().chests[0].progress = real;
        Datas::Temp().chests = {GAME::ChestTempData(EnumChest::Levels)};
        Datas::Temp().chests[0].visualProgress = shown;
    }
    float experience() { return Datas::Local().playerLevel.experience; }
    float fill() { return GAME::Refs::PlayerLevelView->fillImage->fillAmount; }
    // The text is the level plus one: level 3 reads 4.
    std::string number() { return GAME::Refs::PlayerLevelView->levelText->text; }

    GAME::PlayerLevelSettings settings;
    GAME::PlayerLevelViewSystem* view = nullptr;
};

TEST_F(PlayerLevelTest, EachMatchAddsItsShareAndTheLevelsMatchesAddAHundred) {
    Start(0, 0.0f);
    Datas::Temp().maxItemsCountAtCurrentLevel = 12;
    Match(1);
    // A match is worth 200 / item count, so half as many matches as items add up to 100: with 12
    // items, 6 matches of 16.67.
    EXPECT_NEAR(experience(), 200.0f / 12.0f, 1e-4f);
    Match(5);
    EXPECT_NEAR(experience(), 100.0f, 1e-3f);
}

TEST_F(PlayerLevelTest, ALevelWithNoItemCountAddsNoExperience) {
    // Begins at 30 rather than 0, so both an addition and an unwanted reset would show.
    Start(0, 30.0f);
    // Dividing by this zero would make the experience infinite, and further matches could not
    // bring it back.
    Datas::Temp().maxItemsCountAtCurrentLevel = 0;
    Match(2);
    EXPECT_EQ(experience(), 30.0f);
    EXPECT_TRUE(std::isfinite(experience()));
    LevelLog log;
    Events::Levels.LevelCompleted.Raise();
    EXPECT_EQ(Datas::Local().playerLevel.level, 1) << "the level still rises";
    EXPECT_EQ(log.increased, 1);
}

TEST_F(PlayerLevelTest, CompletingALevelRaisesTheLevelByOneAndEmptiesTheExperience) {
    Start(4, 0.0f);
    Datas::Temp().maxItemsCountAtCurrentLevel = 4;
    // One match out of four items brings 50, so the completion has something to empty.
    Match(1);
    LevelLog log;
    Events::Levels.LevelCompleted.Raise();
    EXPECT_EQ(experience(), 0.0f);
    EXPECT_EQ(Datas::Temp().playerLevel.visualExperience, 0.0f);
    EXPECT_EQ(Datas::Local().playerLevel.level, 5);
    EXPECT_EQ(log.increased, 1);
}

TEST_F(PlayerLevelTest, AFailureTakesTheExperienceAndOnlyAContinueGivesItBack) {
    struct Case {
        const char* what;
        bool continued;
        float left;
    };
    // Both cases run on the same systems: Start puts the experience back to 0, and the second case
    // ends at 0 because no continue asks for the 40 that the failure took.
    for (const Case c : {Case{"failed and continued", true, 40.0f}, Case{"failed alone", false, 0.0f}}) {
        SCOPED_TRACE(c.what);
        Start(2, 0.0f);
        Datas::Temp().maxItemsCountAtCurrentLevel = 10;
        Match(2);  // 40
        ASSERT_NEAR(experience(), 40.0f, 1e-4f);
        Events::Levels.LevelFailed.Raise();
        EXPECT_EQ(experience(), 0.0f);
        if (c.continued) Events::Levels.ContinueLevel.Raise();
        EXPECT_NEAR(experience(), c.left, 1e-4f);
    }
}

TEST_F(PlayerLevelTest, ARestartStartsFromNothingAndEmptiesTheLobbyBar) {
    Start(1, 0.0f);
    // The lobby goes up once before any match, so the later showing replaces one that is already
    // up and has 40 new experience to animate.
    ShowLobby();
    Datas::Temp().maxItemsCountAtCurrentLevel = 10;
    Match(2);
    ShowLobby();
    // Growing from 0.1 to 0.42 takes 0.5 s of delay and 0.16 s of movement, well inside this
    // second.
    Seconds(1.0f);
    ASSERT_NEAR(fill(), 0.1f + 0.8f * 0.4f, 1e-3f);
    // No frame runs after this, so the bar has to drop to its empty mark within the event itself,
    // without an animation.
    Events::Levels.RestartLevel.Raise();
    EXPECT_EQ(experience(), 0.0f);
    EXPECT_EQ(Datas::Temp().playerLevel.visualExperience, 0.0f);
    EXPECT_FLOAT_EQ(fill(), 0.1f) << "LerpFillAmount(0)";
}

TEST_F(PlayerLevelTest, ShowingTheLobbyWithNothingChangedAnimatesNothingAndRaisesNothing) {
    Start(3, 25.0f);
    EXPECT_EQ(number(), "4");
    EXPECT_FLOAT_EQ(fill(), 0.1f + 0.8f * 0.25f) << "drawn at once at game start";
    // Built after Start, which keeps the drawing at game start out of the refresh count.
    LevelLog log;
    ShowLobby();
    // No tick has run since the lobby showed, so the routine must find that nothing changed before
    // its first wait.
    EXPECT_FALSE(view->IsBarAnimating()) << "the routine ended at once";
    Seconds(2.0f);
    EXPECT_FALSE(engine.Tweens().IsTweening(GAME::Refs::PlayerLevelView->fillImage));
    EXPECT_EQ(log.refreshed, 1) << "only the view's own redraw as it is drawn; the bar routine adds none";
    EXPECT_EQ(log.barFilled + log.increased, 0);
    EXPECT_TRUE(log.levelIcons.empty());
    EXPECT_FLOAT_EQ(fill(), 0.1f + 0.8f * 0.25f);
    EXPECT_TRUE(Views::IsActive(EnumView::PlayerLevel));
}

TEST_F(PlayerLevelTest, LevelsGainedAwayFillTheBarOnceEachWhenTheLobbyShows) {
    for (int gained : {1, 2, 3}) {
        SCOPED_TRACE(gained);
        // Has to put the shown level back too: the previous round left visualLevel at its own
        // count, and the number is expected to begin at 1 again.
        Start(0, 0.0f);
        for (int i = 0; i < gained; ++i)
            Events::Levels.LevelCompleted.Raise();  // next level, no lobby between
        // SetUp adds no ChestsSystem, so the progress these level-ups would earn is written by
        // hand, with none of it shown yet.
        SetLevelsChest(gained, 0);
        LevelLog log;
        ShowLobby();
        EXPECT_EQ(number(), "1") << "the bar starts from what it last showed";
        Seconds(kDelay - 0.1f);
        EXPECT_EQ(log.barFilled, 0) << "the bar waits before it moves";
        std::vector<std::string> numbers;
        // Three whole bars need 1.2 s of movement at kSpeed, so three seconds leave room for the
        // longest case.
        for (int f = 0; f < 60 * 3; ++f) {
            engine.Tick(kFrame);
            // Keeps a number when it differs from the last one kept, so a skipped or backward step
            // would spoil the sequence; two levels gained must give 1, 2, 3.
            if (numbers.empty() || numbers.back() != number()) numbers.push_back(number());
        }
        EXPECT_EQ(log.barFilled, gained);
        EXPECT_EQ(static_cast<int>(log.levelIcons.size()), gained) << "one icon to the levels chest per fill";
        std::vector<std::string> expected;
        for (int n = 1; n <= gained + 1; ++n) expected.push_back(std::to_string(n));
        EXPECT_EQ(numbers, expected) << "the number rises by one per fill";
        EXPECT_FLOAT_EQ(fill(), 0.1f) << "the bar ends empty with the new number";
        EXPECT_EQ(Datas::Temp().playerLevel.visualLevel, gained);
    }
}

TEST_F(PlayerLevelTest, NoChestIconWhenTheChestAlreadyShowsItsProgress) {
    Start(0, 0.0f);
    Events::Levels.LevelCompleted.Raise();
    // Real and shown progress agree at 1, so the fill has no icon to send although the level did
    // rise.
    SetLevelsChest(1, 1);
    LevelLog log;
    ShowLobby();
    Seconds(2.0f);
    EXPECT_EQ(log.barFilled, 1);
    EXPECT_TRUE(log.levelIcons.empty());
}

TEST_F(PlayerLevelTest, ALevelLeftHalfDoneGrowsTheBarToItsShare) {
    Start(2, 0.0f);
    Datas::Temp().maxItemsCountAtCurrentLevel = 10;
    Match(2);  // then left from the pause menu: the experience stays
    LevelLog log;
    ShowLobby();
    // With no level gained there is one partial move of 0.32, done about 0.66 s after the lobby
    // shows.
    Seconds(kDelay + 0.5f);
    EXPECT_NEAR(fill(), 0.1f + 0.8f * 0.4f, 1e-3f);
    EXPECT_EQ(log.barFilled, 0);
    EXPECT_NEAR(Datas::Temp().playerLevel.visualExperience, 40.0f, 1e-4f);
}

TEST_F(PlayerLevelTest, ASecondLobbyShowingWhileTheBarFillsNeitherFillsTwiceNorPassesTheLevel) {
    Start(0, 0.0f);
    Events::Levels.LevelCompleted.Raise();
    Events::Levels.LevelCompleted.Raise();
    SetLevelsChest(2, 0);
    LevelLog log;
    ShowLobby();
    // At 0.7 s the bar has moved for about 0.2 s of the 0.4 s a fill takes, so it stands near the
    // middle.
    Seconds(kDelay + 0.2f);  // the first fill is under way
    ASSERT_TRUE(view->IsBarAnimating());
    ShowLobby();  // the player went to a level and straight back
    // Shorter than kDelay, so the third showing comes while a routine begun by the second would
    // still be waiting.
    Seconds(0.1f);
    ShowLobby();
    // Long enough for a doubled routine to play itself out, which would show as a third fill or a
    // level past 2.
    Seconds(4.0f);
    EXPECT_EQ(log.barFilled, 2) << "one fill per level gained";
    EXPECT_EQ(log.levelIcons.size(), 2u);
    EXPECT_EQ(Datas::Temp().playerLevel.visualLevel, 2);
    EXPECT_EQ(number(), "3");
    EXPECT_FLOAT_EQ(fill(), 0.1f);
    EXPECT_FALSE(view->IsBarAnimating());
}

}  // namespace
