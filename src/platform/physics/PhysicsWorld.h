#pragma once
// PhysicsWorld: the 3D physics of one Engine, on Bullet's discrete dynamics world.
//
//   PhysicsWorld world(engine, matrix);   // installs itself as the engine's physics hook
//   world.Raycast(ray, 100.0f, 1u << 9, hit);
//
// Contracts
//   - Step(dt) runs inside the engine's fixed step, after FixedUpdate: kinematic moves requested with
//     RigidBody::MovePosition / MoveRotation are applied inside the step (so a dragged body pushes the
//     dynamic bodies in its way), then Bullet steps once with dt, then every dynamic body's pose is
//     written back to its Transform. Nothing is reported from inside Bullet's callbacks.
//   - Bodies and static colliders register themselves when their component is enabled and leave when
//     it is disabled; layer changes of a collider's object are picked up at the next step or ray cast.
//   - Layers 0-31; two layers collide when the collision matrix says so (symmetric). An object layer
//     outside 0-31 counts as layer 0.
//   - Raycast: the direction is normalised for you; RaycastHit::collider is the Collider whose shape
//     was hit, `body` its RigidBody (null for a static collider); pointers valid until the next
//     change of the scene (use them at once).
//   - Step and Raycast allocate nothing once the bodies exist (changes of layer, kinematic flag or
//     membership re-add a body, which may).
//   - A body's collision group is 1 << the layer of its first collider's object; a static collider's
//     is its own object's layer.
//   - One world per Engine; destroy the world before its engine (its destructor removes the hook).
//     Components enabled before the world was created are picked up by its constructor.
//   - Gravity (0, -9.81, 0) by default; one Bullet step of dt per Step, no substeps.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace platform {

class Engine;
class GameObject;
class RigidBody;
class Collider;

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // normalised
};

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;  // the collider component hit
    RigidBody* body = nullptr;     // its body, or null for a static collider
};

// Which layers collide; symmetric, every pair colliding by default.
class CollisionMatrix {
public:
    CollisionMatrix() { _masks.fill(0xFFFFFFFFu); }
    void Set(int a, int b, bool collide);
    bool Collides(int a, int b) const;
    uint32_t MaskOf(int layer) const;
    // {"ignore": [[a, b], ...]}: the pairs that do not collide. False with a message on bad input.
    static bool FromJsonText(const std::string& text, CollisionMatrix& out, std::string& error);

private:
    std::array<uint32_t, 32> _masks{};
};

class PhysicsWorld {
public:
    PhysicsWorld(Engine& engine, const CollisionMatrix& matrix);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // The world of the current engine, or null when none exists.
    static PhysicsWorld* Current();
    // The world of the given engine, or null.
    static PhysicsWorld* Of(const Engine& engine);

    void Step(float dt);
    // The nearest hit within maxDistance on a layer in layerMask (bit n = layer n); false if none.
    bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit);
    void SetGravity(const Vec3& g);
    const CollisionMatrix& Matrix() const { return _matrix; }
    std::size_t BodyCount() const;            // registered RigidBody components (dynamic or kinematic)
    std::size_t StaticColliderCount() const;  // colliders living as static bodies (resolved ones)
    Engine& GetEngine() const { return _engine; }

    struct Impl;
    Impl& GetImpl() { return *_impl; }

private:
    Engine& _engine;
    CollisionMatrix _matrix;
    std::unique_ptr<Impl> _impl;
};

}  // namespace platform
