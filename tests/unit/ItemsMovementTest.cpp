// Holding and dragging items: who may be caught, what a release does, the drag limits, the touch
// relays, and the faults of the catch/release pair (a sinking item caught again, a release of an item
// that is not held, a second catch over a first one, a stale over-the-hole mark).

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

class ItemsMovementTest : public ::testing::Test {
protected:
    // Drops item `id` of `group` over the hole and waits until it lies at a place.
    void PlaceOnHole(int id, int group, float dx = 0.0f) {
        w.Spawn(id, group, w.OverHole(dx));
        for (int i = 0; i < 120 && !w.Has(id, S::AtHole) && !w.Has(id, S::Matched); ++i) w.Frames(1);
        ASSERT_TRUE(w.Has(id, S::AtHole) || w.Has(id, S::Matched)) << "item " << id << " was not placed";
    }
    // Holds the pointer over `world` for `frames` frames.
    void HoldPointerAt(const Vec3& world, int frames) {
        for (int i = 0; i < frames; ++i) {
            w.Pointer(world, true);
            w.Frames(1);
        }
    }
    // A level runs; item 0 of group 0 lies on the left place and item 1 of another group, dropped over
    // the hole, is being kicked off.
    void KickAStrangerOffTheHole() {
        w.Generated();
        w.Run();
        PlaceOnHole(0, 0);
        w.Spawn(1, 1, w.OverHole(0.45f));
        for (int i = 0; i < 60 && !w.Has(1, S::Kicked); ++i) w.Frames(1);
        ASSERT_TRUE(w.Has(1, S::Kicked));
    }
    // As above, and item 1 still lies over the hole with its OverHole mark when its Kicked mark runs
    // out (held there, as if the kick had not carried it off).
    void LeaveAStrangerMarkedOverTheHole() {
        KickAStrangerOffTheHole();
        ASSERT_TRUE(w.Has(1, S::OverHole));
        while (w.Has(1, S::Kicked)) {
            w.Item(1).GetTransform().SetPosition(w.OverHole(0.45f));
            w.Frames(1);
        }
        ASSERT_TRUE(w.Has(1, S::OverHole));
    }

    ItemsTestWorld w;
    ItemEventsRecorder events;
};

TEST_F(ItemsMovementTest, ACatchHoldsTheItemOnlyWhileALevelRuns) {
    w.Spawn(0, 0, w.AwayFromHole());
    w.Generated();
    w.Tick(0.5f);
    Events::Items.Catch.Raise(0);
    EXPECT_FALSE(w.Has(0, S::Catched)) << "no level is running";
    w.Run();
    Events::Items.Catch.Raise(0);
    EXPECT_TRUE(w.Has(0, S::Catched));
    EXPECT_EQ(GAME::Datas::Temp().lastCatchedItemId, 0);
    EXPECT_TRUE(w.Item(0).body->IsKinematic());
    EXPECT_EQ(w.Item(0).collider->layer, w.content.items.holeLayerId);
    w.Tick(0.5f);
    EXPECT_NEAR(w.Scale(0), w.content.items.scalePercentWhenCatched / 100.0f, 1e-4f);
    Events::Items.Release.Raise();
    EXPECT_FALSE(w.Has(0, S::Catched));
    EXPECT_FALSE(w.Item(0).body->IsKinematic()) << "let go away from the hole it falls";
    w.Tick(0.5f);
    EXPECT_NEAR(w.Scale(0), 1.0f, 1e-4f);
    EXPECT_EQ(w.Item(0).collider->layer, w.content.items.holeLayerId) << "the layer is not reset on release";
}

TEST_F(ItemsMovementTest, TouchesOnAnItemRaiseCatchWithItsIdAndRelease) {
    w.Spawn(0, 0, w.AwayFromHole(-1.0f));
    w.Spawn(1, 1, w.AwayFromHole(1.0f));
    w.Generated();
    w.Generated();  // a second Init must not double the relays
    w.Run();
    w.Tick(0.6f);
    const Vec3 at = w.Position(1);
    w.Pointer(at, true);
    w.Frames(1);
    EXPECT_EQ(events.catches, 1);
    EXPECT_TRUE(w.Has(1, S::Catched));
    w.Pointer(at, false);
    w.Frames(1);
    EXPECT_EQ(events.releases, 1);
    EXPECT_FALSE(w.Has(1, S::Catched));
}

