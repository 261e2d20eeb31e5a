// Physics on Bullet, driven by the engine's fixed step: resting, kinematic pushes, layers and the
// collision matrix, ray casts, destruction mid-frame, compound scale changes, velocity changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"

namespace {

using platform::Collider;
using platform::ColliderShape;
using platform::CollisionMatrix;
using platform::Engine;
using platform::GameObject;
using platform::PhysicsWorld;
using platform::Quat;
using platform::Ray;
using platform::RaycastHit;
using platform::RigidBody;
using platform::ShapeType;
using platform::Vec3;

constexpr float kStep = 0.02f;

ColliderShape Shape(ShapeType type, const Vec3& size, const Vec3& position = Vec3(0.0f)) {
    ColliderShape s;
    s.type = type;
    s.size = size;
    s.position = position;
    return s;
}

Collider& AddBoxCollider(GameObject& o, const Vec3& size) {
    auto& c = o.AddComponent<Collider>();
    c.shapes = {Shape(ShapeType::Box, size)};
    return c;
}

class PhysicsTest : public ::testing::Test {
protected:
    explicit PhysicsTest(const CollisionMatrix& matrix = CollisionMatrix{}) : world(engine, matrix) {}

    GameObject& Static(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0) {
        GameObject& o = engine.CreateObject(name);
        o.layer = layer;
        o.transform.localPosition = position;
        AddBoxCollider(o, size);
        return o;
    }
    RigidBody& Dynamic(const std::string& name, const Vec3& position, const Vec3& size, float mass = 1.0f,
                       int layer = 0) {
        GameObject& o = engine.CreateObject(name);
        o.layer = layer;
        o.transform.localPosition = position;
        auto& rb = o.AddComponent<RigidBody>();
        rb.mass = mass;
        AddBoxCollider(o, size);
        return rb;
    }
    void Run(float seconds) {
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i) engine.Tick(kStep);
    }
    bool CastDown(const Vec3& from, RaycastHit& hit, uint32_t mask = 0xFFFFFFFFu, float distance = 100.0f) {
        return world.Raycast(Ray{from, Vec3(0, -1, 0)}, distance, mask, hit);
    }

    Engine engine;
    PhysicsWorld world;
};

TEST_F(PhysicsTest, WorldIsTheEnginesAndStepsThroughItsHook) {
    EXPECT_EQ(PhysicsWorld::Current(), &world);
    EXPECT_EQ(PhysicsWorld::Of(engine), &world);
    RigidBody& box = Dynamic("box", Vec3(0, 5, 0), Vec3(1.0f));
    engine.Tick(0.01f);  // below one fixed step: no physics yet
    EXPECT_FLOAT_EQ(box.GetTransform().localPosition.y, 5.0f);
    engine.Tick(0.01f);  // one step of gravity
    EXPECT_LT(box.GetTransform().localPosition.y, 5.0f);
}

TEST_F(PhysicsTest, BoxDroppedOnStaticFloorComesToRestOnIt) {
    Static("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    RigidBody& box = Dynamic("box", Vec3(0.3f, 3, -0.2f), Vec3(1.0f));
    EXPECT_EQ(world.BodyCount(), 1u);
    Run(3.0f);
    EXPECT_EQ(world.StaticColliderCount(), 1u);
    const Vec3 p = box.GetTransform().GetPosition();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);  // its half height above the floor's top
    EXPECT_NEAR(p.x, 0.3f, 0.02f);
    EXPECT_NEAR(p.z, -0.2f, 0.02f);
    EXPECT_NEAR(glm::length(box.GetVelocity()), 0.0f, 0.05f);
    EXPECT_EQ(box.GetPosition(), p);  // the body's pose is the one written back
}

struct Mover : platform::Component {
    RigidBody* body = nullptr;
    Vec3 velocity{0.0f};
    void FixedUpdate() override {
        body->MovePosition(body->GetPosition() + velocity * platform::Time::FixedDeltaTime());
    }
};

