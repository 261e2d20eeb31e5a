#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/services/Log.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

namespace platform {

namespace {

constexpr float kMinScale = 0.001f;  // a collider scaled to 0 keeps a tiny shape (Bullet divides by scale)
constexpr float kMinSize = 0.0001f;  // authored sizes below this are raised to it
constexpr float kMinMass = 0.0001f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kLinearSleep = 0.2f;  // small items: Bullet's defaults (0.8, 1.0) freeze them while moving
constexpr float kAngularSleep = 0.25f;

std::vector<PhysicsWorld*>& Worlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

int ValidLayer(int layer) {
    return layer >= 0 && layer < 32 ? layer : 0;
}
int GroupOf(int layer) {
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

float Min3(const Vec3& v) {
    return std::min(v.x, std::min(v.y, v.z));
}
float Max3(const Vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// The collider object's pose in the body's rigid frame (the body object's world position and
// rotation; its world scale is part of the relative pose). False if the collider is not under it.
bool RelativePoseOf(const GameObject& colliderObject, const GameObject& bodyObject, RelativePose& out) {
    RelativePose acc;
    const Transform* t = &colliderObject.transform;
    while (t && &t->GetObject() != &bodyObject) {
        acc.position = t->localPosition + t->localRotation * (t->localScale * acc.position);
        acc.rotation = t->localRotation * acc.rotation;
        acc.scale = t->localScale * acc.scale;
        t = t->GetParent();
    }
    if (!t) return false;
    const Vec3 s = bodyObject.transform.GetLossyScale();
    acc.position = s * acc.position;
    acc.scale = s * acc.scale;
    out = acc;
    return true;
}

Vec3 AuthoredSize(const ColliderShape& s) {
    return glm::max(glm::abs(s.size), Vec3(kMinSize));
}

std::unique_ptr<btCollisionShape> CreateShape(const ColliderShape& s) {
    const Vec3 size = AuthoredSize(s);
    switch (s.type) {
        case ShapeType::Box:
            return std::make_unique<btBoxShape>(ToBt(size * 0.5f));
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(size.x);
        case ShapeType::Cylinder:
            return std::make_unique<btCylinderShape>(btVector3(size.x, size.y * 0.5f, size.x));
        case ShapeType::Capsule:
            return std::make_unique<btCapsuleShape>(size.x, std::max(0.0f, size.y - 2.0f * size.x));
        case ShapeType::Cone:
            return std::make_unique<btConeShape>(size.x, size.y);
    }
    return std::make_unique<btBoxShape>(ToBt(size * 0.5f));
}

// Scales a child shape; the margin shrinks with it so that small shapes keep their authored extents.
void ApplyScale(btCollisionShape& shape, ShapeType type, const ColliderShape& authored, const Vec3& scale) {
    const Vec3 s = glm::max(glm::abs(scale), Vec3(kMinScale));
    const Vec3 size = AuthoredSize(authored);
    const float radial = std::max(s.x, s.z);
    switch (type) {
        case ShapeType::Box: {
            shape.setLocalScaling(ToBt(s));
            shape.setMargin(std::min(kDefaultMargin, 0.25f * Min3(size * 0.5f * s)));
            break;
        }
        case ShapeType::Cylinder: {
            shape.setLocalScaling(btVector3(radial, s.y, radial));
            shape.setMargin(std::min(kDefaultMargin, 0.25f * std::min(size.x * radial, size.y * 0.5f * s.y)));
            break;
        }
        case ShapeType::Sphere: {
            const float u = Max3(s);
            shape.setLocalScaling(btVector3(u, u, u));
            break;
        }
        case ShapeType::Capsule:
            shape.setLocalScaling(btVector3(radial, s.y, radial));
            break;
        case ShapeType::Cone: {
            shape.setLocalScaling(btVector3(radial, s.y, radial));
            // A cone's margin lies outside its surface: keep it small so it rests where it looks.
            shape.setMargin(std::min(0.005f, 0.02f * std::min(size.x * radial, size.y * s.y)));
            break;
        }
    }
}

// Closest hit among bodies whose layer bit is in the mask; remembers the compound child that was hit.
struct MaskedClosestRay : btCollisionWorld::ClosestRayResultCallback {
    MaskedClosestRay(const btVector3& from, const btVector3& to, uint32_t mask)
        : ClosestRayResultCallback(from, to), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    uint32_t layerMask;
    int child = -1;
};

float Volume(ShapeType type, const ColliderShape& authored, const Vec3& scale) {
    const Vec3 s = glm::max(glm::abs(scale), Vec3(kMinScale));
    const Vec3 size = AuthoredSize(authored) * s;
    constexpr float pi = 3.14159265f;
    const float r = size.x;
    switch (type) {
        case ShapeType::Box:
            return size.x * size.y * size.z;
        case ShapeType::Sphere:
            return 4.0f / 3.0f * pi * r * r * r;
        case ShapeType::Cylinder:
            return pi * r * r * size.y;
        case ShapeType::Capsule:
            return pi * r * r * std::max(0.0f, size.y - 2.0f * r) + 4.0f / 3.0f * pi * r * r * r;
        case ShapeType::Cone:
            return pi * r * r * size.y / 3.0f;
    }
    return size.x * size.y * size.z;
}

// Continuous collision of a sphere swept along a body's motion of one step: the first surface it
// runs into, ignoring itself, layers it does not collide with and surfaces it moves away from.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self, int group,
                  int mask)
        : ClosestConvexResultCallback(from, to), me(self) {
        m_collisionFilterGroup = group;
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == me) return false;
        return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0 &&
               (m_collisionFilterGroup & proxy->m_collisionFilterMask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitCollisionObject == me || !r.m_hitCollisionObject->hasContactResponse()) return 1.0f;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0.0f) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btCollisionObject* me;
};

// 1 / v per component, a very large number for a zero one: a ray's slopes for the slab tests.
btVector3 InverseOf(const btVector3& v) {
    const auto one = [](btScalar x) { return x == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / x; };
    return btVector3(one(v.x()), one(v.y()), one(v.z()));
}

// Sorts a ray's few candidates (each with the fraction `enter` at which the ray meets it) nearest
// first: an insertion sort, stable, and it allocates nothing.
template <class T>
void SortNearestFirst(T* items, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        const T c = items[i];
        std::size_t j = i;
        for (; j > 0 && items[j - 1].enter > c.enter; --j) items[j] = items[j - 1];
        items[j] = c;
    }
}