TEST_F(ItemsMovementTest, AHeldItemFollowsTheFingerWithinTheLimits) {
    const auto& s = w.content.items;
    w.Spawn(0, 0, w.AwayFromHole());
    w.Generated();
    w.Run();
    w.Tick(0.5f);
    struct Case {
        const char* name;
        Vec3 finger;  // a point on the floor (or beyond it)
        float x, z;   // where the item settles
    };
    const float m = s.itemPosXOffsetFor18x39And3x4.x;  // the harness screen is 18:39
    const Case cases[] = {
        {"inside", {0.5f, 0.0f, 0.5f}, 0.5f + s.catchedItemPosOffset.x, 0.5f + s.catchedItemPosOffset.z},
        {"far right of the box", {-9.0f, 0.0f, 0.0f}, -m, s.catchedItemPosOffset.z},
        {"far left of the box", {9.0f, 0.0f, 0.0f}, m, s.catchedItemPosOffset.z},
        {"towards the camera", {0.0f, 0.0f, -9.0f}, 0.0f, s.itemPosZOffsetRange.x},
        {"beyond the back wall, off the floor", {0.0f, 0.0f, 12.0f}, 0.0f, s.itemPosZOffsetRange.y},
    };
    Events::Items.Catch.Raise(0);
    for (const Case& c : cases) {
        HoldPointerAt(c.finger, 90);
        const Vec3 p = w.Position(0);
        EXPECT_NEAR(p.x, c.x, 0.02f) << c.name;
        EXPECT_NEAR(p.z, c.z, 0.02f) << c.name;
        EXPECT_NEAR(p.y, s.movingPosY + s.catchedItemPosOffset.y, 0.05f) << c.name;
    }
}

TEST_F(ItemsMovementTest, AFollowRateOfOneStepOrMoreJumpsToTheTarget) {
    w.content.items.catchedMoveXZSpeed = 1000.0f;
    w.content.items.catchedMoveYSpeed = 1000.0f;
    w.Spawn(0, 0, w.AwayFromHole());
    w.Generated();
    w.Run();
    w.Tick(0.5f);
    Events::Items.Catch.Raise(0);
    const Vec3 finger(1.0f, 0.0f, 0.0f);
    w.Pointer(finger, true);
    w.Frames(2);  // the pointer is latched in the first frame's input phase
    const Vec3 expected =
        finger + Vec3(0.0f, w.content.items.movingPosY, 0.0f) + w.content.items.catchedItemPosOffset;
    const Vec3 p = w.Position(0);
    EXPECT_NEAR(p.x, expected.x, 1e-3f);
    EXPECT_NEAR(p.y, expected.y, 1e-2f);
    EXPECT_NEAR(p.z, expected.z, 1e-3f);
}

TEST_F(ItemsMovementTest, AFingerOverTheHoleOpeningStillDrivesTheItemThere) {
    w.Spawn(0, 0, w.AwayFromHole());
    w.Generated();
    w.Run();
    w.Tick(0.5f);
    Events::Items.Catch.Raise(0);
    HoldPointerAt(w.HoleCentre(), 90);
    const Vec3 p = w.Position(0);
    EXPECT_NEAR(p.x, w.HoleCentre().x, 0.05f);
    EXPECT_NEAR(p.z, w.HoleCentre().z + w.content.items.catchedItemPosOffset.z, 0.05f);
    EXPECT_FALSE(w.Has(0, S::OverHole)) << "a held item is never placed";
    EXPECT_FALSE(w.Has(0, S::AtHole));
}

