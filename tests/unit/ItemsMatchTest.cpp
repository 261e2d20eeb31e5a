// The hole: placing, kicking off, matching with its effect, hint jumps, and what a new level cancels.
// Also the faults of the hole: a match that takes every item at the hole, a hint's delayed match that
// matches whatever lies there when its delay ends, routines that outlive their items, a punch over a
// shrinking item, doors that drift when effects overlap.

#include <gtest/gtest.h>

#include <cmath>

#include "ItemsTestWorld.h"

namespace {

using GAME::EnumItemState;
using GAME::Events;
using GAME::test::ItemEventsRecorder;
using GAME::test::ItemsTestWorld;
using S = EnumItemState;
using platform::Vec3;

class ItemsMatchTest : public ::testing::Test {
protected:
    // A level runs: the hole takes items only then.
    void SetUp() override {
        w.Run();
        w.Generated();
    }

    // Frames until `done` holds (at most `seconds`).
    template <class F>
    bool Until(F done, float seconds = 2.0f) {
        for (int i = 0; i < static_cast<int>(seconds / ItemsTestWorld::kFrame) && !done(); ++i) w.Frames(1);
        return done();
    }
    void DropOnHole(int id, int group, float dx = 0.0f) {
        w.Spawn(id, group, w.OverHole(dx));
        ASSERT_TRUE(Until([&] {
            return w.Has(id, S::AtHole) || w.Has(id, S::Matched) || w.Has(id, S::Kicked);
        })) << "item "
            << id << " never reached the hole";
    }
    // A kinematic item standing still at `position` (the polling reads where its body is).
    GAME::ItemRefs& Standing(int id, int group, const Vec3& position) {
        GAME::ItemRefs& item = w.Spawn(id, group, position);
        item.body->SetKinematic(true);
        return item;
    }
    int MatchedCount() const {
        int n = 0;
        for (const auto& d : GAME::Datas::Temp().items) n += GAME::HasState(d, S::Matched) ? 1 : 0;
        return n;
    }