// The fraction of the ray from `from` along `delta` at which it enters the box, or a negative value
// when it misses it (or the box lies beyond the ray's end).
float EnterFraction(const btVector3& from, const btVector3& inverse, const btVector3& mn,
                    const btVector3& mx) {
    float enter = 0.0f;
    float leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        float a = (mn[i] - from[i]) * inverse[i];
        float b = (mx[i] - from[i]) * inverse[i];
        if (a > b) std::swap(a, b);
        if (a > enter) enter = a;
        if (b < leave) leave = b;
    }
    return enter <= leave ? enter : -1.0f;
}

// How far outside a child's bounds a ray may pass and still be tested (Bullet's ray test reports
// a hit to within about 0.01 of a surface), and how far past the nearest hit so far the bounds of a
// body or child may begin and still be tested.
constexpr float kBoundsPad = 0.02f;
constexpr float kEnterSlack = 0.05f;

// Ray tests one body as btCollisionWorld::rayTest would, with one more test: a compound's child is
// ray tested only when the ray passes through its bounds (a box in the body's frame) before the
// nearest hit so far, nearest child first. Bullet tests every child of a compound without a tree
// (several thousand instructions each); the hits are the same, as a child lies inside its bounds.
struct CulledRay {
    CulledRay(const btVector3& rayFrom, const btVector3& rayTo, btCollisionWorld::RayResultCallback& user)
        : from(rayFrom), to(rayTo), slack(kEnterSlack / (rayTo - rayFrom).length()), result(user) {
        fromTrans.setIdentity();
        fromTrans.setOrigin(from);
        toTrans.setIdentity();
        toTrans.setOrigin(to);
    }

    // Bullet's compound ray test reports the child index as the hit's triangle index.
    struct ChildResult : btCollisionWorld::RayResultCallback {
        ChildResult(int i, btCollisionWorld::RayResultCallback& to) : user(to), index(i) {
            m_closestHitFraction = user.m_closestHitFraction;
            m_flags = user.m_flags;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override { return user.needsCollision(proxy); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = -1;
            info.m_triangleIndex = index;
            if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
            const btScalar f = user.addSingleResult(r, normalInWorldSpace);
            m_closestHitFraction = user.m_closestHitFraction;
            return f;
        }
        btCollisionWorld::RayResultCallback& user;
        int index;
    };

    // False once nothing can be nearer than the hit so far (it lies at the ray's start).
    bool Test(btCollisionObject* object) {
        if (result.m_closestHitFraction == 0.0f) return false;
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const auto* b = static_cast<const PhysBody*>(object->getUserPointer());
        const btTransform& world = object->getWorldTransform();
        if (!shape->isCompound() || !b || shape != b->compound.get() ||
            b->childBounds.size() != static_cast<std::size_t>(b->compound->getNumChildShapes())) {
            btCollisionWorld::rayTestSingle(fromTrans, toTrans, object, shape, world, result);
            return true;
        }
        // The ray in the body's frame, where the children's bounds are boxes; the fractions along it
        // are the same as in the world.
        const btTransform inv = world.inverse();
        const btVector3 localFrom = inv * from;
        const btVector3 inverse = InverseOf(inv * to - localFrom);
        const btVector3 pad(kBoundsPad, kBoundsPad, kBoundsPad);
        // The children the ray passes through, nearest entry first (a body has a few).
        struct Child {
            float enter;
            int index;
        };
        constexpr std::size_t kSorted = 16;
        std::array<Child, kSorted> order;
        std::size_t count = 0;
        const btCompoundShape& compound = *b->compound;
        const int n = compound.getNumChildShapes();
        for (int i = 0; i < n; ++i) {
            const PhysBody::ChildBox& box = b->childBounds[static_cast<std::size_t>(i)];
            const float enter = EnterFraction(localFrom, inverse, box.min - pad, box.max + pad);
            if (enter < 0.0f || enter > result.m_closestHitFraction + slack) continue;
            if (static_cast<std::size_t>(n) > kSorted)
                TestChild(object, world, i);
            else
                order[count++] = {enter, i};
        }
        SortNearestFirst(order.data(), count);
        for (std::size_t k = 0; k < count; ++k) {
            if (order[k].enter > result.m_closestHitFraction + slack) break;
            TestChild(object, world, order[k].index);
        }
        return true;
    }