TEST_F(ItemsMovementTest, ReleasedOverTheHoleItIsPlacedByTheNextPollingPass) {
    w.Spawn(0, 0, w.AwayFromHole());
    w.Generated();
    w.Run();
    w.Tick(0.5f);
    Events::Items.Catch.Raise(0);
    HoldPointerAt(w.HoleCentre() - w.content.items.catchedItemPosOffset, 60);
    w.Tick(1.0f);
    EXPECT_FALSE(w.Has(0, S::AtHole)) << "not while held";
    Events::Items.Release.Raise();
    w.Tick(0.2f);
    EXPECT_TRUE(w.Has(0, S::AtHole));
    w.Tick(0.5f);
    const Vec3 p = w.Position(0);
    EXPECT_NEAR(glm::distance(p, w.LeftPoint()), 0.0f, 1e-3f);
}

TEST_F(ItemsMovementTest, PickingUpTheLeftPlaceItemFreesThePlaceAndItTakesItAgain) {
    w.Generated();
    w.Run();
    PlaceOnHole(0, 0);
    w.Tick(0.5f);
    Events::Items.Catch.Raise(0);
    EXPECT_FALSE(w.Has(0, S::AtHole)) << "catching frees the left place";
    HoldPointerAt(w.HoleCentre() - w.content.items.catchedItemPosOffset, 30);
    Events::Items.Release.Raise();
    w.Tick(1.0f);
    EXPECT_TRUE(w.Has(0, S::AtHole));
    EXPECT_NEAR(glm::distance(w.Position(0), w.LeftPoint()), 0.0f, 1e-3f);
}

// Fault: a Matched item could be caught again; the catch killed its shrink and the next release
// restored it to full size, a ghost at the bottom of the hole.
TEST_F(ItemsMovementTest, ASinkingMatchedItemCannotBeCaughtAndARefusedTouchDoesNotRestoreIt) {
    w.Generated();
    w.Run();
    PlaceOnHole(0, 0);
    PlaceOnHole(1, 0, 0.45f);
    ASSERT_TRUE(w.Has(0, S::Matched));
    const auto& e = w.content.items.matchEffect;
    w.Tick(e.beforeMatchDelay + e.moveToMatchTime + e.moveToHoleDelay + 0.05f);  // shrinking now
    Events::Items.Catch.Raise(1);
    EXPECT_FALSE(w.Has(1, S::Catched));
    Events::Items.Release.Raise();
    w.Tick(2.0f);
    EXPECT_EQ(w.Scale(0), 0.0f);
    EXPECT_EQ(w.Scale(1), 0.0f) << "the refused touch's release left the shrink alone";
}

TEST_F(ItemsMovementTest, AnItemBeingKickedCannotBeCaught) {
    KickAStrangerOffTheHole();
    Events::Items.Catch.Raise(1);
    EXPECT_FALSE(w.Has(1, S::Catched));
}

// Fault: a second catch replaced the caught id and left the first item Catched for good: never placed,
// never matched, the level never won.
TEST_F(ItemsMovementTest, ASecondCatchReleasesTheFirstItem) {
    w.Spawn(0, 0, w.AwayFromHole(-1.0f));
    w.Spawn(1, 1, w.AwayFromHole(1.0f));
    w.Generated();
    w.Run();
    w.Tick(0.5f);
    Events::Items.Catch.Raise(0);
    Events::Items.Catch.Raise(1);
    EXPECT_FALSE(w.Has(0, S::Catched));
    EXPECT_FALSE(w.Item(0).body->IsKinematic()) << "the first item dropped";
    EXPECT_TRUE(w.Has(1, S::Catched));
    EXPECT_EQ(events.releases, 1);
    Events::Items.Release.Raise();
    EXPECT_FALSE(w.Has(1, S::Catched));
    // A second down on the item already held adds no second Catched that no release would remove.
    Events::Items.Catch.Raise(1);
    Events::Items.Catch.Raise(1);
    Events::Items.Release.Raise();
    EXPECT_FALSE(w.Has(1, S::Catched));
}

