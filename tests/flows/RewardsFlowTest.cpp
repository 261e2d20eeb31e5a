// Chests and the reward screen on the real scenes, played through the input path: a level's stars
// reach the stars chest and its widget catches up only as the stars land; a full chest opens from its
// lobby button, pays once however often open and claim are pressed, and flies its lives to the
// counter; a hidden reward screen takes no touches; saved progress shows at once after a relaunch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "economy/LivesViewRefs.h"
#include "harness/Found.h"
#include "harness/GameHarness.h"
#include "harness/PhoneShapes.h"
#include "items/ItemStates.h"
#include "levels/BottomMenuViewRefs.h"
#include "levels/LevelCompleteViewRefs.h"
#include "levels/LevelsRefs.h"
#include "levels/LobbyRefs.h"
#include "levels/TopMenuViewRefs.h"
#include "platform/input/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/ViewPanel.h"
#include "rewards/ChestsRefs.h"
#include "rewards/ChestsSettings.h"
#include "rewards/ChestsSystem.h"
#include "rewards/RewardViewRefs.h"

namespace {

using GAME::ChestsSystem;
using GAME::Datas;
using GAME::EnumChest;
using GAME::EnumStuff;
using GAME::EnumView;
using GAME::Events;
using GAME::ItemTempData;
using GAME::Refs;
using GAME::Views;
using GAME::test::ForEachPhoneShape;
using GAME::test::GameHarness;
using GAME::test::Inside;
using GAME::test::kPhoneWidth;
using GAME::test::Overlap;
using GAME::test::ScreenRectOf;
using S = GAME::EnumItemState;

// The stars the level's matches credited (the stars chest should take all of them at once).
struct StarsEarned {
    // Running total of the counts passed with Stars.Added, so two matches worth 3 and 2 leave 5
    // here.
    int stars = 0;
    platform::Subscriptions subs;
    // Counting starts at construction: stars added before the object exists are missed, so it has
    // to be created before the level is played. The subscription holds this object's address, so
    // the object must stay where it was built.
    StarsEarned() { subs.On<&StarsEarned::Added>(Events::Stars.Added, this); }
    void Added(int count) { stars += count; }
};

// Keeps the order and the arguments of every payout event raised while it lives, not just a tally.
// A test can then compare whole vectors, which catches a payment made twice as well as one of the
// wrong size or in the wrong order.
struct PayLog {
    std::vector<EnumChest> rewards;
    std::vector<int> lives;
    std::vector<std::pair<EnumStuff, int>> flights;
    platform::Subscriptions subs;
    PayLog() {
        subs.On<&PayLog::Reward>(Events::Chests.GiveReward, this);
        subs.On<&PayLog::Lives>(Events::Lives.AmountChanged, this);
        subs.On<&PayLog::Flight>(Events::CollectStuff, this);
    }
    void Reward(EnumChest c) { rewards.push_back(c); }
    void Lives(int d) { lives.push_back(d); }
    void Flight(EnumStuff s, int c) { flights.emplace_back(s, c); }
};

class RewardsFlowTest : public ::testing::Test {
protected:
    // A player past the tutorial, with this saved chest progress.
    void BootIntoTheLobby(int starsProgress, int levelsProgress) {
        GAME::LocalData saved = h.SavedPlayer(1);  // lives at the cap: no refill runs beside the rewards
        // The two lines below address these entries by position, so Stars has to stay first and
        // Levels second.
        saved.chests = {GAME::ChestLocalData(EnumChest::Stars), GAME::ChestLocalData(EnumChest::Levels)};
        saved.chests[0].progress = starsProgress;
        saved.chests[1].progress = levelsProgress;
        h.BootWith(saved);
        h.Tick(0.5f);  // the lobby's opening animation
        // A failed ASSERT leaves only the function it stands in, and it needs a void return type,
        // so this helper can't hand back a value.
        ASSERT_TRUE(Views::IsActive(EnumView::Lobby));
    }
    // Goes through the global Refs on each call, so it finds the widget of whichever harness
    // booted last. The phone shape test relies on this: it boots harnesses of its own and still
    // calls this method.
    GAME::ChestProgressViewRefs& Widget(EnumChest c) {
        return GAME::test::Found(GAME::FindChestWidget(*Refs::Chests, c), "chest widget");
    }
    // Reads the limit from the fixture's own content rather than from the scene, so it works
    // whether or not anything has booted.
    int Max(EnumChest c) {
        return GAME::test::Found(GAME::FindChestSettings(h.content.chests, c), "chest settings").maxProgress;
    }
    // Drags pairs onto the hole until the level is won (bounded).
    void WinTheLevel() {
        const platform::Vec3 hole = Refs::Levels->holeCenter->GetPosition();
        h.Tick(1.5f);  // the items settle
        // Each turn makes one drag or waits half a second when there is nothing to drag yet. A
        // drag that fails raises skip, so the next request doesn't ask for the same item again;
        // skip is never lowered during the level. After 80 turns the loop gives up without
        // reporting a failure, so the caller has to check that LevelComplete is showing.
        for (int turn = 0, skip = 0; turn < 80 && !Views::IsActive(EnumView::LevelComplete); ++turn) {
            const int id = GameHarness::NextItemToDrag(skip);
            if (id < 0) {
                h.Tick(0.5f);
                continue;
            }
            if (h.Drag(id, hole))
                h.Tick(0.8f);
            else
                ++skip;
        }
        h.Tick(1.0f);
    }