    void TestChild(const btCollisionObject* object, const btTransform& world, int i) {
        const btCompoundShape& compound = *static_cast<const btCompoundShape*>(object->getCollisionShape());
        const btTransform childWorld = world * compound.getChildTransform(i);
        btCollisionObjectWrapper child(nullptr, compound.getChildShape(i), object, childWorld, -1, i);
        ChildResult childResult(i, result);
        btCollisionWorld::rayTestSingleInternal(fromTrans, toTrans, &child, childResult);
    }

    btVector3 from, to;
    float slack;  // how far past the nearest hit, as a fraction of the ray, bounds may begin and count
    btTransform fromTrans, toTrans;
    btCollisionWorld::RayResultCallback& result;
};

// Collects, from the broadphase's walk, the bodies on the ray's layers whose bounds the ray crosses.
struct CandidateRay : btBroadphaseRayCallback {
    CandidateRay(const btVector3& rayFrom, const btVector3& rayTo, uint32_t mask,
                 std::vector<PhysicsWorld::Impl::RayCandidate>& out)
        : from(rayFrom), layerMask(mask), candidates(out) {
        const btVector3 delta = rayTo - rayFrom;
        btVector3 dir = delta;
        dir.normalize();
        m_rayDirectionInverse = InverseOf(dir);
        for (int i = 0; i < 3; ++i) m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        m_lambda_max = dir.dot(delta);
        inverse = InverseOf(delta);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) == 0) return true;
        const float enter = EnterFraction(from, inverse, proxy->m_aabbMin, proxy->m_aabbMax);
        if (enter >= 0.0f)
            candidates.push_back({enter, static_cast<btCollisionObject*>(proxy->m_clientObject)});
        return true;
    }
    btVector3 from;
    btVector3 inverse;
    uint32_t layerMask;
    std::vector<PhysicsWorld::Impl::RayCandidate>& candidates;
};

// A ray on layers holding at most this many bodies tests them one by one instead of walking the
// broadphase's trees.
constexpr int kFewBodies = 8;

}  // namespace

// ---------------------------------------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl(PhysicsWorld& o)
    : owner(o), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Active bodies get their bounds updated by Bullet; everything we move ourselves is updated by us.
    world.setForceUpdateAllAabbs(false);
    bodies.reserve(128);
    pending.reserve(64);
    rayCandidates.reserve(128);
}

PhysicsWorld::Impl::~Impl() {
    DestroyAll();
}

void PhysicsWorld::Impl::DestroyAll() {
    for (auto& b : bodies) {
        RemoveFromWorld(*b);
        if (b->rigid) b->rigid->handle = nullptr;
        for (Collider* c : b->colliders)
            if (c) c->handle = nullptr;
    }
    bodies.clear();
    for (Collider* c : pending) c->_pending = false;
    pending.clear();
    rigidCount = 0;
    staticCount = 0;
}

int PhysicsWorld::Impl::CurrentLayer(const PhysBody& b) const {
    for (const Collider* c : b.colliders)
        if (c) return ValidLayer(c->GetObject().layer);
    return ValidLayer(b.object->layer);
}

void PhysicsWorld::Impl::AddToWorld(PhysBody& b) {
    b.layer = CurrentLayer(b);
    world.addRigidBody(b.body.get(), GroupOf(b.layer), static_cast<int>(owner.Matrix().MaskOf(b.layer)));
    ++layerBodies[static_cast<std::size_t>(b.layer)];
    b.inWorld = true;
    b.everInWorld = true;
    if (b.rigid) {
        if (b.rigid->_kinematic)
            b.body->forceActivationState(DISABLE_DEACTIVATION);
        else
            b.body->activate(true);
    }
}

void PhysicsWorld::Impl::RemoveFromWorld(PhysBody& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.body.get());
    --layerBodies[static_cast<std::size_t>(b.layer)];
    b.inWorld = false;
}

PhysBody& PhysicsWorld::Impl::NewBody(RigidBody* rb, GameObject& object) {
    auto owned = std::make_unique<PhysBody>();
    PhysBody& b = *owned;
    b.world = this;
    b.rigid = rb;
    b.object = &object;
    b.index = bodies.size();
    // No dynamic tree in the compound: items have a few parts, and Bullet's tree walks allocate a
    // stack on every ray test.
    b.compound = std::make_unique<btCompoundShape>(false, 0);
    const Transform& t = object.transform;
    b.motion.pose = MakeTransform(t.GetPosition(), t.GetRotation());
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, &b.motion, b.compound.get(), btVector3(0, 0, 0));
    if (rb) {
        info.m_linearDamping = std::clamp(rb->linearDamping, 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(rb->angularDamping, 0.0f, 1.0f);
        info.m_linearSleepingThreshold = kLinearSleep;
        info.m_angularSleepingThreshold = kAngularSleep;
    }
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    if (rb && rb->_kinematic)
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.knownLocalPosition = t.localPosition;
    b.knownLocalRotation = t.localRotation;
    b.knownWorldPosition = t.GetPosition();
    b.knownWorldRotation = t.GetRotation();
    if (rb)
        ++rigidCount;
    else
        ++staticCount;
    bodies.push_back(std::move(owned));
    // A ray gathers at most every body: room for them all now, so that a ray never allocates.
    if (rayCandidates.capacity() < bodies.size()) rayCandidates.reserve(2 * bodies.size());
    return b;
}