    ItemsTestWorld w;
    ItemEventsRecorder events;
};

TEST_F(ItemsMatchTest, TwoOfAGroupTakeTheTwoPlacesMatchOnceAndSinkWhileTheDoorsOpenAndClose) {
    const auto& e = w.content.items.matchEffect;
    const Vec3 leftDoor = GAME::Refs::Hole->leftDoor->GetPosition();
    const Vec3 rightDoor = GAME::Refs::Hole->rightDoor->GetPosition();
    DropOnHole(0, 3);
    EXPECT_TRUE(w.Has(0, S::AtHole));
    EXPECT_EQ(events.started, 1);
    w.Tick(0.5f);
    EXPECT_NEAR(glm::distance(w.Position(0), w.LeftPoint()), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(w.Item(0).GetTransform().GetEulerAngles(), w.Data(0).startRotation), 0.0f,
                0.05f)
        << "turned to the model's own rotation";

    DropOnHole(1, 3, 0.45f);
    EXPECT_TRUE(w.Has(0, S::Matched));
    EXPECT_TRUE(w.Has(1, S::Matched));
    EXPECT_FALSE(w.Has(0, S::AtHole));
    EXPECT_EQ(events.started, 2);
    EXPECT_EQ(events.match, 1);
    EXPECT_EQ(events.matched, 1);

    const Vec3 mid = (w.LeftPoint() + w.RightPoint()) * 0.5f;
    w.Tick(e.beforeMatchDelay + e.moveToMatchTime + 0.02f);
    EXPECT_NEAR(glm::distance(w.Position(0), mid), 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(w.Position(1), mid), 0.0f, 0.05f);
    EXPECT_LT(GAME::Refs::Hole->leftDoor->GetPosition().x, leftDoor.x - 0.5f * e.doorMoveX) << "open";
    EXPECT_GT(GAME::Refs::Hole->rightDoor->GetPosition().x, rightDoor.x + 0.5f * e.doorMoveX) << "open";
    w.Tick(2.0f);
    for (int id : {0, 1}) {
        EXPECT_NEAR(glm::distance(w.Position(id), mid + e.toHoleVector), 0.0f, 1e-3f);
        EXPECT_EQ(w.Scale(id), 0.0f);
    }
    EXPECT_NEAR(glm::distance(GAME::Refs::Hole->leftDoor->GetPosition(), leftDoor), 0.0f, 1e-5f) << "closed";
    EXPECT_NEAR(glm::distance(GAME::Refs::Hole->rightDoor->GetPosition(), rightDoor), 0.0f, 1e-5f)
        << "closed";
    EXPECT_EQ(events.matched, 1);
}

TEST_F(ItemsMatchTest, AnItemOfAnotherGroupIsKickedOffOnceAndItsLayerComesBack) {
    const auto& s = w.content.items;
    DropOnHole(0, 0);
    w.Tick(0.4f);
    w.Spawn(1, 1, w.OverHole(0.45f));
    ASSERT_TRUE(Until([&] { return w.Has(1, S::Kicked); }));
    w.Item(1).collider->layer = s.holeLayerId;  // as a catch leaves it
    EXPECT_TRUE(w.Has(1, S::OverHole)) << "it keeps its mark";
    EXPECT_FALSE(w.Has(1, S::AtHole));
    w.Tick(s.delayBeforeKickItemFromHole * 0.5f);
    EXPECT_EQ(events.kicked, 0) << "not before the delay";
    // Placed again within the Kicked time (as a release over the hole would): no second kick.
    w.match->TryPlaceItemAtHole(1);
    ASSERT_TRUE(Until([&] { return events.kicked > 0; }));
    EXPECT_EQ(events.kicked, 1);
    w.Frames(2);
    EXPECT_NE(w.Scale(0), 1.0f) << "the left item bounces";
    w.Tick(s.delayBeforeSwitchLayerBackAfterKick + 0.1f);
    EXPECT_EQ(w.Item(1).collider->layer, s.defaultItemLayerId);
    w.Tick(2.0f);
    EXPECT_EQ(events.kicked, 1);
    EXPECT_NEAR(w.Scale(0), 1.0f, 1e-5f) << "the punch ends where it began";
    EXPECT_TRUE(w.Has(0, S::AtHole));
}

TEST(ItemsMatchRadius, TheHoleRadiusIsInclusive) {
    struct Case {
        float offset;  // from the radius
        bool placed;
    };
    const Case cases[] = {{0.0f, true}, {-0.1f, true}, {0.01f, false}};
    for (const Case& c : cases) {
        ItemsTestWorld w;
        w.Run();
        w.Generated();
        const float d = w.content.items.holeRadius + c.offset;
        GAME::ItemRefs& item = w.Spawn(0, 0, w.HoleCentre() + Vec3(d, 1.0f, 0.0f));
        item.body->SetKinematic(true);
        w.Tick(0.3f);
        EXPECT_EQ(w.Has(0, S::AtHole), c.placed) << "distance " << d;
        EXPECT_FALSE(w.Has(0, S::OverHole)) << "distance " << d;
    }
}

TEST_F(ItemsMatchTest, AnItemOverTheHoleIsConsideredOnceUntilItLeavesTheRadius) {
    Standing(0, 0, w.HoleCentre() + Vec3(0.0f, 1.0f, 0.0f));
    w.Tick(0.3f);
    ASSERT_TRUE(w.Has(0, S::AtHole));
    GAME::ItemRefs& other = Standing(1, 1, w.HoleCentre() + Vec3(0.3f, 2.0f, 0.0f));
    ASSERT_TRUE(Until([&] { return events.kicked > 0; }));
    // Held still over the hole: the kick could not move it.
    other.body->SetKinematic(true);
    other.GetTransform().SetPosition(w.HoleCentre() + Vec3(0.3f, 2.0f, 0.0f));
    w.Tick(2.0f);
    EXPECT_EQ(events.kicked, 1) << "still inside: not tried again";
    other.GetTransform().SetPosition(w.AwayFromHole());
    w.Tick(0.3f);
    EXPECT_FALSE(w.Has(1, S::OverHole));
    other.GetTransform().SetPosition(w.HoleCentre() + Vec3(0.3f, 2.0f, 0.0f));
    ASSERT_TRUE(Until([&] { return events.kicked > 1; }));
    EXPECT_EQ(events.kicked, 2) << "back inside after leaving: tried again";
}

TEST_F(ItemsMatchTest, AHintJumpsTheLeftOneFirstAndTheMatchFollowsTheDelayWithoutASelectionPulse) {
    const auto& s = w.content.items;
    Standing(0, 4, w.AwayFromHole(-1.0f));
    Standing(1, 4, w.AwayFromHole(1.0f));
    Events::Items.JumpToHole.Raise(0);
    EXPECT_TRUE(w.Has(0, S::AtHole));
    w.Tick(s.moveUpTimeDuringJump * 0.5f);
    EXPECT_GT(w.Position(0).y, 0.9f) << "it goes up first";
    w.Tick(1.0f);
    EXPECT_NEAR(glm::distance(w.Position(0), w.LeftPoint()), 0.0f, 1e-3f);
    Events::Items.JumpToHole.Raise(1);
    w.Tick(s.matchDelayAfterJumpToHole - 0.1f);
    EXPECT_EQ(events.match, 0) << "not before the delay";
    w.Tick(0.2f);
    EXPECT_EQ(events.match, 1);
    EXPECT_EQ(MatchedCount(), 2);
    EXPECT_EQ(events.started, 0) << "a jump raises no StartedMovingToHolePoint";
}

// Fault: the delayed match after a jump matched whatever lay at the hole when the delay ended.
TEST_F(ItemsMatchTest, AHintsDelayedMatchIsTheJumpedPairCheckedAgain) {
    const auto& s = w.content.items;
    // The player picks the left item up during the delay: nothing is matched, the jumped item stays.
    Standing(0, 4, w.AwayFromHole(-1.0f));
    Standing(1, 4, w.AwayFromHole(1.0f));
    Events::Items.JumpToHole.Raise(0);
    w.Tick(1.0f);
    Events::Items.JumpToHole.Raise(1);
    w.Run();
    Events::Items.Catch.Raise(0);
    w.Tick(s.matchDelayAfterJumpToHole + 0.2f);
    EXPECT_EQ(events.match, 0);
    EXPECT_EQ(MatchedCount(), 0);
    EXPECT_TRUE(w.Has(1, S::AtHole));
    Events::Items.Release.Raise();
}

TEST_F(ItemsMatchTest, AThirdItemDroppedDuringAHintsDelayLeavesTheGroupMatchable) {
    const auto& s = w.content.items;
    // A group of four: 0 and 1 by hint, 2 dropped by the player meanwhile, 3 still in the box.
    Standing(0, 6, w.AwayFromHole(-1.5f));
    Standing(1, 6, w.AwayFromHole(1.5f));
    w.Spawn(3, 6, w.AwayFromHole(0.0f) + Vec3(0.0f, 0.0f, 1.0f));
    Events::Items.JumpToHole.Raise(0);
    w.Tick(1.0f);
    Events::Items.JumpToHole.Raise(1);
    Standing(2, 6, w.HoleCentre() + Vec3(0.2f, 1.5f, 0.0f));
    ASSERT_TRUE(Until([&] { return w.Has(2, S::Matched); }, 0.3f));
    EXPECT_EQ(MatchedCount(), 2) << "the pair that was placed, not all three at the hole";
    w.Tick(s.matchDelayAfterJumpToHole + 0.2f);
    EXPECT_EQ(MatchedCount(), 2) << "the hint's pair is broken up: nothing more";
    EXPECT_TRUE(w.Has(1, S::AtHole));
    // The fourth item still has a partner.
    w.Item(3).body->SetKinematic(true);
    w.Item(3).GetTransform().SetPosition(w.HoleCentre() + Vec3(0.0f, 1.5f, 0.0f));
    ASSERT_TRUE(Until([&] { return w.Has(3, S::Matched); }));
    EXPECT_EQ(MatchedCount(), 4);
}

TEST_F(ItemsMatchTest, AMatchRequestWithoutAPairMatchesNothingButIsStillAnnounced) {
    Standing(0, 0, w.HoleCentre() + Vec3(0.0f, 1.0f, 0.0f));
    w.Tick(0.3f);
    ASSERT_TRUE(w.Has(0, S::AtHole));
    w.match->MatchItems(0, -1);
    EXPECT_EQ(events.matched, 1);
    EXPECT_EQ(MatchedCount(), 0) << "a lone item must keep a partner to match with";
    EXPECT_TRUE(w.Has(0, S::AtHole));
}

TEST_F(ItemsMatchTest, ANewLevelCancelsPendingKicksAndHintMatches) {
    DropOnHole(0, 0);
    w.Spawn(1, 1, w.OverHole(0.45f));
    ASSERT_TRUE(Until([&] { return w.Has(1, S::Kicked); }));
    Standing(2, 0, w.AwayFromHole());
    Events::Items.JumpToHole.Raise(2);
    w.Generated();
    w.Tick(2.0f);
    EXPECT_EQ(events.kicked, 0);
    EXPECT_EQ(events.match, 0);
}

// Fault: a routine that waited past the end of its level reached for items a new level had destroyed.
TEST_F(ItemsMatchTest, RoutinesWhoseItemsAreGoneDoNothing) {
    DropOnHole(0, 0);
    w.Spawn(1, 1, w.OverHole(0.45f));
    ASSERT_TRUE(Until([&] { return w.Has(1, S::Kicked); }));
    // The items vanish without a LevelGenerated (nothing stops the routines).
    for (GAME::ItemRefs* item : GAME::Refs::Items) w.engine.Destroy(item->GetObject());
    GAME::Refs::Items.clear();
    GAME::Datas::Temp().items.clear();
    w.Tick(2.0f);  // the kick, the layer restore and the polling pass run over nothing
    EXPECT_EQ(events.kicked, 0);
    // New items with the old ids are not taken for the old ones.
    Standing(0, 0, w.AwayFromHole(-1.0f));
    Standing(1, 1, w.AwayFromHole(1.0f));
    w.Tick(1.0f);
    EXPECT_FALSE(w.Has(1, S::Kicked));
}

// Fault: a kick's punch on a left-place item that had begun to shrink into the hole meanwhile ended on
// the scale it started from: a ghost of the item stayed in the hole.
TEST_F(ItemsMatchTest, TheBouncePunchSkipsAnItemThatIsSinking) {
    auto& s = w.content.items;
    s.delayBeforeKickItemFromHole = 0.8f;
    s.itemPunchDuration = 1.0f;
    s.matchDelayAfterJumpToHole = 0.05f;
    Standing(0, 2, w.HoleCentre() + Vec3(0.0f, 1.0f, 0.0f));
    Standing(2, 2, w.AwayFromHole());
    w.Tick(0.5f);
    ASSERT_TRUE(w.Has(0, S::AtHole));
    Standing(1, 1, w.HoleCentre() + Vec3(0.4f, 1.5f, 0.0f));
    ASSERT_TRUE(Until([&] { return w.Has(1, S::Kicked); }));
    Events::Items.JumpToHole.Raise(2);  // the partner arrives and item 0 sinks before the kick
    w.Tick(3.0f);
    EXPECT_TRUE(w.Has(0, S::Matched));
    EXPECT_EQ(w.Scale(0), 0.0f);
    EXPECT_EQ(w.Scale(2), 0.0f);
}

// A match's punch that outlasts the wait before the sink is ended by the shrink: both items end at
// scale 0 in the hole, not back at full size when a long punch finishes after the shrink.
TEST_F(ItemsMatchTest, TheShrinkEndsAPunchThatOutlastsTheSinkDelay) {
    auto& s = w.content.items;
    s.itemPunchDuration = 3.0f;
    s.matchDelayAfterJumpToHole = 0.05f;
    Standing(0, 2, w.AwayFromHole(-1.5f));
    Standing(1, 2, w.AwayFromHole(1.5f));
    Events::Items.JumpToHole.Raise(0);
    Events::Items.JumpToHole.Raise(1);
    w.Tick(5.0f);
    EXPECT_TRUE(w.Has(0, S::Matched));
    EXPECT_EQ(w.Scale(0), 0.0f);
    EXPECT_EQ(w.Scale(1), 0.0f);
}

// Fault: door moves by deltas drifted when two match effects overlapped; they now end closed.
TEST_F(ItemsMatchTest, OverlappingMatchEffectsLeaveTheDoorsClosed) {
    auto& e = w.content.items.matchEffect;
    e.doorOpenCloseTime = 0.3f;
    const Vec3 leftDoor = GAME::Refs::Hole->leftDoor->GetPosition();
    const Vec3 rightDoor = GAME::Refs::Hole->rightDoor->GetPosition();
    for (int pair = 0; pair < 2; ++pair) {
        Standing(2 * pair, 7 + pair, w.AwayFromHole(-1.5f) + Vec3(0, 0, pair));
        Standing(2 * pair + 1, 7 + pair, w.AwayFromHole(1.5f) + Vec3(0, 0, pair));
    }
    w.content.items.matchDelayAfterJumpToHole = 0.05f;
    Events::Items.JumpToHole.Raise(0);
    Events::Items.JumpToHole.Raise(1);
    w.Tick(0.15f);  // the first pair's doors are opening
    Events::Items.JumpToHole.Raise(2);
    Events::Items.JumpToHole.Raise(3);
    w.Tick(3.0f);
    EXPECT_EQ(MatchedCount(), 4);
    EXPECT_NEAR(glm::distance(GAME::Refs::Hole->leftDoor->GetPosition(), leftDoor), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(GAME::Refs::Hole->rightDoor->GetPosition(), rightDoor), 0.0f, 1e-5f);
}

TEST_F(ItemsMatchTest, PlacementIgnoresUnknownMatchedAndNotOverTheHoleItems) {
    w.match->TryPlaceItemAtHole(42);
    Standing(0, 0, w.AwayFromHole());
    w.match->TryPlaceItemAtHole(0);
    EXPECT_FALSE(w.Has(0, S::AtHole)) << "no OverHole mark";
    GAME::AddState(w.Data(0), S::OverHole);
    GAME::AddState(w.Data(0), S::Matched);
    w.match->TryPlaceItemAtHole(0);
    EXPECT_FALSE(w.Has(0, S::AtHole)) << "matched";
    EXPECT_EQ(events.started, 0);
}

}  // namespace