    // GoogleTest builds a new fixture for each test, so no test inherits another's harness or
    // save.
    GameHarness h;
};

TEST_F(RewardsFlowTest, ALevelsStarsReachTheStarsChestAndItsWidgetCatchesUpAsTheyLand) {
    BootIntoTheLobby(0, 0);
    // Created after the boot and before the level starts, so it holds exactly what this level
    // credits.
    StarsEarned earned;
    ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
    WinTheLevel();
    ASSERT_TRUE(Views::IsActive(EnumView::LevelComplete));
    const int stars = earned.stars;
    // With no stars the frame loop further down would end before its first frame and the check of
    // the count-up would mean nothing.
    ASSERT_GT(stars, 0);
    EXPECT_EQ(ChestsSystem::Progress(EnumChest::Stars), stars) << "the whole level's stars, saved at once";
    EXPECT_EQ(ChestsSystem::Progress(EnumChest::Levels), 1);
    // Two counters are at work: Progress is the real, saved value and jumps at the win, while
    // VisualProgress is what the widget has shown so far and waits for the icons.
    EXPECT_EQ(ChestsSystem::VisualProgress(EnumChest::Stars), 0);

    ASSERT_TRUE(h.Click(*Refs::LevelCompleteView->lobbyBtn));
    GAME::ChestProgressViewRefs& widget = Widget(EnumChest::Stars);
    const std::string max = std::to_string(Max(EnumChest::Stars));
    EXPECT_EQ(widget.progressText->text, "0/" + max) << "nothing has landed yet";
    // The wait comes from the content, so the check follows a change of the delay. The extra 0.2 s
    // takes it past the moment the flight begins but not as far as the first landing.
    h.Tick(h.content.chests.delayBeforeCollectVisualStars + 0.2f);
    EXPECT_EQ(ChestsSystem::VisualProgress(EnumChest::Stars), 0) << "the stars are still in the air";
    std::vector<int> seen;
    // Steps frame by frame so that no intermediate value is missed, for at most 240 frames. Only
    // changes are kept: readings of 1, 1, 2, 2, 3 leave 1, 2, 3 in seen.
    for (int i = 0; i < 240 && ChestsSystem::VisualProgress(EnumChest::Stars) < stars; ++i) {
        h.Frames(1);
        const int v = ChestsSystem::VisualProgress(EnumChest::Stars);
        if (seen.empty() || seen.back() != v) seen.push_back(v);
    }
    EXPECT_EQ(ChestsSystem::VisualProgress(EnumChest::Stars), stars);
    EXPECT_GT(seen.size(), 1u) << "the widget counts up icon by icon";
    EXPECT_EQ(widget.progressText->text, std::to_string(stars) + "/" + max);
    // Time for any icon still under way to land; one counted twice would push the shown value
    // above the real one.
    h.Tick(2.0f);
    EXPECT_EQ(ChestsSystem::VisualProgress(EnumChest::Stars), stars) << "and never past the real progress";
}

TEST_F(RewardsFlowTest, AFullChestPaysOnceHoweverOftenOpenAndClaimArePressed) {
    const int levelsMax = 5;
    BootIntoTheLobby(0, levelsMax);
    // The "0/5" at the end and the full bar at the start both rest on a limit of 5, so a change in
    // the content stops the test here rather than in a less telling place.
    ASSERT_EQ(Max(EnumChest::Levels), levelsMax);
    GAME::ChestProgressViewRefs& widget = Widget(EnumChest::Levels);
    // IsActiveInHierarchy also needs every parent to be switched on, so it proves the object can
    // be seen. For the hidden one below its own switch is enough.
    EXPECT_TRUE(widget.collectObj->IsActiveInHierarchy()) << "saved progress shows at once: full";
    EXPECT_FALSE(widget.inProgressObj->IsActiveSelf());
    PayLog log;
    ASSERT_TRUE(h.Click(*widget.btn));
    ASSERT_TRUE(Views::IsActive(EnumView::Reward));
    h.Tick(0.4f);
    GAME::RewardViewRefs& screen = *Refs::RewardView;
    ASSERT_TRUE(h.Click(*screen.openBtn));
    // The result is left unchecked on purpose: the press may be taken or refused, as long as the
    // counts below show a single payment.
    h.Click(*screen.openBtn);  // a quick second press while the chest shakes
    h.Tick(1.2f);
    EXPECT_EQ(log.rewards.size(), 1u);
    EXPECT_EQ(log.lives, std::vector<int>{1});
    // Opening spends the full bar, so the progress goes from 5 back to 0 at this point and not at
    // the claim.
    EXPECT_EQ(ChestsSystem::Progress(EnumChest::Levels), 0);
    // The reward is added on top of the cap: 5 saved lives plus 1 make 6. The saved count moves
    // when the chest opens, while the visible count stays at 5 until the claim sends the icon off.
    EXPECT_EQ(Datas::Local().lives.livesCount, 6);
    EXPECT_EQ(Datas::Temp().lives.livesVisible, 5) << "the life shows when its icon lands";

    ASSERT_TRUE(h.Click(*screen.claimButton));
    h.Click(*screen.claimButton);
    const auto& levels =
        GAME::test::Found(GAME::FindChestSettings(h.content.chests, EnumChest::Levels), "chest settings");
    // Built from the content, coins before lives, and a reward of 0 adds no entry. The comparison
    // covers the order too, and as the log has been running since before the chest was opened, it
    // also proves that opening alone sent nothing flying.
    std::vector<std::pair<EnumStuff, int>> expected;
    if (levels.coinsReward > 0) expected.emplace_back(EnumStuff::CoinsAtLobby, levels.coinsReward);
    if (levels.livesReward > 0) expected.emplace_back(EnumStuff::Lives, levels.livesReward);
    EXPECT_EQ(log.flights, expected) << "one flight per kind";
    h.Tick(3.0f);
    EXPECT_EQ(Datas::Temp().lives.livesVisible, 6);
    EXPECT_FALSE(widget.collectObj->IsActiveSelf());
    EXPECT_EQ(widget.progressText->text, "0/5");
}

TEST_F(RewardsFlowTest, AHiddenRewardScreenTakesNoTouches) {
    BootIntoTheLobby(0, 5);
    ASSERT_TRUE(h.Click(*Widget(EnumChest::Levels).btn));
    h.Tick(0.4f);
    GAME::RewardViewRefs& screen = *Refs::RewardView;
    // Click reports whether the press reached the button, so a false result is the proof that the
    // reward screen blocks what lies beneath it.
    EXPECT_FALSE(h.Click(*Refs::Lobby->startLevelBtn)) << "the screen covers the lobby";
    ASSERT_TRUE(h.Click(*screen.openBtn));
    h.Tick(1.2f);
    ASSERT_TRUE(h.Click(*screen.claimButton));
    h.Tick(0.5f);
    EXPECT_FALSE(Views::IsActive(EnumView::Reward));
    EXPECT_FALSE(screen.view->GetObject().IsActiveSelf());
    EXPECT_FALSE(h.Click(*screen.openBtn));
    EXPECT_FALSE(h.Click(*screen.claimButton));
    // The next check asks for the button at a point directly instead of pressing through the
    // harness, so the layout is brought up to date first.
    platform::UiInput::LayoutAll();
    // Checked before the press that follows, because that press would start a level and leave the
    // lobby.
    EXPECT_EQ(platform::UiInput::ButtonUnder(Refs::Lobby->startLevelBtn->ScreenCenter()),
              Refs::Lobby->startLevelBtn);
    EXPECT_TRUE(h.Click(*Refs::Lobby->startLevelBtn)) << "the lobby answers again";
}

TEST_F(RewardsFlowTest, SavedProgressShowsAtOnceAfterARelaunch) {
    BootIntoTheLobby(7, 2);
    PayLog log;
    // The widget's text follows the visual progress, so reading 7 here without any wait shows that
    // the visual value started from the saved one and not from 0.
    EXPECT_EQ(Widget(EnumChest::Stars).progressText->text, "7/" + std::to_string(Max(EnumChest::Stars)));
    EXPECT_EQ(Widget(EnumChest::Levels).progressText->text, "2/" + std::to_string(Max(EnumChest::Levels)));
    // As long as the wait in which a claimed life lands in the full chest test, so a flight that
    // began late would be logged too.
    h.Tick(3.0f);
    EXPECT_TRUE(log.flights.empty()) << "progress of an earlier run does not fly";
}

TEST_F(RewardsFlowTest, TheChestsAndTheRewardScreenFitEveryPhoneShapeWithoutOverlap) {
    ForEachPhoneShape([this](int height) {
        // Each shape gets a harness of its own, built inside the callback, and the fixture's h is
        // not booted in this test.
        GameHarness run;
        GAME::LocalData saved = run.SavedPlayer(1);
        // Only the Levels chest has a saved entry; the Stars widget is still expected to be there
        // and laid out.
        saved.chests = {GAME::ChestLocalData(EnumChest::Levels)};
        saved.chests[0].progress = 5;
        run.BootWith(saved);
        run.Tick(0.5f);
        platform::UiInput::LayoutAll();
        const platform::Rect screen{platform::Vec2(0.0f), platform::Vec2(static_cast<float>(kPhoneWidth),
                                                                         static_cast<float>(height))};
        const platform::Rect stars = ScreenRectOf(*Widget(EnumChest::Stars).btn);
        const platform::Rect levels = ScreenRectOf(*Widget(EnumChest::Levels).btn);
        // The cards must lie 100 to 500 above the middle, with y growing upwards and half a pixel
        // allowed for rounding. At a height of 2340 the middle is 1170, so a card has to stay
        // between 1269.5 and 1670.5.
        const float centre = static_cast<float>(height) * 0.5f;
        for (const platform::Rect& card : {stars, levels}) {
            EXPECT_TRUE(Inside(card, screen));
            EXPECT_GE(card.min.y, centre + 100.0f - 0.5f) << "above the play button's band";
            EXPECT_LE(card.max.y, centre + 500.0f + 0.5f) << "below the player level's bar";
            EXPECT_FALSE(Overlap(card, ScreenRectOf(*Refs::Lobby->startLevelBtn)));
            EXPECT_FALSE(Overlap(card, ScreenRectOf(*Refs::TopMenuView->view)));
            EXPECT_FALSE(Overlap(card, ScreenRectOf(*Refs::BottomMenuView->view)));
        }
        EXPECT_FALSE(Overlap(stars, levels));
        EXPECT_TRUE(Widget(EnumChest::Levels).collectObj->IsActiveInHierarchy());

        ASSERT_TRUE(run.Click(*Widget(EnumChest::Levels).btn));
        run.Tick(0.4f);
        GAME::RewardViewRefs& s = *Refs::RewardView;
        ASSERT_TRUE(run.Click(*s.openBtn));
        run.Tick(1.5f);
        platform::UiInput::LayoutAll();
        const platform::Rect chest = ScreenRectOf(*s.closedChest);
        const platform::Rect claim = ScreenRectOf(*s.claimButton);
        EXPECT_TRUE(Inside(chest, screen));
        EXPECT_TRUE(Inside(claim, screen));
        // Each reward line is compared with everything placed before it and then joins the list,
        // so every pair is covered once: the first line against chest and claim, the second
        // against chest, claim and the first line. The chest and claim pair is not reached by the
        // loop and has its own check after it.
        std::vector<platform::Rect> parts{chest, claim};
        for (const GAME::RewardStuffRefs* line : s.rewardStuffs) {
            const platform::Rect r = ScreenRectOf(*line);
            EXPECT_TRUE(Inside(r, screen));
            for (const platform::Rect& other : parts) EXPECT_FALSE(Overlap(r, other));
            parts.push_back(r);
        }
        EXPECT_FALSE(Overlap(chest, claim));
    });
}

}  // namespace
