// The core loop end to end on the real scenes and content, played through the pointer as a person
// would: drag pairs onto the hole until the box is empty, a mismatch kicked off, an unfinished level
// brought back after the game was closed.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "harness/Found.h"
#include "harness/GameHarness.h"
#include "items/ItemRefs.h"
#include "items/ItemStates.h"
#include "levels/LevelsRefs.h"
#include "platform/physics/RigidBody.h"

namespace {

using GAME::Datas;
using GAME::EnumGameState;
using GAME::EnumItemState;
using GAME::Events;
using GAME::ItemTempData;
using GAME::test::GameHarness;
using S = EnumItemState;

// Counts how the game answers the play. `matched` goes up once for a pair, not once for an item,
// so it compares directly with half the number of items.
struct LoopRecorder {
    int matched = 0, kicked = 0, completed = 0, failed = 0;
    platform::Subscriptions subs;
    LoopRecorder() {
        subs.On<&LoopRecorder::OnMatched>(Events::Items.Matched, this);
        subs.On<&LoopRecorder::OnKicked>(Events::Items.KickedOff, this);
        subs.On<&LoopRecorder::OnCompleted>(Events::Levels.LevelCompleted, this);
        subs.On<&LoopRecorder::OnFailed>(Events::Levels.LevelFailed, this);
    }
    void OnMatched() { ++matched; }
    void OnKicked() { ++kicked; }
    void OnCompleted() { ++completed; }
    void OnFailed() { ++failed; }
};

class CoreLoopFlowTest : public ::testing::Test {
protected:
    // A player who has won the tutorial: the game starts in the lobby.
    void BootPastTheTutorial() {
        // One completed level is what puts the start in the lobby rather than in the tutorial, and
        // it makes entry 1 of the level list the next to be played.
        h.BootWith(h.SavedPlayer(1));
        ASSERT_EQ(Datas::Local().completeLevelsCount, 1);
    }
    platform::Vec3 Hole() const { return GAME::Refs::Levels->holeCenter->GetPosition(); }
    static int Unmatched() { return GameHarness::UnmatchedItems(); }
    // Drags pairs onto the hole until `pairs` more pairs are matched (or the box is empty).
    void PlayPairs(int pairs, LoopRecorder& rec) {
        // Counted from the matches so far, so a test may call this more than once. The loop ends
        // at the target, with an empty box or after 60 turns, and it asserts nothing itself: the
        // callers check the result.
        const int target = rec.matched + pairs;
        // Not reset after a successful drag. It tells the picker how many picks have failed, so
        // that the choice moves on from an item that could not be grabbed.
        int misses = 0;
        for (int turn = 0; turn < 60 && rec.matched < target && Unmatched() > 0; ++turn) {
            const int id = GameHarness::NextItemToDrag(misses);
            if (id < 0) {
                h.Tick(0.5f);  // everything is on its way to the hole or being kicked
                continue;
            }
            if (!h.Drag(id, Hole())) {
                ++misses;  // something lay on top of it: try another one
                continue;
            }
            // Counts drags that took hold of an item, whether or not a match followed.
            ++drags;
            h.Tick(0.8f);
        }
    }
    int drags = 0;