void PhysicsWorld::Impl::DestroyBody(PhysBody& b) {
    RemoveFromWorld(b);
    // Colliders still enabled look for a body again (or become static) at the next sync.
    for (Collider* c : b.colliders) {
        if (!c) continue;
        c->handle = nullptr;
        c->_pending = true;
        pending.push_back(c);
    }
    b.colliders.clear();
    if (b.rigid) {
        b.rigid->handle = nullptr;
        --rigidCount;
    } else {
        --staticCount;
    }
    const std::size_t i = b.index;
    std::unique_ptr<PhysBody> dead = std::move(bodies[i]);
    if (i + 1 != bodies.size()) {
        bodies[i] = std::move(bodies.back());
        bodies[i]->index = i;
    }
    bodies.pop_back();
}

void PhysicsWorld::Impl::DetachFrom(PhysBody& b, Collider& c) {
    for (Collider*& x : b.colliders)
        if (x == &c) x = nullptr;
    for (ColliderEntry& e : b.entries)
        if (e.collider == &c) e.collider = nullptr;
    c.handle = nullptr;
    b.dirty = true;
}

void PhysicsWorld::Impl::AddBody(RigidBody& rb) {
    if (rb.handle) return;
    PhysBody& b = NewBody(&rb, rb.GetObject());
    rb.handle = &b;
    StealColliders(b, rb.GetObject(), true);
}

void PhysicsWorld::Impl::RemoveBody(RigidBody& rb) {
    if (auto* b = static_cast<PhysBody*>(rb.handle)) DestroyBody(*b);
    rb._hasMove = false;
    rb._hasRotate = false;
}

void PhysicsWorld::Impl::StealColliders(PhysBody& b, GameObject& object, bool isRoot) {
    const auto& components = object.Components();
    if (!isRoot) {
        // A nested body keeps the colliders under it.
        for (const auto& comp : components)
            if (auto* other = ComponentAs<RigidBody>(comp.get()); other && other->handle) return;
    }
    for (const auto& comp : components) {
        auto* c = ComponentAs<Collider>(comp.get());
        if (!c || c->_pending || !c->handle || !c->joinsBody)
            continue;  // pending ones resolve to the nearest body later
        auto* current = static_cast<PhysBody*>(c->handle);
        if (current == &b) continue;
        if (current->rigid) {
            DetachFrom(*current, *c);
        } else {
            c->handle = nullptr;
            current->colliders.clear();
            DestroyBody(*current);
        }
        c->_pending = true;
        pending.push_back(c);
    }
    for (Transform* child : object.transform.Children()) StealColliders(b, child->GetObject(), false);
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
    if (c.handle || c._pending) return;
    c._pending = true;
    pending.push_back(&c);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    if (c._pending) {
        c._pending = false;
        pending.erase(std::remove(pending.begin(), pending.end(), &c), pending.end());
        return;
    }
    auto* b = static_cast<PhysBody*>(c.handle);
    if (!b) return;
    if (b->rigid) {
        DetachFrom(*b, c);
        return;
    }
    c.handle = nullptr;
    b->colliders.clear();
    DestroyBody(*b);
}

void PhysicsWorld::Impl::AttachPending() {
    if (pending.empty()) return;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Collider* c = pending[i];
        c->_pending = false;
        PhysBody* target = nullptr;
        for (const Transform* t = c->joinsBody ? &c->GetTransform() : nullptr; t && !target;
             t = t->GetParent()) {
            for (const auto& comp : t->GetObject().Components()) {
                auto* rb = ComponentAs<RigidBody>(comp.get());
                if (rb && rb->handle && static_cast<PhysBody*>(rb->handle)->world == this) {
                    target = static_cast<PhysBody*>(rb->handle);
                    break;
                }
            }
        }
        if (!target) target = &NewBody(nullptr, c->GetObject());
        target->colliders.push_back(c);
        target->dirty = true;
        c->handle = target;
    }
    pending.clear();
}

