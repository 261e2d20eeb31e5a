// Coins and hints on the real scenes: the console's "coins" command changes the balance and its
// counter, and on a real level the hint button makes a pair match, cools down, and the level can still
// be won by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/Views.h"
#include "economy/CoinsAtLevelViewRefs.h"
#include "economy/CoinsViewRefs.h"
#include "economy/HintsAtLevelViewRefs.h"
#include "economy/LivesViewRefs.h"
#include "harness/GameHarness.h"
#include "harness/PhoneShapes.h"
#include "items/ItemRefs.h"
#include "items/ItemStates.h"
#include "levels/LevelsRefs.h"
#include "levels/LobbyRefs.h"
#include "levels/TimeIsUpViewRefs.h"
#include "levels/TimerViewRefs.h"
#include "levels/TopMenuViewRefs.h"
#include "platform/input/Camera.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ViewPanel.h"

namespace {

using GAME::Datas;
using GAME::EnumItemState;
using GAME::EnumView;
using GAME::Events;
using GAME::ItemTempData;
using GAME::Refs;
using GAME::Views;
using GAME::test::BoxOnScreen;
using GAME::test::ForEachPhoneShape;
using GAME::test::GameHarness;
using GAME::test::Inside;
using GAME::test::kPhoneWidth;
using GAME::test::Overlap;
using GAME::test::ScreenRectOf;
using GAME::test::ScreenSpan;
using S = EnumItemState;

// Plays the shipped scenes through GameHarness: a test boots with a prepared save, clicks real
// buttons, ticks the game forward, then compares the saved data, the temporary data and what the
// views show. BootWith sets up the save, and PlayToTheEnd finishes a level by dragging. Recorder
// counts hub events from the moment it is built, so the tests create it just before the click they
// measure. Its handlers are bound to its own address, so it must stay in place while subscribed.
// The last test checks layout only, once for each phone height.
struct Recorder {
    int matched = 0, completed = 0, failed = 0, jumps = 0;
    platform::Subscriptions subs;
    Recorder() {
        subs.On<&Recorder::Matched>(Events::Items.Matched, this);
        subs.On<&Recorder::Completed>(Events::Levels.LevelCompleted, this);
        subs.On<&Recorder::Failed>(Events::Levels.LevelFailed, this);
        subs.On<&Recorder::Jump>(Events::Items.JumpToHole, this);
    }
    void Matched() { ++matched; }
    void Completed() { ++completed; }
    void Failed() { ++failed; }
    void Jump(int) { ++jumps; }
};

// A returning player who has won `won` levels, with `hints` hints and `coins` coins.
void BootWith(GameHarness& h, int won, int hints, int coins) {
    GAME::LocalData saved = h.SavedPlayer(won);
    saved.sessionsCount = 3;
    saved.hints = hints;
    saved.coins = coins;
    h.BootWith(saved);
    // Half a second lets the lobby's opening animation play before a test clicks or measures
    // anything.
    h.Tick(0.5f);
}

// Drags pairs onto the hole by hand until the box is empty (or the turns run out).
void PlayToTheEnd(GameHarness& h) {
    const platform::Vec3 hole = Refs::Levels->holeCenter->GetPosition();
    int misses = 0;
    // The limit of 80 turns stops a stuck level from hanging the test, so this can return with
    // items still in the box. The caller has to check that the level was completed.
    for (int turn = 0; turn < 80 && GameHarness::UnmatchedItems() > 0; ++turn) {
        const int id = GameHarness::NextItemToDrag(misses);
        // A negative id means nothing can be dragged right now. The wait gives items time to
        // settle, and it uses up a turn.
        if (id < 0) {
            h.Tick(0.5f);
            continue;
        }
        if (!h.Drag(id, hole)) {
            // The count is never reset, so each failed drag changes what NextItemToDrag is asked
            // for. No time passes before the next try.
            ++misses;
            continue;
        }
        // The dropped item needs this time to settle and match before the loop counts the
        // unmatched items again.
        h.Tick(0.8f);
    }
}

TEST(EconomyFlow, TheCoinsCommandChangesTheBalanceAndTheLobbyCounter) {
    GameHarness h;
    BootWith(h, 4, 0, 35);
    ASSERT_TRUE(Views::IsActive(EnumView::CoinsAtLobby));
    EXPECT_EQ(Refs::CoinsView->coinsCountText->text, "35");
    EXPECT_EQ(h.console.Run("coins"), "50 coins were added!");
    // No tick runs between the command and these checks, so the balance, the visible amount and
    // the label must all change within Run: 35 + 50 = 85.
    EXPECT_EQ(Datas::Local().coins, 85);
    EXPECT_EQ(Datas::Temp().coinsVisible, 85);
    EXPECT_EQ(Refs::CoinsView->coinsCountText->text, "85");
    h.Relaunch();
    EXPECT_EQ(Datas::Local().coins, 85) << "the added coins are saved";
    EXPECT_EQ(Refs::CoinsView->coinsCountText->text, "85");
    EXPECT_EQ(h.console.Run("coins"), "50 coins were added!") << "the new scene's system answers";
    // 85 + 50 = 135. If the command were answered twice after the relaunch, this would read 185.
    EXPECT_EQ(Datas::Local().coins, 135);
}

TEST(EconomyFlow, AHintOnARealLevelMatchesAPairAndTheLevelIsStillWonByHand) {
    GameHarness h;
    // One win fewer than the setting makes the next level the first with hints: for a setting of
    // 5, four levels are won and the fifth is played.
    BootWith(h, h.content.hints.firstLevelWithHints - 1, 2, 0);
    EXPECT_FALSE(Views::IsActive(EnumView::Hints)) << "not in the lobby";
    ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
    h.Tick(1.5f);  // the items settle; the button has shown
    ASSERT_TRUE(Views::IsActive(EnumView::Hints));
    GAME::HintsAtLevelViewRefs& button = *Refs::HintsAtLevelView;
    EXPECT_EQ(button.countText->text, "2");
    EXPECT_TRUE(button.nonZeroHintsObj->IsActiveSelf());

    // An item that fell onto the hole by itself waits there: then only its partner jumps.
    const int jumps = GAME::FindItemAtLeftPlace() ? 1 : 2;
    Recorder rec;
    ASSERT_TRUE(h.Click(*button.btn));
    EXPECT_EQ(rec.jumps, jumps);
    EXPECT_EQ(Datas::Local().hints, 1);
    EXPECT_EQ(button.countText->text, "1");
    ASSERT_NE(button.coolDownImage, nullptr);
    EXPECT_TRUE(button.coolDownImage->GetObject().IsActiveSelf()) << "the cool-down shows over the button";
    EXPECT_GT(button.coolDownImage->fillAmount, 0.9f);
    // The click must still land, so this proves the press is ignored: hints stay at 1 instead of
    // falling to 0.
    ASSERT_TRUE(h.Click(*button.btn));  // pressed again during the cool-down
    EXPECT_EQ(rec.jumps, jumps);
    EXPECT_EQ(Datas::Local().hints, 1);
    // Long enough for both the jump with its match and the end of the cool-down. The match count
    // is read before the hand play adds to it.
    h.Tick(1.5f);
    EXPECT_EQ(rec.matched, 1) << "the hinted pair matched";
    EXPECT_FALSE(button.coolDownImage->GetObject().IsActiveSelf());

    PlayToTheEnd(h);
    h.Tick(1.5f);
    EXPECT_EQ(rec.completed, 1);
    EXPECT_EQ(rec.failed, 0);
    EXPECT_TRUE(Views::IsActive(EnumView::LevelComplete));
    EXPECT_EQ(Datas::Local().hints, 1);
}

TEST(EconomyFlow, WithNoHintsTheButtonAsksForTheOfferAndUsesNothing) {
    GameHarness h;
    BootWith(h, h.content.hints.firstLevelWithHints + 2, 0, 0);
    ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
    h.Tick(1.5f);
    GAME::HintsAtLevelViewRefs& button = *Refs::HintsAtLevelView;
    ASSERT_TRUE(Views::IsActive(EnumView::Hints));
    EXPECT_TRUE(button.plusObj->IsActiveSelf());
    EXPECT_FALSE(button.nonZeroHintsObj->IsActiveSelf());
    Recorder rec;
    ASSERT_TRUE(h.Click(*button.btn));
    EXPECT_TRUE(Views::IsActive(EnumView::GetMoreHints));
    EXPECT_EQ(rec.jumps, 0);
}

// The width is the same for every phone shape, so only the height is passed in.
bool OnScreen(const platform::Rect& r, float height) {
    return Inside(
        r, platform::Rect{platform::Vec2(0.0f), platform::Vec2(static_cast<float>(kPhoneWidth), height)});
}

TEST(EconomyFlow, TheCountersAndTheHintButtonOverlapNothingOnEveryPhoneShape) {
    // Each height gets its own game, and a failed ASSERT leaves only this call of the lambda.
    ForEachPhoneShape([](int height) {
        const float h = static_cast<float>(height);
        GameHarness game;
        BootWith(game, 6, 3, 120);
        // Lobby: the coin counter sits between the lives counter and the settings button.
        const platform::Rect coins = ScreenRectOf(*Refs::CoinsView->btn);
        EXPECT_TRUE(OnScreen(coins, h));
        EXPECT_FALSE(Overlap(coins, ScreenRectOf(*Refs::LivesView->btn)));
        EXPECT_FALSE(Overlap(coins, ScreenRectOf(*Refs::TopMenuView->openSettingsBtn)));
        EXPECT_EQ(Refs::CoinsView->coinsAddedText->color.a, 0.0f) << "the floating text waits unseen";

        ASSERT_TRUE(game.Click(*Refs::Lobby->startLevelBtn));
        game.Tick(0.5f);
        const ScreenSpan box = BoxOnScreen();
        const platform::Rect hint = ScreenRectOf(*Refs::HintsAtLevelView->btn);
        EXPECT_TRUE(OnScreen(hint, h));
        // Screen y grows upwards, so "below" means the button's top edge is under the box's bottom
        // edge.
        EXPECT_LT(hint.max.y, box.bottom) << "the hint button stays below the box";
        EXPECT_GT(hint.min.y, 60.0f) << "and clear of the home indicator";

        // The in-level counter with the time-is-up offer: clear of the timer and of the pop-up.
        Views::Show(EnumView::TimeIsUp);
        // Only the offer was asked for. The coin counter has to come up with it, and both need
        // time to arrive before they are measured.
        game.Tick(0.5f);
        const platform::Rect level = ScreenRectOf(*Refs::CoinsAtLevelView->view);
        EXPECT_TRUE(Refs::CoinsAtLevelView->view->IsShown());
        EXPECT_TRUE(OnScreen(level, h));
        EXPECT_FALSE(Overlap(level, ScreenRectOf(*Refs::TimerView->view)));
        EXPECT_FALSE(Overlap(level, ScreenRectOf(*Refs::TimeIsUpView->view)));
        EXPECT_GT(level.min.y, box.top) << "above the level area";
    });
}

}  // namespace