    GameHarness h;
};

TEST_F(CoreLoopFlowTest, DraggingEveryPairOntoTheHoleWinsTheLevel) {
    LoopRecorder rec;
    BootPastTheTutorial();
    EXPECT_TRUE(GAME::GameStatesSystem::Has(EnumGameState::Lobby));
    Events::Levels.StartLevel.Raise();
    EXPECT_TRUE(GAME::GameStatesSystem::Has(EnumGameState::Running));
    const auto& entry = h.content.levels.levels[1];
    int total = 0;
    // Each line of the entry gives `count` groups of `copies` items: 3 groups of 2 copies add 6
    // items, which is 3 pairs.
    for (const auto& c : entry.copiesCountList) total += c.copies * c.count;
    ASSERT_EQ(static_cast<int>(Datas::Temp().items.size()), total);
    EXPECT_EQ(Datas::Local().itemPairsToGenerate.size(), static_cast<std::size_t>(total / 2));
    h.Tick(1.5f);  // the items fall into the box and settle

    PlayPairs(total / 2, rec);
    EXPECT_EQ(Unmatched(), 0);
    // The bound is one drag for each pair, which rules out a box that emptied itself without being
    // played.
    EXPECT_GE(drags, total / 2) << "the player did the matching";
    h.Tick(1.0f);
    EXPECT_EQ(rec.matched, total / 2);
    EXPECT_EQ(rec.failed, 0);
    EXPECT_EQ(rec.completed, 1);
    EXPECT_EQ(Datas::Local().completeLevelsCount, 2);
    EXPECT_TRUE(Datas::Local().itemPairsToGenerate.empty());
    EXPECT_TRUE(GAME::GameStatesSystem::Has(EnumGameState::LevelComplete));
    // Matched items keep their objects and stay in the list. Only their scale goes to zero, so the
    // loop still visits every item of the level.
    for (const GAME::ItemRefs* item : GAME::Refs::Items)
        EXPECT_EQ(item->toScale->localScale, platform::Vec3(0.0f)) << "every item sank into the hole";
}

TEST_F(CoreLoopFlowTest, TheFirstLaunchPlaysTheTutorialLevelAndThenTheFirstGeneratedLevel) {
    LoopRecorder rec;
    h.Boot();
    ASSERT_TRUE(GAME::GameStatesSystem::Has(EnumGameState::Tutorial));
    // Each point of the tutorial level stands for one item, so half their number is the count of
    // pairs to play.
    const std::size_t tutorialItems = h.content.tutorialLevel.points.size();
    ASSERT_EQ(Datas::Temp().items.size(), tutorialItems);
    h.Tick(1.0f);
    PlayPairs(static_cast<int>(tutorialItems / 2), rec);
    h.Tick(1.0f);
    EXPECT_EQ(rec.completed, 1);
    EXPECT_EQ(Datas::Local().completeLevelsCount, 1);
    EXPECT_TRUE(Datas::Local().itemPairsToGenerate.empty()) << "the tutorial saves no groups";
    EXPECT_FALSE(GAME::GameStatesSystem::Has(EnumGameState::Tutorial));

    // Raised directly instead of through a button. With one level completed, it now builds entry
    // 1.
    Events::Levels.StartLevel.Raise();
    int total = 0;
    for (const auto& c : h.content.levels.levels[1].copiesCountList) total += c.copies * c.count;
    // The equality shows two things at once: the new level is complete, and nothing of the
    // tutorial is left in the data. The next check says the same of the scene objects.
    EXPECT_EQ(static_cast<int>(Datas::Temp().items.size()), total) << "entry 1, the tutorial's items gone";
    EXPECT_EQ(static_cast<int>(GAME::Refs::Items.size()), total);
}

TEST_F(CoreLoopFlowTest, AnItemOfAnotherGroupDroppedOnTheHoleIsKickedOff) {
    LoopRecorder rec;
    BootPastTheTutorial();
    Events::Levels.StartLevel.Raise();
    h.Tick(1.5f);
    // Put one item on the left place.
    for (int turn = 0; turn < 10 && !GAME::FindItemAtLeftPlace(); ++turn) {
        // The turn number doubles as the count of failed picks, so each new try may choose a
        // different item.
        const int id = GameHarness::NextItemToDrag(turn);
        if (id >= 0 && h.Drag(id, Hole())) h.Tick(0.8f);
    }
    const ItemTempData* left = GAME::FindItemAtLeftPlace();
    ASSERT_NE(left, nullptr);
    // Only the id and the group are kept. The item's data is looked up again by id after the game
    // has run on.
    const int leftId = left->id;
    const int leftGroup = left->groupId;
    int other = -1;
    for (int turn = 0; turn < 10 && other < 0; ++turn) {
        for (const ItemTempData& d : Datas::Temp().items)
            if (GameHarness::IsFreeItem(d) && d.groupId != leftGroup) {
                // One candidate a turn: the first free item of another group. If it cannot be
                // grabbed, `other` stays -1 and the next turn looks through the items afresh.
                if (h.Drag(d.id, Hole())) other = d.id;
                break;
            }
    }
    ASSERT_GE(other, 0);
    // Long enough for the wrong item to arrive, be refused and be pushed away before its state is
    // read.
    h.Tick(2.0f);
    EXPECT_GE(rec.kicked, 1);
    EXPECT_TRUE(GAME::HasState(GAME::test::Found(GAME::FindItemData(leftId), "left item"), S::AtHole))
        << "the left item stays";
    const ItemTempData& kicked = GAME::test::Found(GAME::FindItemData(other), "kicked item");
    EXPECT_FALSE(GAME::HasState(kicked, S::AtHole));
    EXPECT_FALSE(GAME::HasState(kicked, S::Matched));
    // Back on the default layer and no longer kinematic, the kicked item is moved by the physics
    // again like the others in the box.
    EXPECT_EQ(GAME::ItemRefs::Find(other)->collider->layer, h.content.items.defaultItemLayerId);
    EXPECT_FALSE(GAME::ItemRefs::Find(other)->body->IsKinematic());
}

TEST_F(CoreLoopFlowTest, AnUnfinishedLevelComesBackAfterTheGameWasClosed) {
    LoopRecorder rec;
    BootPastTheTutorial();
    Events::Levels.StartLevel.Raise();
    h.Tick(1.5f);
    const std::size_t total = Datas::Temp().items.size();
    PlayPairs(1, rec);
    ASSERT_GE(rec.matched, 1);
    // A copy and not a reference, because it is compared with the data that the relaunch loads.
    const auto remaining = Datas::Local().itemPairsToGenerate;
    int copies = 0;
    for (const auto& r : remaining) copies += r.copies;
    // The saved groups shrink as pairs match, so their copies add up to just the items still
    // unmatched.
    EXPECT_EQ(copies, Unmatched()) << "the saved groups are the box";

    h.Relaunch();
    EXPECT_EQ(Datas::Local().itemPairsToGenerate, remaining);
    Events::Levels.StartLevel.Raise();
    // The level is rebuilt from what was left. With one pair gone, it has at least two items fewer
    // than the `total` it began with.
    EXPECT_EQ(static_cast<int>(Datas::Temp().items.size()), copies);
    EXPECT_LT(Datas::Temp().items.size(), total);
    // Counts the items of each group. Together with the equal total above, matching counts mean
    // that no group came back short and no other group was added.
    std::multiset<int> groups;
    for (const ItemTempData& d : Datas::Temp().items) groups.insert(d.groupId);
    for (const auto& r : remaining) EXPECT_EQ(static_cast<int>(groups.count(r.groupId)), r.copies);
}

}  // namespace