// However it got there, a free item outside the box would make the level unwinnable: the polling
// drops it back in; a held or placed (kinematic) item is left to whoever moves it.
TEST(ItemsMatchRescue, AFreeItemOutsideTheBoxIsDroppedBackIn) {
    const Vec3 outside[] = {{0.0f, -3.0f, 0.0f}, {9.0f, 1.0f, 0.0f}, {0.0f, 1.0f, -9.0f}};
    for (const Vec3& p : outside) {
        ItemsTestWorld w;
        w.Generated();
        GAME::ItemRefs& item = w.Spawn(0, 0, Vec3(1.0f, 0.5f, 1.0f));
        GAME::ItemRefs& held = w.Spawn(1, 0, Vec3(-1.0f, 0.5f, 1.0f));
        w.Tick(0.2f);
        held.body->SetKinematic(true);
        item.GetObject().transform.SetPosition(p);
        held.GetObject().transform.SetPosition(p);
        w.Tick(0.3f);
        const Vec3 back = item.body->GetPosition();
        EXPECT_LT(std::fabs(back.x), 2.5f) << p.x << "," << p.y << "," << p.z;
        EXPECT_LT(std::fabs(back.z), 3.5f);
        EXPECT_GT(back.y, 0.0f);
        EXPECT_NEAR(glm::distance(held.body->GetPosition(), p), 0.0f, 1e-3f) << "a kinematic item stays";
    }
}