void PhysicsWorld::Impl::UpdateMassAndCcd(PhysBody& b) {
    btRigidBody& body = *b.body;
    if (!b.rigid) return;
    const int children = b.compound->getNumChildShapes();
    if (b.rigid->_kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        const float mass = std::max(b.rigid->mass, kMinMass);
        btVector3 inertia(0, 0, 0);
        if (children > 0) b.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
    // Continuous collision for fast small items (Bullet's own CCD skips compound shapes): a sphere a
    // bit smaller than the body's thinnest extent is swept along each step that moves the body more
    // than that (see SweepBack).
    b.ccdRadius = 0.0f;
    b.ccdCenter = Vec3(0.0f);
    if (children > 0) {
        btVector3 mn, mx;
        b.compound->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 ext = mx - mn;
        b.ccdRadius = 0.45f * std::min(ext.x(), std::min(ext.y(), ext.z()));
        b.ccdCenter = FromBt((mn + mx) * 0.5f);
    }
}

bool PhysicsWorld::Impl::UpdateChildren(PhysBody& b, bool force) {
    bool changed = force;
    for (std::size_t e = 0; e < b.entries.size(); ++e) {
        ColliderEntry& entry = b.entries[e];
        Collider* c = entry.collider;
        if (!c) continue;
        if (static_cast<int>(c->shapes.size()) != entry.childCount) {
            b.dirty = true;  // shapes changed after the collider came alive: rebuild
            continue;
        }
        RelativePose rel;
        if (!RelativePoseOf(c->GetObject(), *b.object, rel)) {
            // Moved out from under the body: find its new body (or become static).
            DetachFrom(b, *c);
            c->_pending = true;
            pending.push_back(c);
            continue;
        }
        if (entry.applied && rel == entry.rel) continue;
        entry.rel = rel;
        entry.applied = true;
        changed = true;
    }
    if (!changed) return false;

    // Child poses in the object's frame; the volume-weighted centre of the shapes is the centre of mass.
    auto childPose = [](const ColliderEntry& entry, int k, Vec3& pos, Quat& rot) {
        const ColliderShape& s = entry.collider->shapes[static_cast<std::size_t>(k)];
        pos = entry.rel.position + entry.rel.rotation * (entry.rel.scale * s.position);
        rot = entry.rel.rotation * s.rotation;
    };
    Vec3 com(0.0f);
    if (b.rigid) {
        Vec3 weighted(0.0f);
        float total = 0.0f;
        for (const ColliderEntry& entry : b.entries) {
            if (!entry.collider || !entry.applied) continue;
            for (int k = 0; k < entry.childCount; ++k) {
                Vec3 pos;
                Quat rot;
                childPose(entry, k, pos, rot);
                const float v = Volume(b.childType[static_cast<std::size_t>(entry.firstChild + k)],
                                       entry.collider->shapes[static_cast<std::size_t>(k)], entry.rel.scale);
                weighted += pos * v;
                total += v;
            }
        }
        if (total > 0.0f) com = weighted / total;
    }
    btCompoundShape& compound = *b.compound;
    for (const ColliderEntry& entry : b.entries) {
        if (!entry.collider || !entry.applied) continue;
        for (int k = 0; k < entry.childCount; ++k) {
            const int child = entry.firstChild + k;
            Vec3 pos;
            Quat rot;
            childPose(entry, k, pos, rot);
            ApplyScale(*compound.getChildShape(child), b.childType[static_cast<std::size_t>(child)],
                       entry.collider->shapes[static_cast<std::size_t>(k)], entry.rel.scale);
            compound.updateChildTransform(child, MakeTransform(pos - com, rot), false);
        }
    }
    compound.recalculateLocalAabb();
    b.childBounds.resize(static_cast<std::size_t>(compound.getNumChildShapes()));
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        PhysBody::ChildBox& box = b.childBounds[static_cast<std::size_t>(i)];
        compound.getChildShape(i)->getAabb(compound.getChildTransform(i), box.min, box.max);
    }
    // Keep the object where it is while the centre of mass moves inside it.
    const btVector3 shift = ToBt(com - b.com);
    if (!shift.isZero()) {
        btTransform pose = b.body->getWorldTransform();
        pose.setOrigin(pose.getOrigin() + pose.getBasis() * shift);
        btTransform interp = b.body->getInterpolationWorldTransform();
        interp.setOrigin(interp.getOrigin() + interp.getBasis() * shift);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(interp);
        b.motion.pose = pose;
    }
    b.com = com;
    UpdateMassAndCcd(b);
    if (b.inWorld) {
        world.updateSingleAabb(b.body.get());
        if (b.rigid && !b.rigid->_kinematic) b.body->activate(true);
    }
    return true;
}

void PhysicsWorld::Impl::Rebuild(PhysBody& b) {
    RemoveFromWorld(b);
    b.dirty = false;
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), nullptr), b.colliders.end());
    btCompoundShape& compound = *b.compound;
    for (int i = compound.getNumChildShapes() - 1; i >= 0; --i) compound.removeChildShapeByIndex(i);
    b.shapes.clear();
    b.entries.clear();
    b.childEntry.clear();
    b.childType.clear();
    for (std::size_t e = 0; e < b.colliders.size(); ++e) {
        Collider* c = b.colliders[e];
        ColliderEntry entry;
        entry.collider = c;
        entry.firstChild = static_cast<int>(b.shapes.size());
        entry.childCount = static_cast<int>(c->shapes.size());
        for (const ColliderShape& s : c->shapes) {
            auto shape = CreateShape(s);
            compound.addChildShape(btTransform::getIdentity(), shape.get());
            b.shapes.push_back(std::move(shape));
            b.childEntry.push_back(static_cast<int>(e));
            b.childType.push_back(s.type);
        }
        b.entries.push_back(entry);
    }
    UpdateChildren(b, true);
    if (b.rigid) {
        // Read here, not at creation: fields set right after AddComponent still count.
        b.body->setDamping(std::clamp(b.rigid->linearDamping, 0.0f, 1.0f),
                           std::clamp(b.rigid->angularDamping, 0.0f, 1.0f));
    }
    for (const ColliderEntry& e : b.entries) {
        if (!e.collider) continue;
        b.body->setFriction(e.collider->friction);
        b.body->setRestitution(e.collider->restitution);
        break;
    }
    if (b.rigid && !b.everInWorld) {
        // Set up after creation (a position set right after AddComponent): start there, at rest, so a
        // kinematic body does not sweep from where it was created.
        const Transform& t = b.object->transform;
        const btTransform tr = ObjectToBody(t.GetPosition(), t.GetRotation(), b.com);
        b.body->setCenterOfMassTransform(tr);
        b.motion.pose = tr;
        b.knownLocalPosition = t.localPosition;
        b.knownLocalRotation = t.localRotation;
    }
    if (!b.rigid) {
        const Transform& t = b.object->transform;
        b.knownWorldPosition = t.GetPosition();
        b.knownWorldRotation = t.GetRotation();
        const btTransform tr = MakeTransform(b.knownWorldPosition, b.knownWorldRotation);
        b.body->setCenterOfMassTransform(tr);
        b.motion.pose = tr;
    }
    AddToWorld(b);
}