TEST_F(PhysicsTest, KinematicMovePositionPushesARowOfDynamicBoxes) {
    Static("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    std::vector<RigidBody*> row;
    const float startX[] = {1.0f, 1.6f, 2.2f};
    for (float x : startX) row.push_back(&Dynamic("row", Vec3(x, 0.25f, 0), Vec3(0.5f)));
    RigidBody& pusher = Dynamic("pusher", Vec3(-0.5f, 0.25f, 0), Vec3(0.5f));
    pusher.SetKinematic(true);
    auto& mover = pusher.GetObject().AddComponent<Mover>();
    mover.body = &pusher;
    mover.velocity = Vec3(2.0f, 0, 0);
    Run(0.2f);  // the row settles
    Run(1.5f);

    const Vec3 p = pusher.GetTransform().GetPosition();
    EXPECT_GT(p.x, 2.0f);                // it went where it was moved, not stopped by the boxes
    EXPECT_NEAR(p.y, 0.25f, 1e-4f);      // no gravity on a kinematic body
    EXPECT_EQ(pusher.GetPosition(), p);  // the move also moved the Transform
    for (std::size_t i = 0; i < row.size(); ++i) {
        const Vec3 b = row[i]->GetTransform().GetPosition();
        EXPECT_GT(b.x, p.x + 0.4f) << "box " << i << " was not pushed ahead";
        EXPECT_GT(b.x, startX[i] + 0.5f) << "box " << i;
    }
}

TEST_F(PhysicsTest, KinematicBodyFollowsATweenedTransformAndPushes) {
    Static("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    RigidBody& ball = Dynamic("ball", Vec3(1.0f, 0.25f, 0), Vec3(0.5f));
    RigidBody& pusher = Dynamic("pusher", Vec3(-1.0f, 0.25f, 0), Vec3(0.5f));
    pusher.SetKinematic(true);
    Run(0.2f);
    engine.Tweens().Move(pusher.GetTransform(), Vec3(2.0f, 0.25f, 0), 1.0f);
    Run(1.2f);
    EXPECT_NEAR(pusher.GetPosition().x, 2.0f, 1e-4f);
    EXPECT_GT(ball.GetTransform().GetPosition().x, 2.3f);

    // Back to dynamic: it drops from where it is, at rest.
    pusher.GetTransform().SetPosition(Vec3(-3.0f, 2.0f, 0));
    pusher.SetKinematic(false);
    EXPECT_FALSE(pusher.IsKinematic());
    EXPECT_EQ(pusher.GetVelocity(), Vec3(0.0f));
    EXPECT_NEAR(pusher.GetPosition().y, 2.0f, 1e-5f);
    Run(2.0f);
    EXPECT_NEAR(pusher.GetTransform().GetPosition().x, -3.0f, 0.02f);
    EXPECT_NEAR(pusher.GetTransform().GetPosition().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, SettingTheTransformOfADynamicBodyTeleportsIt) {
    Static("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    RigidBody& box = Dynamic("box", Vec3(0, 0.25f, 0), Vec3(0.5f));
    Run(1.0f);
    box.GetTransform().SetPosition(Vec3(4.0f, 3.0f, 1.0f));
    engine.Tick(kStep);
    EXPECT_NEAR(box.GetPosition().x, 4.0f, 1e-4f);
    EXPECT_LT(box.GetPosition().y, 3.0f);  // and it falls from there
    EXPECT_GT(box.GetPosition().y, 2.9f);
}

class LayeredPhysicsTest : public PhysicsTest {
protected:
    static CollisionMatrix Matrix() {
        CollisionMatrix m;
        m.Set(3, 4, false);
        return m;
    }
    LayeredPhysicsTest() : PhysicsTest(Matrix()) {}
};

TEST_F(LayeredPhysicsTest, IgnoredLayersDoNotCollideAndALayerChangeTakesEffect) {
    Static("floor", Vec3(0, -0.5f, 0), Vec3(30, 1, 30), 4);
    RigidBody& ghost = Dynamic("ghost", Vec3(0, 1, 0), Vec3(0.5f), 1.0f, 3);
    RigidBody& solid = Dynamic("solid", Vec3(3, 1, 0), Vec3(0.5f), 1.0f, 0);
    // The layer of a body is the layer of its first collider's object (a child here).
    GameObject& late = engine.CreateObject("late");
    late.transform.localPosition = Vec3(-3, 5, 0);
    auto& lateBody = late.AddComponent<RigidBody>();
    GameObject& lateCollider = engine.CreateObject("lateCollider", &late.transform);
    lateCollider.layer = 3;
    AddBoxCollider(lateCollider, Vec3(0.5f));

    Run(0.3f);  // late is still in the air
    lateCollider.layer = 0;
    Run(2.0f);
    EXPECT_LT(ghost.GetTransform().GetPosition().y, -2.0f);  // through the floor
    EXPECT_NEAR(solid.GetTransform().GetPosition().y, 0.25f, 0.02f);
    EXPECT_NEAR(lateBody.GetTransform().GetPosition().y, 0.25f, 0.02f);

    // Resting bodies stop colliding when their layer becomes an ignored one.
    solid.GetObject().layer = 3;
    lateCollider.layer = 3;
    Run(1.0f);
    EXPECT_LT(solid.GetTransform().GetPosition().y, -1.0f);
    EXPECT_LT(lateBody.GetTransform().GetPosition().y, -1.0f);
}

TEST_F(LayeredPhysicsTest, AStaticColliderFollowsItsLayer) {
    GameObject& floor = Static("floor", Vec3(0, -0.5f, 0), Vec3(30, 1, 30), 0);
    RigidBody& box = Dynamic("box", Vec3(0, 0.25f, 0), Vec3(0.5f), 1.0f, 3);
    Run(0.5f);
    EXPECT_NEAR(box.GetTransform().GetPosition().y, 0.25f, 0.02f);
    floor.layer = 4;
    Run(1.0f);
    EXPECT_LT(box.GetTransform().GetPosition().y, -1.0f);
}

TEST_F(PhysicsTest, RaycastRespectsDistanceAndLayerMaskAndReportsTheCollider) {
    GameObject& floor = Static("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), 9);
    // A kinematic body at y = 3 with two colliders on children; the ray finds the one under it.
    GameObject& item = engine.CreateObject("item");
    item.layer = 2;
    item.transform.localPosition = Vec3(0, 3, 0);
    auto& body = item.AddComponent<RigidBody>();
    body.SetKinematic(true);
    GameObject& left = engine.CreateObject("left", &item.transform);
    left.layer = 2;
    left.transform.localPosition = Vec3(-1, 0, 0);
    Collider& leftCollider = AddBoxCollider(left, Vec3(1.0f));
    GameObject& right = engine.CreateObject("right", &item.transform);
    right.transform.localPosition = Vec3(1, 0, 0);
    Collider& rightCollider = AddBoxCollider(right, Vec3(1.0f));

    RaycastHit hit;
    ASSERT_TRUE(CastDown(Vec3(1, 10, 0), hit));
    EXPECT_EQ(hit.collider, &rightCollider);
    EXPECT_EQ(hit.body, &body);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    ASSERT_TRUE(CastDown(Vec3(-1, 10, 0), hit));
    EXPECT_EQ(hit.collider, &leftCollider);

    // Layer mask: only the floor's layer.
    ASSERT_TRUE(CastDown(Vec3(1, 10, 0), hit, 1u << 9));
    EXPECT_EQ(hit.collider, floor.GetComponent<Collider>());
    EXPECT_EQ(hit.body, nullptr);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_FALSE(CastDown(Vec3(1, 10, 0), hit, 1u << 5));

    // Distance: the floor is 10 away.
    EXPECT_FALSE(CastDown(Vec3(3, 10, 0), hit, 1u << 9, 9.9f));
    EXPECT_TRUE(CastDown(Vec3(3, 10, 0), hit, 1u << 9, 10.1f));

    // A layer change is seen by the next ray cast, without a step in between.
    left.layer = 9;
    ASSERT_TRUE(CastDown(Vec3(1, 10, 0), hit, 1u << 9));
    EXPECT_EQ(hit.body, &body);

    // A moved static collider is found where it now is.
    floor.transform.localPosition = Vec3(0, -2.5f, 0);
    ASSERT_TRUE(CastDown(Vec3(3, 10, 0), hit, 1u << 9));
    EXPECT_NEAR(hit.distance, 12.0f, 1e-3f);

    // A child moved within its body is found where it now is, and no longer where it was.
    right.transform.localPosition = Vec3(3, 0, 0);
    ASSERT_TRUE(CastDown(Vec3(3, 10, 0), hit, 1u << 9));
    EXPECT_EQ(hit.collider, &rightCollider);
    ASSERT_TRUE(CastDown(Vec3(1, 10, 0), hit, 1u << 9));
    EXPECT_EQ(hit.body, nullptr);  // through to the floor
}

TEST_F(PhysicsTest, ChildColliderScaleChangesUpdateTheCompound) {
    Static("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), 9);
    GameObject& item = engine.CreateObject("item");
    item.transform.localPosition = Vec3(0, 5, 0);
    auto& body = item.AddComponent<RigidBody>();
    body.SetKinematic(true);
    GameObject& toScale = engine.CreateObject("toScale", &item.transform);
    GameObject& collider = engine.CreateObject("collider", &toScale.transform);
    collider.transform.localPosition = Vec3(0, 0.5f, 0);  // the box's bottom sits at the item's origin
    AddBoxCollider(collider, Vec3(1.0f));

    RaycastHit hit;
    ASSERT_TRUE(CastDown(Vec3(0.3f, 10, 0), hit));
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-3f);

    engine.Tweens().Scale(toScale.transform, Vec3(2.0f), 0.2f);
    Run(0.3f);
    ASSERT_TRUE(CastDown(Vec3(0.3f, 10, 0), hit));
    EXPECT_NEAR(hit.point.y, 7.0f, 1e-3f);  // twice as high, the child's offset scaled too

    toScale.transform.localScale = Vec3(0.0f);  // shrunk away: the ray goes through to the floor
    ASSERT_TRUE(CastDown(Vec3(0.3f, 10, 0), hit));
    EXPECT_EQ(hit.body, nullptr);
    Run(0.1f);  // and a step with a zero scale is fine

    // A dynamic body settles on its new size.
    toScale.transform.localScale = Vec3(1.5f);
    body.SetKinematic(false);
    Run(2.0f);
    ASSERT_TRUE(CastDown(Vec3(0.3f, 10, 0), hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 0.03f);
    EXPECT_NEAR(item.transform.GetPosition().y, 0.0f, 0.03f);
}

TEST_F(PhysicsTest, ScaleOfTheBodyObjectItselfScalesItsShapes) {
    RigidBody& box = Dynamic("box", Vec3(0, 5, 0), Vec3(1.0f));
    box.SetKinematic(true);
    box.GetTransform().localScale = Vec3(3.0f);
    RaycastHit hit;
    ASSERT_TRUE(CastDown(Vec3(1.2f, 10, 0), hit));
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-3f);
}

struct DestroyOnFixedUpdate : platform::Component {
    GameObject* victim = nullptr;
    void FixedUpdate() override {
        if (victim) GetObject().GetEngine().Destroy(*victim);
        victim = nullptr;
    }
};

TEST_F(PhysicsTest, BodiesDestroyedMidFrameLeaveNothingBehind) {
    Static("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    // An item with its collider on a child, destroyed in FixedUpdate, right before the physics step.
    GameObject& item = engine.CreateObject("item");
    item.transform.localPosition = Vec3(0, 2, 0);
    item.AddComponent<RigidBody>();
    GameObject& part = engine.CreateObject("part", &item.transform);
    AddBoxCollider(part, Vec3(1.0f));
    RigidBody& other = Dynamic("other", Vec3(3, 2, 0), Vec3(1.0f));
    auto& killer = engine.CreateObject("killer").AddComponent<DestroyOnFixedUpdate>();
    Run(0.1f);
    EXPECT_EQ(world.BodyCount(), 2u);

    killer.victim = &item;
    Run(0.1f);
    EXPECT_EQ(world.BodyCount(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(CastDown(Vec3(0, 10, 0), hit));
    EXPECT_EQ(hit.body, nullptr);  // the floor, not the destroyed item

    // Destroyed from outside a frame, and a lone collider of a body destroyed: the body keeps going.
    GameObject& item2 = engine.CreateObject("item2");
    item2.transform.localPosition = Vec3(-3, 1, 0);
    auto& body2 = item2.AddComponent<RigidBody>();
    GameObject& a = engine.CreateObject("a", &item2.transform);
    AddBoxCollider(a, Vec3(1.0f));
    GameObject& b = engine.CreateObject("b", &item2.transform);
    b.transform.localPosition = Vec3(0, 0, 2);
    AddBoxCollider(b, Vec3(1.0f));
    Run(0.1f);
    engine.Destroy(a);
    Run(1.0f);
    ASSERT_TRUE(CastDown(Vec3(-3, 10, 2), hit));
    EXPECT_EQ(hit.body, &body2);
    EXPECT_EQ(hit.collider, b.GetComponent<Collider>());
    EXPECT_FALSE(CastDown(Vec3(-3, 10, 0), hit, ~1u));  // nothing but the floor (layer 0) where a was

    engine.Destroy(other.GetObject());
    engine.Destroy(item2);
    Run(0.1f);
    EXPECT_EQ(world.BodyCount(), 0u);
    EXPECT_EQ(world.StaticColliderCount(), 1u);
}

TEST_F(PhysicsTest, DeactivatingABodyRemovesItAndReactivatingRestoresIt) {
    RigidBody& box = Dynamic("box", Vec3(0, 5, 0), Vec3(1.0f));
    box.SetKinematic(true);
    RaycastHit hit;
    ASSERT_TRUE(CastDown(Vec3(0, 10, 0), hit));
    box.GetObject().SetActive(false);
    EXPECT_EQ(world.BodyCount(), 0u);
    EXPECT_FALSE(CastDown(Vec3(0, 10, 0), hit));
    EXPECT_EQ(world.StaticColliderCount(), 0u);  // its collider did not turn into a static one
    box.GetObject().SetActive(true);
    EXPECT_TRUE(box.IsKinematic());
    ASSERT_TRUE(CastDown(Vec3(0, 10, 0), hit));
    EXPECT_EQ(hit.body, &box);
}

TEST_F(PhysicsTest, AColliderAloneBecomesStaticUntilABodyIsAddedAboveIt) {
    GameObject& item = engine.CreateObject("item");
    item.transform.localPosition = Vec3(0, 3, 0);
    GameObject& part = engine.CreateObject("part", &item.transform);
    AddBoxCollider(part, Vec3(1.0f));
    Run(0.1f);
    EXPECT_EQ(world.StaticColliderCount(), 1u);
    item.AddComponent<RigidBody>();
    Run(0.5f);
    EXPECT_EQ(world.StaticColliderCount(), 0u);
    EXPECT_LT(item.transform.GetPosition().y, 2.0f);  // it falls as one body
}

TEST_F(PhysicsTest, AColliderMovedOutFromUnderItsBodyBecomesStatic) {
    GameObject& item = engine.CreateObject("item");
    item.transform.localPosition = Vec3(0, 3, 0);
    auto& body = item.AddComponent<RigidBody>();
    body.SetKinematic(true);
    GameObject& part = engine.CreateObject("part", &item.transform);
    Collider& collider = AddBoxCollider(part, Vec3(1.0f));
    RaycastHit hit;
    ASSERT_TRUE(CastDown(Vec3(0, 10, 0), hit));
    EXPECT_EQ(hit.body, &body);
    part.transform.SetParent(nullptr);
    item.transform.localPosition = Vec3(5, 3, 0);  // the body goes away; the part stays
    ASSERT_TRUE(CastDown(Vec3(0, 10, 0), hit));
    EXPECT_EQ(hit.body, nullptr);
    EXPECT_EQ(hit.collider, &collider);
    EXPECT_EQ(world.StaticColliderCount(), 1u);
    EXPECT_FALSE(CastDown(Vec3(5, 10, 0), hit));
}

// Whatever changed since the last ray or step, the next ray sees it: each case primes the world with
// rays on every layer and on the floor's alone, changes one thing, casts a floor ray (which must not
// leave the change behind for the other layers) and then the ray of the case.
struct RayAfterChange {
    const char* name;
    std::function<void(struct RayScene&)> change;
    Vec3 from;
    uint32_t mask;
    const char* hitName;  // the object of the collider hit; null: no hit
    float y;              // the hit's height
};

struct RayScene {
    GameObject* floor = nullptr;  // layer 9, top at y = 0
    RigidBody* crate = nullptr;   // layer 2, kinematic, top at y = 1 over x = 0
    GameObject* rack = nullptr;   // at x = 5, holding the static "shelf" (layer 3, top at y = 2.1)
    GameObject* shelf = nullptr;
    RigidBody* arm = nullptr;  // layer 4 at x = -5, with a "tip" collider (layer 6) 2 to its right
    GameObject* tip = nullptr;
    GameObject* carrier = nullptr;  // at z = 3, carrying the kinematic "cart" (layer 5, top at y = 1.5)
    RigidBody* cart = nullptr;
};

void PrintTo(const RayAfterChange& c, std::ostream* os) {
    *os << c.name;
}

class RayAfterChangeTest : public ::testing::TestWithParam<RayAfterChange> {};

TEST_P(RayAfterChangeTest, TheNextRaySeesTheChange) {
    const RayAfterChange& c = GetParam();
    Engine engine;
    PhysicsWorld world(engine, CollisionMatrix{});
    RayScene scene;
    scene.floor = &engine.CreateObject("floor");
    scene.floor->layer = 9;
    scene.floor->transform.localPosition = Vec3(0, -0.5f, 0);
    AddBoxCollider(*scene.floor, Vec3(20, 1, 20));
    GameObject& crate = engine.CreateObject("crate");
    crate.layer = 2;
    crate.transform.localPosition = Vec3(0, 0.5f, 0);
    scene.crate = &crate.AddComponent<RigidBody>();
    scene.crate->SetKinematic(true);
    AddBoxCollider(crate, Vec3(1.0f));
    scene.rack = &engine.CreateObject("rack");
    scene.rack->transform.localPosition = Vec3(5, 0, 0);
    scene.shelf = &engine.CreateObject("shelf", &scene.rack->transform);
    scene.shelf->layer = 3;
    scene.shelf->transform.localPosition = Vec3(0, 2, 0);
    AddBoxCollider(*scene.shelf, Vec3(1, 0.2f, 1));
    GameObject& arm = engine.CreateObject("arm");
    arm.layer = 4;
    arm.transform.localPosition = Vec3(-5, 1, 0);
    scene.arm = &arm.AddComponent<RigidBody>();
    scene.arm->SetKinematic(true);
    AddBoxCollider(arm, Vec3(1.0f));
    scene.tip = &engine.CreateObject("tip", &arm.transform);
    scene.tip->layer = 6;
    scene.tip->transform.localPosition = Vec3(2, 0, 0);
    AddBoxCollider(*scene.tip, Vec3(1.0f));
    scene.carrier = &engine.CreateObject("carrier");
    scene.carrier->transform.localPosition = Vec3(0, 0, 3);
    GameObject& cart = engine.CreateObject("cart", &scene.carrier->transform);
    cart.layer = 5;
    cart.transform.localPosition = Vec3(0, 1, 0);
    scene.cart = &cart.AddComponent<RigidBody>();
    scene.cart->SetKinematic(true);
    AddBoxCollider(cart, Vec3(1.0f));

    RaycastHit hit;
    const auto down = [&](const Vec3& from, uint32_t mask) {
        return world.Raycast(Ray{from, Vec3(0, -1, 0)}, 100.0f, mask, hit);
    };
    engine.Tick(kStep);
    for (float x : {-5.0f, -3.0f, 0.0f, 3.0f, 5.0f}) {
        down(Vec3(x, 10, 0), ~0u);
        down(Vec3(x, 10, 0), 1u << 9);
    }
    c.change(scene);
    ASSERT_TRUE(down(Vec3(c.from.x, 10, c.from.z), 1u << 9)) << "the floor";
    const bool found = down(c.from, c.mask);
    if (!c.hitName) {
        EXPECT_FALSE(found) << (found && hit.collider ? hit.collider->GetObject().name : std::string("?"));
        return;
    }
    ASSERT_TRUE(found);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->GetObject().name, c.hitName);
    EXPECT_NEAR(hit.point.y, c.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RayAfterChangeTest,
    ::testing::Values(
        RayAfterChange{"KinematicTransformWritten",
                       [](RayScene& s) { s.crate->GetTransform().SetPosition(Vec3(3, 2, 0)); },
                       Vec3(3, 10, 0), 1u << 2, "crate", 2.5f},
        RayAfterChange{"KinematicTransformLeftBehind",
                       [](RayScene& s) { s.crate->GetTransform().SetPosition(Vec3(3, 2, 0)); },
                       Vec3(0, 10, 0), 1u << 2, nullptr, 0.0f},
        RayAfterChange{"WrittenTwiceBetweenRays",
                       [](RayScene& s) {
                           s.crate->GetTransform().SetPosition(Vec3(3, 2, 0));
                           RaycastHit h;
                           PhysicsWorld::Of(s.crate->GetObject().GetEngine())
                               ->Raycast(Ray{Vec3(3, 10, 0), Vec3(0, -1, 0)}, 100.0f, 1u << 2, h);
                           s.crate->GetTransform().SetPosition(Vec3(3, 4, 0));
                       },
                       Vec3(3, 10, 0), 1u << 2, "crate", 4.5f},
        RayAfterChange{"ParentOfAStaticMoved",
                       [](RayScene& s) { s.rack->transform.localPosition = Vec3(5, 3, 0); }, Vec3(5, 10, 0),
                       1u << 3, "shelf", 5.1f},
        RayAfterChange{"ParentOfAStaticScaled",
                       [](RayScene& s) { s.rack->transform.localScale = Vec3(1, 2, 1); }, Vec3(5, 10, 0),
                       1u << 3, "shelf", 4.2f},
        RayAfterChange{"StaticMoved",
                       [](RayScene& s) { s.floor->transform.localPosition = Vec3(0, -2.5f, 0); },
                       Vec3(8, 10, 0), 1u << 9, "floor", -2.0f},
        RayAfterChange{"BodyDisabled", [](RayScene& s) { s.crate->GetObject().SetActive(false); },
                       Vec3(0, 10, 0), 1u << 2, nullptr, 0.0f},
        RayAfterChange{"BodyDisabledAndEnabledElsewhere",
                       [](RayScene& s) {
                           s.crate->GetObject().SetActive(false);
                           s.crate->GetTransform().SetPosition(Vec3(2, 3, 0));
                           s.crate->GetObject().SetActive(true);
                       },
                       Vec3(2, 10, 0), 1u << 2, "crate", 3.5f},
        RayAfterChange{"LayerChangedIntoTheRays", [](RayScene& s) { s.shelf->layer = 2; }, Vec3(5, 10, 0),
                       1u << 2, "shelf", 2.1f},
        RayAfterChange{"LayerChangedOutOfTheRays", [](RayScene& s) { s.crate->GetObject().layer = 5; },
                       Vec3(0, 10, 0), 1u << 2, nullptr, 0.0f},
        RayAfterChange{"ColliderLeftItsBodyOnAnotherLayer",
                       [](RayScene& s) {
                           s.tip->transform.SetParent(nullptr);
                           s.arm->GetTransform().localPosition = Vec3(-5, 6, 0);
                       },
                       Vec3(-3, 10, 0), 1u << 6, "tip", 1.5f},
        RayAfterChange{"ParentOfAKinematicMoved",
                       [](RayScene& s) { s.carrier->transform.localPosition = Vec3(0, 2, 3); },
                       Vec3(0, 10, 3), 1u << 5, "cart", 3.5f},
        RayAfterChange{"ParentOfAKinematicTurned",
                       [](RayScene& s) { s.carrier->transform.SetLocalEulerAngles(Vec3(0, 0, 90)); },
                       Vec3(-1, 10, 3), 1u << 5, "cart", 0.5f},
        RayAfterChange{"KinematicMadeDynamicAndBack",
                       [](RayScene& s) {
                           s.cart->SetKinematic(false);
                           s.cart->GetObject().GetEngine().Tick(kStep);
                           s.cart->SetKinematic(true);
                           s.cart->GetTransform().localPosition = Vec3(0, 4, 0);
                       },
                       Vec3(0, 10, 3), 1u << 5, "cart", 4.5f},
        RayAfterChange{"ChildOfABodyMoved",
                       [](RayScene& s) { s.tip->transform.localPosition = Vec3(0, 2, 0); }, Vec3(-5, 10, 0),
                       1u << 4, "tip", 3.5f}),
    [](const ::testing::TestParamInfo<RayAfterChange>& param) { return std::string(param.param.name); });

// The nearest hit wins whatever order the bodies were made in and however many share the ray's
// layers: a few are tested one by one, many through the broadphase; a compound's children too.
TEST(RaycastOrderTest, TheNearestOfManyBodiesAndChildrenIsHit) {
    struct Case {
        int boxes;     // stacked at x = 0, the lowest made first, each 1 higher than the last
        int children;  // parts of one kinematic column at x = 3, the lowest first
        uint32_t mask;
    };
    const Case cases[] = {{3, 3, 1u << 7}, {12, 24, 1u << 7}, {12, 24, ~0u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boxes << " boxes, " << c.children << " children");
        Engine engine;
        PhysicsWorld world(engine, CollisionMatrix{});
        for (int i = 0; i < c.boxes; ++i) {
            GameObject& o = engine.CreateObject("box" + std::to_string(i));
            o.layer = 7;
            o.transform.localPosition = Vec3(0, 2.0f * static_cast<float>(i), 0);
            AddBoxCollider(o, Vec3(1.0f));
        }
        GameObject& column = engine.CreateObject("column");
        column.layer = 7;
        auto& body = column.AddComponent<RigidBody>();
        body.SetKinematic(true);
        column.transform.localPosition = Vec3(3, 0, 0);
        auto& parts = column.AddComponent<Collider>();
        for (int i = 0; i < c.children; ++i)
            parts.shapes.push_back(
                Shape(ShapeType::Box, Vec3(1.0f), Vec3(0, 2.0f * static_cast<float>(i), 0)));
        RaycastHit hit;
        constexpr float kNear = 0.01f;  // Bullet's ray test is this close over tens of units
        const float top = 2.0f * static_cast<float>(c.boxes - 1) + 0.5f;
        ASSERT_TRUE(world.Raycast(Ray{Vec3(0, 50, 0), Vec3(0, -1, 0)}, 100.0f, c.mask, hit));
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->GetObject().name, "box" + std::to_string(c.boxes - 1));
        EXPECT_NEAR(hit.point.y, top, kNear);
        // From below, the lowest is nearest.
        ASSERT_TRUE(world.Raycast(Ray{Vec3(0, -10, 0), Vec3(0, 1, 0)}, 100.0f, c.mask, hit));
        EXPECT_EQ(hit.collider->GetObject().name, "box0");
        EXPECT_NEAR(hit.point.y, -0.5f, kNear);
        // The column: its highest part from above, its lowest from below.
        const float columnTop = 2.0f * static_cast<float>(c.children - 1) + 0.5f;
        ASSERT_TRUE(world.Raycast(Ray{Vec3(3, 50, 0), Vec3(0, -1, 0)}, 100.0f, c.mask, hit));
        EXPECT_EQ(hit.body, &body);
        EXPECT_NEAR(hit.point.y, columnTop, kNear);
        ASSERT_TRUE(world.Raycast(Ray{Vec3(3, -10, 0), Vec3(0, 1, 0)}, 100.0f, c.mask, hit));
        EXPECT_NEAR(hit.point.y, -0.5f, kNear);
        // Sideways through the boxes' column at the height of the third one from the top (or the
        // lowest): it is the only one on that line.
        const int k = std::max(0, c.boxes - 3);
        ASSERT_TRUE(world.Raycast(Ray{Vec3(-10, 2.0f * static_cast<float>(k), 0.2f), Vec3(1, 0, 0)}, 100.0f,
                                  c.mask, hit));
        EXPECT_EQ(hit.collider->GetObject().name, "box" + std::to_string(k));
        EXPECT_NEAR(hit.point.x, -0.5f, kNear);
        // And beyond the ray's length nothing is hit.
        EXPECT_FALSE(world.Raycast(Ray{Vec3(0, 50, 0), Vec3(0, -1, 0)}, 50.0f - top - 0.05f, c.mask, hit));
    }
}

// A static collider follows every Transform above it, seen by the next ray cast without a step: an
// ancestor's position, scale and rotation, and a new parent (the old one destroyed before the cast).
TEST_F(PhysicsTest, AStaticColliderFollowsEveryTransformAboveIt) {
    GameObject& grand = engine.CreateObject("grand");
    GameObject& parent = engine.CreateObject("parent", &grand.transform);
    GameObject& wall = engine.CreateObject("wall", &parent.transform);
    AddBoxCollider(wall, Vec3(1.0f));
    RaycastHit hit;
    auto topAt = [&](float x) { return CastDown(Vec3(x, 10, 0), hit) ? hit.point.y : -100.0f; };
    EXPECT_NEAR(topAt(0.0f), 0.5f, 1e-3f);
    EXPECT_NEAR(topAt(0.0f), 0.5f, 1e-3f);  // nothing moved: the same answer

    grand.transform.localPosition = Vec3(0, 2, 0);
    EXPECT_NEAR(topAt(0.0f), 2.5f, 1e-3f);
    parent.transform.localScale = Vec3(1, 3, 1);
    EXPECT_NEAR(topAt(0.0f), 3.5f, 1e-3f);
    parent.transform.SetLocalEulerAngles(Vec3(0, 0, 90));  // lying on its side: 3 wide, 1 high
    EXPECT_NEAR(topAt(1.2f), 2.5f, 1e-3f);
    EXPECT_LT(topAt(1.7f), -99.0f);

    GameObject& other = engine.CreateObject("other");
    other.transform.localPosition = Vec3(5, 0, 0);
    wall.transform.SetParent(&other.transform, false);
    engine.Destroy(parent);
    EXPECT_NEAR(topAt(5.0f), 0.5f, 1e-3f);
    EXPECT_LT(topAt(0.0f), -99.0f);
    EXPECT_EQ(world.StaticColliderCount(), 1u);
}

// A touch area: a collider under a falling body that stays a body of its own (joinsBody false) on a
// layer that collides with nothing. The ray finds it where the body now is; nothing lands on it; its
// moves wake no sleeping body.
class TouchAreaPhysicsTest : public PhysicsTest {
protected:
    static CollisionMatrix Matrix() {
        CollisionMatrix m;
        for (int layer = 0; layer < 32; ++layer) m.Set(14, layer, false);
        return m;
    }
    TouchAreaPhysicsTest() : PhysicsTest(Matrix()) {}
};

TEST_F(TouchAreaPhysicsTest, ATouchAreaFollowsItsBodyForRaysButTouchesNothing) {
    Static("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    RigidBody& item = Dynamic("item", Vec3(0, 2, 0), Vec3(1.0f, 0.1f, 0.1f));  // a thin bar
    GameObject& area = engine.CreateObject("area", &item.GetTransform());
    area.layer = 14;
    Collider& touch = AddBoxCollider(area, Vec3(1.0f, 0.5f, 0.5f));
    touch.joinsBody = false;
    RigidBody& sleeper = Dynamic("sleeper", Vec3(6, 0.5f, 0), Vec3(1.0f));
    RigidBody& dropped = Dynamic("dropped", Vec3(0.3f, 4, 0.2f), Vec3(0.2f));  // onto the area's edge
    Run(3.0f);  // long enough for the one at rest to fall asleep
    EXPECT_EQ(world.StaticColliderCount(), 2u) << "the floor and the area";
    EXPECT_NEAR(item.GetTransform().GetPosition().y, 0.05f, 0.03f) << "the bar lies as thin as it is";
    EXPECT_NEAR(dropped.GetTransform().GetPosition().y, 0.1f, 0.03f) << "the area holds nothing up";
    RaycastHit hit;
    // Beside the bar, within the area: the area is hit, and its object leads up to the item.
    ASSERT_TRUE(CastDown(Vec3(-0.3f, 5, 0.2f), hit, 1u << 14));
    EXPECT_EQ(hit.collider, &touch);
    EXPECT_EQ(hit.body, nullptr);
    EXPECT_NEAR(hit.point.y, item.GetTransform().GetPosition().y + 0.25f, 0.03f);
    ASSERT_TRUE(sleeper.IsSleeping());
    item.GetTransform().SetPosition(Vec3(-4, 0.05f, 0));  // the area moves with it
    Run(0.1f);
    EXPECT_TRUE(sleeper.IsSleeping()) << "a moving touch area woke a body";
    ASSERT_TRUE(CastDown(Vec3(-4.3f, 5, 0.2f), hit, 1u << 14));
    EXPECT_EQ(hit.collider, &touch);
}

TEST_F(PhysicsTest, AddVelocityChangeIsMassIndependent) {
    world.SetGravity(Vec3(0.0f));
    RigidBody& light = Dynamic("light", Vec3(0, 0, 0), Vec3(0.5f), 0.5f);
    RigidBody& heavy = Dynamic("heavy", Vec3(0, 0, 5), Vec3(0.5f), 50.0f);
    light.linearDamping = heavy.linearDamping = 0.0f;
    engine.Tick(kStep);
    light.AddVelocityChange(Vec3(3, 0, 0));
    heavy.AddVelocityChange(Vec3(3, 0, 0));
    EXPECT_NEAR(light.GetVelocity().x, 3.0f, 1e-5f);
    EXPECT_NEAR(heavy.GetVelocity().x, 3.0f, 1e-5f);
    Run(1.0f);
    EXPECT_NEAR(light.GetTransform().GetPosition().x, 3.0f, 0.01f);
    EXPECT_NEAR(heavy.GetTransform().GetPosition().x, 3.0f, 0.01f);

    // A kinematic body takes no velocity change.
    light.SetKinematic(true);
    light.AddVelocityChange(Vec3(0, 5, 0));
    EXPECT_EQ(light.GetVelocity(), Vec3(0.0f));
}

TEST_F(PhysicsTest, AFastSmallItemDoesNotTunnelThroughAWall) {
    world.SetGravity(Vec3(0.0f));
    Static("wall", Vec3(5, 0, 0), Vec3(0.1f, 4, 4));
    GameObject& ball = engine.CreateObject("ball");
    auto& body = ball.AddComponent<RigidBody>();
    auto& c = ball.AddComponent<Collider>();
    c.shapes = {Shape(ShapeType::Sphere, Vec3(0.1f))};
    engine.Tick(kStep);
    body.AddVelocityChange(Vec3(80, 0, 0));  // 1.6 m per step, 16 times its radius
    Run(0.5f);
    EXPECT_LT(ball.transform.GetPosition().x, 5.0f);
}

TEST_F(PhysicsTest, AFastItemSlidesAlongTheFloorWithoutCatchingOnIt) {
    Static("floor", Vec3(0, -0.5f, 0), Vec3(200, 1, 20));
    RigidBody& box = Dynamic("box", Vec3(0, 0.25f, 0), Vec3(0.5f));
    Run(0.2f);
    box.AddVelocityChange(Vec3(25, 0, 0));  // half a metre per step, more than its half size
    engine.Tick(kStep);
    engine.Tick(kStep);
    EXPECT_GT(box.GetTransform().GetPosition().x, 0.8f);
    EXPECT_NEAR(box.GetTransform().GetPosition().y, 0.25f, 0.05f);
}

TEST_F(PhysicsTest, EveryShapeTypeRestsOnTheFloorAtItsHeight) {
    Static("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    struct Case {
        ShapeType type;
        Vec3 size;
        float restY;
    };
    const Case cases[] = {
        {ShapeType::Box, Vec3(0.4f, 0.6f, 0.4f), 0.3f},
        {ShapeType::Sphere, Vec3(0.25f), 0.25f},
        {ShapeType::Cylinder, Vec3(0.3f, 0.8f, 0.0f), 0.4f},
        {ShapeType::Capsule, Vec3(0.2f, 1.0f, 0.0f), 0.5f},  // may topple: checked as a range below
        {ShapeType::Cone, Vec3(0.4f, 0.6f, 0.0f), 0.3f},
    };
    std::vector<RigidBody*> bodies;
    float x = -8.0f;
    for (const Case& k : cases) {
        GameObject& o = engine.CreateObject("shape");
        o.transform.localPosition = Vec3(x, 2.0f, 0);
        x += 3.0f;
        auto& rb = o.AddComponent<RigidBody>();
        rb.angularDamping = 0.9f;
        auto& c = o.AddComponent<Collider>();
        c.shapes = {Shape(k.type, k.size)};
        bodies.push_back(&rb);
    }
    Run(3.0f);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const float y = bodies[i]->GetTransform().GetPosition().y;
        if (cases[i].type == ShapeType::Capsule) {
            // Lying or standing: between its radius and its half height.
            EXPECT_GT(y, 0.2f - 0.03f) << "case " << i;
            EXPECT_LT(y, 0.5f + 0.03f) << "case " << i;
        } else {
            EXPECT_NEAR(y, cases[i].restY, 0.03f) << "case " << i;
        }
    }
}

TEST(PhysicsWorldLifetime, ComponentsAliveBeforeTheWorldArePickedUpAndTheWorldCanGoFirst) {
    Engine engine;
    GameObject& floor = engine.CreateObject("floor");
    floor.transform.localPosition = Vec3(0, -0.5f, 0);
    AddBoxCollider(floor, Vec3(10, 1, 10));
    GameObject& box = engine.CreateObject("box");
    box.transform.localPosition = Vec3(0, 2, 0);
    box.AddComponent<RigidBody>();
    AddBoxCollider(box, Vec3(1.0f));
    {
        PhysicsWorld world(engine, CollisionMatrix{});
        EXPECT_EQ(world.BodyCount(), 1u);
        for (int i = 0; i < 100; ++i) engine.Tick(kStep);
        EXPECT_NEAR(box.transform.GetPosition().y, 0.5f, 0.02f);
    }
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    box.transform.localPosition = Vec3(0, 2, 0);
    engine.Tick(kStep);  // no world: nothing moves, nothing dangles
    EXPECT_FLOAT_EQ(box.transform.localPosition.y, 2.0f);
    box.GetComponent<RigidBody>()->MovePosition(Vec3(1, 1, 1));  // without a world: sets the Transform
    EXPECT_EQ(box.transform.localPosition, Vec3(1, 1, 1));
    engine.Destroy(box);
}

// ------------------------------------------------------------------------------- CollisionMatrix

TEST(CollisionMatrixTest, IsSymmetricAndCollidesByDefault) {
    CollisionMatrix m;
    EXPECT_TRUE(m.Collides(0, 31));
    m.Set(9, 2, false);
    EXPECT_FALSE(m.Collides(9, 2));
    EXPECT_FALSE(m.Collides(2, 9));
    EXPECT_TRUE(m.Collides(9, 9));
    EXPECT_EQ(m.MaskOf(2), ~(1u << 9));
    m.Set(2, 9, true);
    EXPECT_TRUE(m.Collides(9, 2));
    EXPECT_FALSE(m.Collides(-1, 0));
    EXPECT_FALSE(m.Collides(0, 32));
}

TEST(CollisionMatrixTest, ReadsIgnoredPairs) {
    CollisionMatrix m;
    std::string error;
    ASSERT_TRUE(CollisionMatrix::FromJsonText(R"({"ignore": [[3, 4], [10, 10], [0, 31]]})", m, error))
        << error;
    EXPECT_FALSE(m.Collides(4, 3));
    EXPECT_FALSE(m.Collides(10, 10));
    EXPECT_FALSE(m.Collides(31, 0));
    EXPECT_TRUE(m.Collides(3, 3));
    EXPECT_TRUE(m.Collides(4, 10));
    EXPECT_TRUE(error.empty());
    ASSERT_TRUE(CollisionMatrix::FromJsonText(R"({"ignore": []})", m, error));
    EXPECT_TRUE(m.Collides(3, 4));  // replaced, not merged
}

TEST(CollisionMatrixTest, RejectsBadTextWithAClearMessage) {
    struct Case {
        const char* text;
        const char* expected;  // part of the message
    };
    const Case cases[] = {
        {R"({"ignore": [[3, 4]],})", "not valid JSON"},
        {R"([[3, 4]])", "expected an object"},
        {R"({})", "ignore: missing"},
        {R"({"ignore": [[1, 2]], "extra": 1})", "unknown key 'extra'"},
        {R"({"ignore": {"a": 1}})", "ignore: expected a list"},
        {R"({"ignore": [[1, 2, 3]]})", "ignore[0]: expected a pair"},
        {R"({"ignore": [[1, 2], 5]})", "ignore[1]: expected a pair"},
        {R"({"ignore": [[1, "2"]]})", "ignore[0][1]: expected an integer layer, got string"},
        {R"({"ignore": [[1.0, 2]]})", "ignore[0][0]: expected an integer layer, got number"},
        {R"({"ignore": [[1, 32]]})", "ignore[0][1]: layer 32 is outside 0-31"},
        {R"({"ignore": [[-1, 2]]})", "ignore[0][0]: layer -1 is outside 0-31"},
        {R"({"ignore": [[18446744073709551615, 2]]})", "outside 0-31"},
    };
    for (const Case& k : cases) {
        CollisionMatrix m;
        m.Set(1, 2, false);
        std::string error;
        EXPECT_FALSE(CollisionMatrix::FromJsonText(k.text, m, error)) << k.text;
        EXPECT_NE(error.find(k.expected), std::string::npos) << k.text << " -> " << error;
        EXPECT_FALSE(m.Collides(1, 2)) << "left untouched: " << k.text;
        EXPECT_TRUE(m.Collides(2, 3)) << k.text;
    }
}

}  // namespace
