#pragma once
// PhysicsInternal: the Bullet side of PhysicsWorld, shared by the physics .cpp files only (never
// include it outside src/platform/physics/; the one exception is the frame benchmark, which copies
// the bodies into a Bullet world of its own to measure the floor beside the game).
//
// Owns, per registered RigidBody or static Collider, one PhysBody: the btRigidBody, its compound
// shape, the child shapes and the record of which Collider each child came from.
//
// Contracts
//   - Component::handle points to the PhysBody while registered; every pointer the world keeps to a
//     component is cleared in that component's OnDisable (nothing dangles after a mid-frame Destroy).
//   - Work that allocates (building a compound, attaching colliders, re-adding a body after a layer
//     or kinematic change) happens only when something changed; a step of an unchanged world walks
//     the bodies and compares a few numbers per collider.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace platform {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// The body's Bullet transform sits at the centre of mass `com` (in the object's frame); the object's
// Transform at the object's origin.
inline btTransform MakeTransform(const Vec3& p, const Quat& q) {
    const float len2 = glm::dot(q, q);
    const Quat r = len2 > 1e-12f ? q / std::sqrt(len2) : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return btTransform(ToBt(r), ToBt(p));
}
inline btTransform ObjectToBody(const Vec3& position, const Quat& rotation, const Vec3& com) {
    btTransform t = MakeTransform(position, rotation);
    t.setOrigin(t.getOrigin() + t.getBasis() * ToBt(com));
    return t;
}
inline void BodyToObject(const btTransform& t, const Vec3& com, Vec3& position, Quat& rotation) {
    rotation = FromBt(t.getRotation());
    position = FromBt(t.getOrigin() - t.getBasis() * ToBt(com));
}

// The pose Bullet reads for kinematic bodies at the start of a step (and writes for dynamic ones).
class PoseMotionState final : public btMotionState {
public:
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& t) override { pose = t; }
};

// A collider object's pose relative to the body's rigid frame (position, rotation, accumulated scale).
struct RelativePose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    bool operator==(const RelativePose&) const = default;
};

struct ColliderEntry {
    Collider* collider = nullptr;  // null once the collider left (until the next rebuild)
    int firstChild = 0;
    int childCount = 0;
    RelativePose rel;
    bool applied = false;
};

// A Transform whose local values a body's sync reads, as they were when the body was last brought
// up to date (its parent too: a reparent shows as a different parent).
struct PoseLink {
    const Transform* transform = nullptr;
    const Transform* parent = nullptr;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    bool poseRead = true;  // false for a rigid body's own object: only its scale is read through here
};

struct PhysBody {
    PhysicsWorld::Impl* world = nullptr;
    RigidBody* rigid = nullptr;        // null: a static collider's body
    GameObject* object = nullptr;      // the RigidBody's object, or the static collider's object
    std::size_t index = 0;             // in Impl::bodies
    std::vector<Collider*> colliders;  // attached, in attach order; null where one left
    std::vector<ColliderEntry> entries;
    std::vector<int> childEntry;  // compound child index -> entries index
    std::vector<ShapeType> childType;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    PoseMotionState motion;
    Vec3 com{0.0f};          // centre of mass in the object's frame (volume-weighted centre of the shapes)
    Vec3 ccdCenter{0.0f};    // centre of the compound's bounds, in the body (centre of mass) frame
    float ccdRadius = 0.0f;  // swept sphere, a little inside the thinnest extent
    btVector3 ccdFrom{0, 0, 0};
    bool ccdArmed = false;
    int layer = 0;
    bool inWorld = false;
    bool everInWorld = false;  // the first build takes the Transform's pose as it is then
    bool dirty = true;
    // Dynamic bodies: the Transform's local values as last written or seen, to notice outside moves.
    Vec3 knownLocalPosition{0.0f};
    Quat knownLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Kinematic bodies: the pose last computed from the Transform, with the local values and centre
    // of mass it came from (while kinematicKnown: the body has stayed kinematic since).
    btTransform kinematicPose = btTransform::getIdentity();
    Vec3 kinematicLocalPosition{0.0f};
    Quat kinematicLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 kinematicCom{0.0f};
    bool kinematicKnown = false;
    // Static bodies: the object's world pose as last applied.
    Vec3 knownWorldPosition{0.0f};
    Quat knownWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Every Transform the child poses (and a static body's pose) derive from: the object and its
    // ancestors, and each collider's object up to the body's. While all still hold these values the
    // sync has nothing to do for them (see Impl::Unchanged).
    std::vector<PoseLink> links;
    bool linksKnown = false;
    // Per compound child, its bounds (margin included) in the body's frame: a ray that passes
    // outside them cannot hit the child (see PhysicsWorld::Raycast).
    struct ChildBox {
        btVector3 min, max;
    };
    std::vector<ChildBox> childBounds;
    std::unique_ptr<btRigidBody> body;  // last: destroyed before the shapes it points to
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    std::vector<std::unique_ptr<PhysBody>> bodies;  // rigid and static
    std::vector<Collider*> pending;                 // enabled colliders waiting to find their body
    std::size_t rigidCount = 0;
    std::size_t staticCount = 0;
    // Collision groups of the bodies the last step moved: the broadphase still holds their bounds from
    // before it (a ray test on other layers, such as the floor's, need not update them).
    uint32_t staleGroups = 0;
    // Bodies in Bullet's world per collision layer: a ray whose layers hold only a few bodies (the
    // floor's) tests those instead of walking the broadphase.
    std::array<int, 32> layerBodies{};
    // A ray's bodies whose bounds it crosses, nearest entry first (kept to reuse its capacity).
    struct RayCandidate {
        float enter = 0.0f;  // fraction of the ray at which it enters the bounds
        btCollisionObject* object = nullptr;
    };
    std::vector<RayCandidate> rayCandidates;

    // Registration (from the components' OnEnable / OnDisable).
    void AddBody(RigidBody& rb);
    void RemoveBody(RigidBody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void SetKinematic(RigidBody& rb, bool kinematic);

    // Brings Bullet up to date with the scene: attaches pending colliders, rebuilds changed compounds,
    // follows scale and layer changes, moves kinematic and static bodies to their Transforms. With
    // forStep, pending MovePosition / MoveRotation are applied too.
    void Sync(bool forStep);
    void Step(float dt);
    void DestroyAll();

private:
    PhysBody& NewBody(RigidBody* rb, GameObject& object);
    void AttachPending();
    void StealColliders(PhysBody& b, GameObject& object, bool isRoot);
    void DetachFrom(PhysBody& b, Collider& c);
    void DestroyBody(PhysBody& b);
    void Rebuild(PhysBody& b);
    bool UpdateChildren(PhysBody& b, bool force);
    void UpdateMassAndCcd(PhysBody& b);
    void UpdateLayer(PhysBody& b);
    void UpdatePose(PhysBody& b, bool forStep, bool unchanged, bool& staticMoved);
    static bool Unchanged(const PhysBody& b);
    static void RecordLinks(PhysBody& b);
    void SweepBack(PhysBody& b);
    void AddToWorld(PhysBody& b);
    void RemoveFromWorld(PhysBody& b);
    int CurrentLayer(const PhysBody& b) const;
};

}  // namespace platform