void PhysicsWorld::Impl::UpdateLayer(PhysBody& b) {
    if (!b.inWorld || CurrentLayer(b) == b.layer) return;
    // Re-adding is what makes Bullet forget the old pairs and find the new ones.
    RemoveFromWorld(b);
    AddToWorld(b);
}

void PhysicsWorld::Impl::UpdatePose(PhysBody& b, bool forStep, bool unchanged, bool& staticMoved) {
    Transform& t = b.object->transform;
    btRigidBody& body = *b.body;
    if (!b.rigid) {
        const Vec3 p = t.GetPosition();
        const Quat q = t.GetRotation();
        if (p == b.knownWorldPosition && q == b.knownWorldRotation) return;
        b.knownWorldPosition = p;
        b.knownWorldRotation = q;
        const btTransform tr = MakeTransform(p, q);
        body.setCenterOfMassTransform(tr);
        b.motion.pose = tr;
        if (b.inWorld) world.updateSingleAabb(&body);
        // Only a static body that touches something can wake the sleeping ones.
        staticMoved = staticMoved || owner.Matrix().MaskOf(b.layer) != 0;
        return;
    }
    RigidBody& rb = *b.rigid;
    const bool hasMove = forStep && (rb._hasMove || rb._hasRotate);
    if (hasMove) {
        const Vec3 p = rb._hasMove ? rb._movePosition : t.GetPosition();
        const Quat q = rb._hasRotate ? rb._moveRotation : t.GetRotation();
        rb._hasMove = false;
        rb._hasRotate = false;
        // The Transform follows the move, so later steps (which read it) keep the body there.
        t.SetPosition(p);
        t.SetRotation(q);
    }
    if (rb._kinematic) {
        // The pose below derives from the object's local values, its ancestors' (the links) and the
        // centre of mass: with all of them as at the last pass, and the body still at that pass's
        // pose, it would come out the same.
        auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
        if (!hasMove && unchanged && b.kinematicKnown && same(t.localPosition, b.kinematicLocalPosition) &&
            same(t.localRotation, b.kinematicLocalRotation) && same(b.com, b.kinematicCom) &&
            b.motion.pose == b.kinematicPose && body.getWorldTransform() == b.kinematicPose)
            return;
        const btTransform tr = ObjectToBody(t.GetPosition(), t.GetRotation(), b.com);
        b.motion.pose = tr;  // read by Bullet at the start of the step: it derives the push velocity
        b.kinematicKnown = true;
        b.kinematicPose = tr;
        b.kinematicCom = b.com;
        b.kinematicLocalPosition = t.localPosition;
        b.kinematicLocalRotation = t.localRotation;
        if (tr == body.getWorldTransform()) return;
        body.setWorldTransform(tr);
        if (b.inWorld) world.updateSingleAabb(&body);
        return;
    }
    b.kinematicKnown = false;  // known only while the body stays kinematic, synced every pass
    if (!hasMove && t.localPosition == b.knownLocalPosition && t.localRotation == b.knownLocalRotation)
        return;
    // A dynamic body moved from outside the simulation: teleport, keeping its velocity.
    const btTransform tr = ObjectToBody(t.GetPosition(), t.GetRotation(), b.com);
    body.setCenterOfMassTransform(tr);
    b.motion.pose = tr;
    b.knownLocalPosition = t.localPosition;
    b.knownLocalRotation = t.localRotation;
    if (b.inWorld) world.updateSingleAabb(&body);
    body.activate(true);
}

namespace {
void Link(std::vector<PoseLink>& links, const Transform& t, bool poseRead) {
    links.push_back(PoseLink{&t, t.GetParent(), t.localPosition, t.localRotation, t.localScale, poseRead});
}
}  // namespace

void PhysicsWorld::Impl::RecordLinks(PhysBody& b) {
    b.links.clear();
    const Transform& own = b.object->transform;
    Link(b.links, own, !b.rigid);
    for (const Transform* t = own.GetParent(); t; t = t->GetParent()) Link(b.links, *t, true);
    for (const ColliderEntry& e : b.entries) {
        if (!e.collider) continue;
        for (const Transform* t = &e.collider->GetTransform(); t && t != &own; t = t->GetParent())
            Link(b.links, *t, true);
    }
    b.linksKnown = true;
}

bool PhysicsWorld::Impl::Unchanged(const PhysBody& b) {
    if (!b.linksKnown || b.dirty) return false;
    for (const ColliderEntry& e : b.entries)
        if (e.collider && (!e.applied || static_cast<int>(e.collider->shapes.size()) != e.childCount))
            return false;
    // Links were recorded walking up from the body's object and from each live collider's; the walk
    // stops at the first parent that differs, so every Transform it reaches is still alive (the
    // live parent of the one before, or the object of a collider still attached).
    // Bits compared, not values: the same bits give the same poses (a -0 for a 0 only costs a sync).
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    for (const PoseLink& l : b.links) {
        const Transform& t = *l.transform;
        if (t.GetParent() != l.parent || !same(t.localScale, l.scale)) return false;
        if (l.poseRead && (!same(t.localPosition, l.position) || !same(t.localRotation, l.rotation)))
            return false;
    }
    return true;
}

