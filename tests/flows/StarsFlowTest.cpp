// Stars and the player level on the real scenes, played through the pointer: a won level's stars are
// credited (the stars chest takes them on CompleteLevel) and cleared, the counter catching up as they
// land; a failed level loses its experience and a continued one keeps it; two levels won without the
// lobby fill the bar twice when it shows; and the widgets fit every phone shape from 9:16 to 9:21.

#include <gtest/gtest.h>

#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/Views.h"
#include "economy/GetMoreBtnRefs.h"
#include "economy/LivesViewRefs.h"
#include "economy/PlayerLevelViewRefs.h"
#include "economy/StarsMultiplierViewRefs.h"
#include "economy/StarsViewRefs.h"
#include "economy/StarsViewSystem.h"
#include "harness/GameHarness.h"
#include "harness/PhoneShapes.h"
#include "items/ItemRefs.h"
#include "items/ItemStates.h"
#include "levels/LevelCompleteViewRefs.h"
#include "levels/LevelFailedViewRefs.h"
#include "levels/LevelsRefs.h"
#include "levels/LobbyRefs.h"
#include "levels/TimeIsUpViewRefs.h"
#include "levels/TimerViewRefs.h"
#include "levels/TopMenuViewRefs.h"
#include "platform/input/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ViewPanel.h"

namespace {

using GAME::Datas;
using GAME::EnumView;
using GAME::Events;
using GAME::ItemTempData;
using GAME::Refs;
using GAME::Views;
using GAME::test::BoxOnScreen;
using GAME::test::ForEachPhoneShape;
using GAME::test::GameHarness;
using GAME::test::Overlap;
using GAME::test::ScreenRectOf;
using S = GAME::EnumItemState;

struct Recorder {
    int matched = 0, completed = 0, failed = 0, barFilled = 0;
    int starsAdded = 0;
    int starsAtCompleteLevel = -1;
    platform::Subscriptions subs;
    Recorder() {
        subs.On<&Recorder::OnMatched>(Events::Items.Matched, this);
        subs.On<&Recorder::OnComplete>(Events::Levels.CompleteLevel, this);
        subs.On<&Recorder::OnCompleted>(Events::Levels.LevelCompleted, this);
        subs.On<&Recorder::OnFailed>(Events::Levels.LevelFailed, this);
        subs.On<&Recorder::OnAdded>(Events::Stars.Added, this);
        subs.On<&Recorder::OnFilled>(Events::PlayerExperienceBarFilled, this);
    }
    void OnMatched() { ++matched; }
    void OnComplete() { starsAtCompleteLevel = Datas::Local().starsCount; }
    void OnCompleted() { ++completed; }
    void OnFailed() { ++failed; }
    void OnAdded(int n) { starsAdded += n; }
    void OnFilled() { ++barFilled; }
};

// One run of the game with its recorder.
class Session {
public:
    // A player past the tutorial, `completed` levels won: the game starts in the lobby.
    void Boot(int completed, int coins = 0) {
        GAME::LocalData saved = h.SavedPlayer(completed);
        saved.coins = coins;
        h.BootWith(saved);
        h.Tick(0.5f);
        ASSERT_TRUE(Views::IsActive(EnumView::Lobby));
    }
    void Play() {
        ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
        h.Tick(1.5f);  // the items fall and settle
    }
    // Drags pairs onto the hole until `pairs` more are matched or the box is empty.
    void PlayPairs(int pairs, float settle = 0.8f) {
        const int target = rec.matched + pairs;
        int misses = 0;
        for (int turn = 0; turn < 80 && rec.matched < target && GameHarness::UnmatchedItems() > 0; ++turn) {
            const int id = GameHarness::NextItemToDrag(misses);
            if (id < 0) {
                h.Tick(0.3f);
                continue;
            }
            if (!h.Drag(id, Refs::Levels->holeCenter->GetPosition(), 0.3f)) {
                ++misses;
                continue;
            }
            h.Tick(0.4f);
        }
        h.Tick(settle);
    }
    float experience() const { return Datas::Local().playerLevel.experience; }