TEST_F(ItemsMovementTest, AReleaseWhenNothingIsHeldChangesNothing) {
    w.Spawn(0, 0, w.AwayFromHole());
    w.Generated();
    w.Run();
    w.Tick(0.5f);
    Events::Items.Catch.Raise(0);
    Events::Items.Release.Raise();
    w.Tick(0.5f);
    w.Item(0).toScale->localScale = Vec3(0.5f);  // as if an effect were scaling it
    Events::Items.Release.Raise();
    w.Tick(0.5f);
    EXPECT_EQ(w.Scale(0), 0.5f);
}

TEST_F(ItemsMovementTest, ALevelFailedReleasesTheHeldItem) {
    w.Spawn(0, 0, w.AwayFromHole());
    w.Generated();
    w.Run();
    w.Tick(0.5f);
    Events::Items.Catch.Raise(0);
    Events::Levels.LevelFailed.Raise();
    EXPECT_FALSE(w.Has(0, S::Catched));
    EXPECT_FALSE(w.Item(0).body->IsKinematic());
}

// Fault: the polling skips held items, so an OverHole mark taken before the catch stayed while the
// item was carried away; the release then left it hanging kinematic in the air or sent it onto the hole.
TEST_F(ItemsMovementTest, AnItemCarriedAwayFromTheHoleLosesItsStaleOverHoleMark) {
    LeaveAStrangerMarkedOverTheHole();
    Events::Items.Catch.Raise(1);
    ASSERT_TRUE(w.Has(1, S::Catched));
    HoldPointerAt(w.AwayFromHole(1.0f), 60);
    const int kicksBefore = events.kicked;
    Events::Items.Release.Raise();
    EXPECT_FALSE(w.Has(1, S::OverHole));
    EXPECT_FALSE(w.Item(1).body->IsKinematic()) << "it falls where it was let go";
    w.Tick(1.5f);
    EXPECT_FALSE(w.Has(1, S::AtHole));
    EXPECT_EQ(events.kicked, kicksBefore) << "no kick far from the hole";
    EXPECT_GT(glm::distance(w.Position(1), w.HoleCentre()), w.content.items.holeRadius);
}

// The polling skips held items and places an item only when its OverHole mark is new: an item caught
// while marked and let go over the hole again is placed (here: kicked off) by the release alone.
TEST_F(ItemsMovementTest, AnItemCaughtWhileMarkedOverTheHoleAndDroppedThereIsTakenByTheHole) {
    LeaveAStrangerMarkedOverTheHole();
    Events::Items.Catch.Raise(1);
    ASSERT_TRUE(w.Has(1, S::Catched));
    HoldPointerAt(w.OverHole(0.45f) - w.content.items.catchedItemPosOffset, 30);
    ASSERT_TRUE(w.Has(1, S::OverHole)) << "let go over the hole";
    const int kicksBefore = events.kicked;
    Events::Items.Release.Raise();
    EXPECT_FALSE(w.Item(1).body->IsKinematic()) << "not left hanging over the hole";
    w.Tick(1.0f);
    EXPECT_EQ(events.kicked, kicksBefore + 1) << "the left place holds another group: it is kicked off";
    EXPECT_TRUE(w.Has(0, S::AtHole));
}

TEST_F(ItemsMovementTest, CatchingAnItemOnItsWayToTheHoleHandsItToTheFinger) {
    w.Generated();
    w.Run();
    w.Spawn(0, 0, w.OverHole());
    for (int i = 0; i < 60 && !w.Has(0, S::AtHole); ++i) w.Frames(1);
    ASSERT_TRUE(w.Has(0, S::AtHole));
    Events::Items.Catch.Raise(0);  // the move onto the left place has just begun
    const Vec3 finger(0.0f, 0.0f, 1.5f);
    HoldPointerAt(finger, 90);
    const Vec3 p = w.Position(0);
    EXPECT_NEAR(p.z, finger.z + w.content.items.catchedItemPosOffset.z, 0.05f);
    EXPECT_GT(glm::distance(p, w.LeftPoint()), 1.0f);
}

}  // namespace