void PhysicsWorld::Impl::Sync(bool forStep) {
    AttachPending();
    bool staticMoved = false;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        PhysBody& b = *bodies[i];
        // The child poses (and a static body's pose) derive only from the linked Transforms: with
        // all of them as they were, recomputing them would find nothing new.
        const bool unchanged = Unchanged(b);
        if (b.dirty) {
            Rebuild(b);
        } else {
            if (!unchanged) UpdateChildren(b, false);
            UpdateLayer(b);
        }
        if (!unchanged || b.rigid) UpdatePose(b, forStep, unchanged, staticMoved);
        if (b.dirty)
            b.linksKnown = false;
        else if (!unchanged)
            RecordLinks(b);
    }
    // Colliders that moved to another body (or gained shapes) in the pass above.
    AttachPending();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i]->dirty) continue;
        bodies[i]->linksKnown = false;
        Rebuild(*bodies[i]);
    }
    if (staticMoved) {
        // Sleeping bodies do not notice a wall moving into them.
        for (auto& b : bodies)
            if (b->rigid && !b->rigid->_kinematic && b->inWorld) b->body->activate(true);
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    Sync(true);
    if (!(dt > 0.0f)) return;
    for (auto& owned : bodies) {
        PhysBody& b = *owned;
        b.ccdArmed = b.rigid && !b.rigid->_kinematic && b.inWorld && b.ccdRadius > 0.0f && b.body->isActive();
        if (b.ccdArmed) b.ccdFrom = b.body->getWorldTransform() * ToBt(b.ccdCenter);
    }
    world.stepSimulation(dt, 0);
    staleGroups = 0;
    // The items share a parent: its inverse world pose is computed once for all of them (what
    // Transform::SetPosition / SetRotation compute for each), until a written Transform is that
    // parent or above it.
    const Transform* parent = nullptr;
    Mat4 toParent(1.0f);
    Quat toParentRotation(1.0f, 0.0f, 0.0f, 0.0f);
    for (auto& owned : bodies) {
        PhysBody& b = *owned;
        if (!b.rigid || b.rigid->_kinematic || !b.inWorld || !b.body->isActive()) continue;
        staleGroups |= static_cast<uint32_t>(b.body->getBroadphaseHandle()->m_collisionFilterGroup);
        if (b.ccdArmed) SweepBack(b);
        Vec3 p;
        Quat q;
        BodyToObject(b.body->getWorldTransform(), b.com, p, q);
        Transform& t = b.object->transform;
        const Transform* up = t.GetParent();
        if (!up) {
            t.localPosition = p;
            t.localRotation = q;
        } else {
            if (up != parent) {
                parent = up;
                toParent = glm::inverse(up->LocalToWorld());
                toParentRotation = glm::inverse(up->GetRotation());
            }
            t.localPosition = Vec3(toParent * Vec4(p, 1.0f));
            t.localRotation = toParentRotation * q;
        }
        for (const Transform* x = parent; x; x = x->GetParent())
            if (x == &t) {
                parent = nullptr;
                break;
            }
        b.knownLocalPosition = t.localPosition;
        b.knownLocalRotation = t.localRotation;
    }
}

void PhysicsWorld::Impl::SweepBack(PhysBody& b) {
    b.ccdArmed = false;
    btTransform tr = b.body->getWorldTransform();
    const btVector3 to = tr * ToBt(b.ccdCenter);
    const btVector3 motion = to - b.ccdFrom;
    if (motion.length2() <= b.ccdRadius * b.ccdRadius) return;  // slow: the discrete step is enough
    const btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
    SweepCallback cb(b.ccdFrom, to, b.body.get(), proxy->m_collisionFilterGroup,
                     proxy->m_collisionFilterMask);
    btSphereShape sphere(b.ccdRadius);
    btTransform from(tr.getBasis(), b.ccdFrom);
    btTransform end(tr.getBasis(), to);
    world.convexSweepTest(&sphere, from, end, cb);
    if (!cb.hasHit() || !(cb.m_closestHitFraction < 1.0f)) return;
    // Stop where the sphere touched; the next step's contacts take it from there.
    tr.setOrigin(tr.getOrigin() - motion * (1.0f - cb.m_closestHitFraction));
    b.body->setWorldTransform(tr);
    b.body->setInterpolationWorldTransform(tr);
    b.motion.pose = tr;
}