    Recorder rec;
    GameHarness h;
};

float Experience() {
    return Datas::Local().playerLevel.experience;
}

TEST(StarsFlow, AWonLevelsStarsAreCreditedThenClearedAndTheCounterCatchesUpAsTheyLand) {
    for (int completed : {1, 3}) {  // level 2: one star a match; level 4: the multiplier works
        SCOPED_TRACE(completed);
        Session s;
        Recorder& rec = s.rec;
        GameHarness& h = s.h;
        s.Boot(completed);
        s.Play();
        EXPECT_TRUE(Views::IsActive(EnumView::Stars));
        EXPECT_EQ(Views::IsActive(EnumView::StarsMultiplierProgress), completed >= 3);
        s.PlayPairs(100);
        h.Tick(1.0f);
        ASSERT_EQ(rec.completed, 1);
        EXPECT_EQ(rec.starsAtCompleteLevel, rec.starsAdded)
            << "the chest's share is every star credited in the level";
        if (completed == 1) {
            EXPECT_EQ(rec.starsAdded, rec.matched);
        } else {
            EXPECT_GT(rec.starsAdded, rec.matched) << "chained matches earn more than one";
        }
        EXPECT_EQ(Datas::Local().starsCount, 0) << "cleared once the level was won";
        h.Tick(2.0f);
        EXPECT_EQ(Datas::Temp().stars.starsVisibleCount, rec.starsAdded) << "every flying star landed";
        EXPECT_EQ(Refs::StarsView->starsText->text, std::to_string(rec.starsAdded));
    }
}

TEST(StarsFlow, ClosingTheGameWhileStarsFlyLeavesNothingBehind) {
    Session s;
    s.Boot(3);
    s.Play();
    s.PlayPairs(2, 0.0f);  // 1 + 2 stars
    const auto& view = *s.h.Engine().Find("Systems")->GetComponent<GAME::StarsViewSystem>();
    for (int f = 0; f < 120 && view.StarsInFlight() == 0; ++f) s.h.Frames(1);
    ASSERT_GT(view.StarsInFlight(), 0u);
    s.h.Relaunch();
    EXPECT_EQ(Datas::Local().starsCount, 3) << "a level left unfinished keeps its stars";
    EXPECT_EQ(Datas::Temp().stars.starsVisibleCount, 0);
    s.h.Tick(2.0f);
    EXPECT_TRUE(Views::IsActive(EnumView::Lobby));
}

TEST(StarsFlow, AFailedLevelLosesItsExperienceAndAContinuedOneKeepsIt) {
    for (bool buyTime : {true, false}) {
        SCOPED_TRACE(buyTime ? "continued" : "not continued");
        Session s;
        GameHarness& h = s.h;
        s.Boot(1, 1000);
        Datas::Temp().coinsVisible = 1000;
        s.Play();
        s.PlayPairs(1);
        const float earned = Experience();
        ASSERT_GT(earned, 0.0f);
        h.Tick(static_cast<float>(Datas::Local().timerSeconds) + 1.5f);
        ASSERT_EQ(s.rec.failed, 1);
        ASSERT_TRUE(Views::IsActive(EnumView::TimeIsUp));
        EXPECT_EQ(Experience(), 0.0f);
        if (buyTime) {
            ASSERT_TRUE(h.Click(*Refs::TimeIsUpView->getMoreBtnByPurchase->btn));
            EXPECT_EQ(Experience(), earned) << "the continue gives the level's experience back";
            EXPECT_EQ(Datas::Local().starsCount, 0) << "while the stars before the failure stay lost";
        } else {
            ASSERT_TRUE(h.Click(*Refs::TimeIsUpView->closeBtn));
            h.Tick(1.0f);
            EXPECT_EQ(Experience(), 0.0f);
        }
    }
}

// Fault: the hole went on taking items after the level was lost: a pair that met there in the lobby
// earned stars (which the next chest counted) and experience.
TEST(StarsFlow, APairMeetingOnTheHoleAfterTheLevelWasLostEarnsNothing) {
    Session s;
    GameHarness& h = s.h;
    s.Boot(1);
    s.Play();
    const int first = GameHarness::NextItemToDrag();
    ASSERT_TRUE(h.Drag(first, Refs::Levels->holeCenter->GetPosition(), 0.3f));
    h.Tick(0.5f);
    ASSERT_NE(GAME::FindItemAtLeftPlace(), nullptr);
    const int partner = GameHarness::NextItemToDrag();
    ASSERT_GE(partner, 0);
    h.Tick(static_cast<float>(Datas::Local().timerSeconds) + 1.5f);
    ASSERT_EQ(s.rec.failed, 1);
    if (Views::IsActive(EnumView::TimeIsUp)) {
        ASSERT_TRUE(h.Click(*Refs::TimeIsUpView->closeBtn));
    }
    h.Tick(1.0f);
    ASSERT_TRUE(Views::IsActive(EnumView::LevelFailed));
    ASSERT_TRUE(h.Click(*Refs::LevelFailedView->lobbyBtn));
    h.Tick(1.0f);
    ASSERT_TRUE(Views::IsActive(EnumView::Lobby));
    const int stars = Datas::Local().starsCount;
    const float experience = Experience();
    const int added = s.rec.starsAdded;
    // The partner comes to lie over the hole, as a push or an item let go as the time ran out leaves it.
    GAME::ItemRefs::Find(partner)->GetObject().transform.SetPosition(Refs::Levels->holeCenter->GetPosition() +
                                                                     platform::Vec3(0.0f, 0.6f, 0.0f));
    h.Tick(3.0f);
    EXPECT_EQ(s.rec.starsAdded, added);
    EXPECT_EQ(Datas::Local().starsCount, stars);
    EXPECT_EQ(Experience(), experience);
}

TEST(StarsFlow, TwoLevelsWonWithoutTheLobbyFillTheBarTwiceWhenItShows) {
    Session s;
    GameHarness& h = s.h;
    Recorder& rec = s.rec;
    s.Boot(1);
    const int level = Datas::Local().playerLevel.level;
    s.Play();
    s.PlayPairs(100);
    h.Tick(1.0f);
    ASSERT_EQ(rec.completed, 1);
    ASSERT_TRUE(h.Click(*Refs::LevelCompleteView->nextLevelBtn));
    h.Tick(1.5f);
    s.PlayPairs(100);
    h.Tick(1.0f);
    ASSERT_EQ(rec.completed, 2);
    EXPECT_EQ(Datas::Local().playerLevel.level, level + 2);
    EXPECT_EQ(rec.barFilled, 0) << "the bar waits for the lobby";
    ASSERT_TRUE(h.Click(*Refs::LevelCompleteView->lobbyBtn));
    EXPECT_EQ(Refs::PlayerLevelView->levelText->text, std::to_string(level + 1));
    h.Tick(5.0f);
    EXPECT_EQ(rec.barFilled, 2);
    EXPECT_EQ(Refs::PlayerLevelView->levelText->text, std::to_string(level + 3));
    EXPECT_EQ(Datas::Temp().playerLevel.visualLevel, level + 2);
}

TEST(StarsFlow, TheWidgetsFitEveryPhoneShapeWithoutCoveringEachOtherOrTheLevel) {
    ForEachPhoneShape([](int height) {
        {
            GameHarness shape;
            shape.BootWith(shape.SavedPlayer(3));
            shape.Tick(1.0f);
            const float h = static_cast<float>(height);
            // The lobby: the level badge and bar under the top menu, above the chests' band and the play
            // button.
            const platform::Rect bar = ScreenRectOf(*Refs::PlayerLevelView);
            EXPECT_FALSE(Overlap(bar, ScreenRectOf(*Refs::LivesView)));
            EXPECT_FALSE(Overlap(bar, ScreenRectOf(*Refs::TopMenuView->openSettingsBtn)));
            EXPECT_FALSE(Overlap(bar, ScreenRectOf(*Refs::Lobby->startLevelBtn)));
            EXPECT_GE(bar.min.y, h * 0.5f + 500.0f) << "above the chests, which start 500 px over the centre";
            EXPECT_GE(bar.min.x, 0.0f);
            EXPECT_LE(bar.max.x, 1080.0f);
            // A level: the counter and the dial in the top band, clear of the timer and of the box.
            ASSERT_TRUE(shape.Click(*Refs::Lobby->startLevelBtn));
            shape.Tick(1.0f);
            ASSERT_TRUE(Views::IsActive(EnumView::StarsMultiplierProgress));
            const platform::Rect counter = ScreenRectOf(*Refs::StarsView->view);
            const platform::Rect dial = ScreenRectOf(*Refs::StarsMultiplierView->view);
            const platform::Rect timer = ScreenRectOf(*Refs::TimerView->view);
            EXPECT_FALSE(Overlap(counter, timer));
            EXPECT_FALSE(Overlap(dial, timer));
            EXPECT_LT(counter.max.y, h - 100.0f) << "out of the status bar";
            EXPECT_GE(counter.min.x, 0.0f);
            EXPECT_GT(dial.min.y, BoxOnScreen().top) << "the level area stays free";
        }
    });
}

}  // namespace