void PhysicsWorld::Impl::SetKinematic(RigidBody& rb, bool kinematic) {
    auto* pb = static_cast<PhysBody*>(rb.handle);
    if (!pb) return;
    PhysBody& b = *pb;
    btRigidBody& body = *b.body;
    const bool wasInWorld = b.inWorld;
    b.kinematicKnown = false;
    // Mass and the static/kinematic flags decide Bullet's lists: change them outside the world.
    RemoveFromWorld(b);
    const btVector3 zero(0, 0, 0);
    if (kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        UpdateMassAndCcd(b);
        body.setInterpolationWorldTransform(body.getWorldTransform());
        b.motion.pose = body.getWorldTransform();
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        UpdateMassAndCcd(b);
        const Transform& t = b.object->transform;
        const btTransform tr = ObjectToBody(t.GetPosition(), t.GetRotation(), b.com);
        body.setCenterOfMassTransform(tr);
        b.motion.pose = tr;
        b.knownLocalPosition = t.localPosition;
        b.knownLocalRotation = t.localRotation;
        body.clearForces();
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    body.setLinearVelocity(zero);
    body.setAngularVelocity(zero);
    body.setInterpolationLinearVelocity(zero);
    body.setInterpolationAngularVelocity(zero);
    if (wasInWorld) AddToWorld(b);
}

// ------------------------------------------------------------------------------------ PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine, const CollisionMatrix& matrix)
    : _engine(engine), _matrix(matrix), _impl(std::make_unique<Impl>(*this)) {
    if (Of(engine)) Log::Error("a second PhysicsWorld was created for one engine; the newer one steps");
    Worlds().push_back(this);
    engine.SetPhysicsHook([this](float dt) { Step(dt); });
    // Components that came alive before the world existed.
    Scene* scenes[] = {&engine.PersistentScene(), engine.ActiveScene()};
    for (int pass = 0; pass < 2; ++pass) {
        for (Scene* scene : scenes) {
            if (!scene) continue;
            for (const auto& object : scene->Objects()) {
                for (const auto& comp : object->Components()) {
                    if (!comp->IsActiveAndEnabled()) continue;
                    if (pass == 0) {
                        if (auto* rb = ComponentAs<RigidBody>(comp.get())) _impl->AddBody(*rb);
                    } else if (auto* c = ComponentAs<Collider>(comp.get())) {
                        _impl->AddCollider(*c);
                    }
                }
            }
        }
    }
}

PhysicsWorld::~PhysicsWorld() {
    _engine.SetPhysicsHook(nullptr);
    _impl->DestroyAll();
    auto& worlds = Worlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

PhysicsWorld* PhysicsWorld::Of(const Engine& engine) {
    const auto& worlds = Worlds();
    for (auto it = worlds.rbegin(); it != worlds.rend(); ++it)
        if (&(*it)->_engine == &engine) return *it;
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return Engine::HasCurrent() ? Of(Engine::Current()) : nullptr;
}

void PhysicsWorld::Step(float dt) {
    _impl->Step(dt);
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit) {
    Impl& impl = *_impl;
    impl.Sync(false);
    if (impl.staleGroups & layerMask) {
        impl.world.updateAabbs();  // bodies moved in the last step: their bounds follow now
        impl.staleGroups = 0;
    }
    const float len = glm::length(ray.direction);
    if (!(maxDistance > 0.0f) || !(len > 1e-12f) || layerMask == 0) return false;
    const Vec3 dir = ray.direction / len;
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + dir * maxDistance);

    // The bodies whose bounds the ray crosses, tested nearest first: once one is hit, a body whose
    // bounds begin past that hit cannot be nearer, and is not tested at all.
    auto& candidates = impl.rayCandidates;
    candidates.clear();
    CandidateRay collect(from, to, layerMask, candidates);
    int onLayers = 0;
    for (uint32_t m = layerMask; m != 0; m &= m - 1) onLayers += impl.layerBodies[std::countr_zero(m)];
    if (onLayers <= kFewBodies) {
        for (const auto& owned : impl.bodies) {
            const PhysBody& b = *owned;
            if (b.inWorld && (layerMask >> b.layer & 1u) != 0) collect.process(b.body->getBroadphaseHandle());
        }
    } else {
        impl.world.getBroadphase()->rayTest(from, to, collect);
    }
    SortNearestFirst(candidates.data(), candidates.size());

    // Bullet's default ray test (sub-simplex): a GJK convex cast is several times dearer per shape and
    // finds the same hit for a ray.
    MaskedClosestRay cb(from, to, layerMask);
    CulledRay culled(from, to, cb);
    for (const Impl::RayCandidate& c : candidates) {
        if (c.enter > cb.m_closestHitFraction + culled.slack) break;
        if (!culled.Test(c.object)) break;
    }
    if (!cb.hasHit()) return false;
    const auto* b = static_cast<const PhysBody*>(cb.m_collisionObject->getUserPointer());
    hit.point = FromBt(cb.m_hitPointWorld);
    const Vec3 n = FromBt(cb.m_hitNormalWorld);
    const float nl = glm::length(n);
    hit.normal = nl > 1e-12f ? n / nl : Vec3(0.0f);
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = nullptr;
    hit.body = b ? b->rigid : nullptr;
    if (b && cb.child >= 0 && static_cast<std::size_t>(cb.child) < b->childEntry.size())
        hit.collider =
            b->entries[static_cast<std::size_t>(b->childEntry[static_cast<std::size_t>(cb.child)])].collider;
    return true;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    _impl->world.setGravity(ToBt(g));
    // Bullet only updates awake bodies; sleeping ones would keep the old gravity.
    for (auto& b : _impl->bodies) {
        if (!b->rigid || b->rigid->_kinematic) continue;
        b->body->setGravity(ToBt(g));
        if (b->inWorld) b->body->activate(true);
    }
}

std::size_t PhysicsWorld::BodyCount() const {
    return _impl->rigidCount;
}
std::size_t PhysicsWorld::StaticColliderCount() const {
    return _impl->staticCount;
}

}  // namespace platform
