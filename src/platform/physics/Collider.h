#pragma once
// Collider: primitive shapes on an object, in its local space. A collider on an object that has a
// RigidBody, or under one, is part of that body's compound shape; otherwise it is a static collider.
// Its object's layer is the collision layer (the body's filter uses the layer of its first collider).
//
// Contracts
//   - Which body a collider belongs to is decided when it is enabled (resolved at the next physics
//     step or ray cast): the nearest enabled RigidBody on its object or an ancestor, else a static
//     body of its own. A RigidBody enabled later above static colliders takes them in. A collider
//     moved out from under its body is noticed at the next step and joins the nearest body above
//     its new place (or becomes static); a static collider moved under a body stays static until it
//     is disabled and enabled again.
//   - The pose, rotation and scale of the collider's object relative to its body are followed every
//     step (a tweened "toScale" child updates the compound); a scale of 0 is clamped to 0.001.
//   - A static collider follows its object's world pose and layer (moving a wall works).
//   - A collider with joinsBody false is always a static body of its own (see the field).
//   - friction / restitution of the first collider of a body apply to the whole body.

#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

enum class ShapeType { Box, Sphere, Cylinder, Capsule, Cone };

struct ColliderShape {
    ShapeType type = ShapeType::Box;
    // Box: full extents. Sphere: x = radius. Cylinder, Capsule, Cone: x = radius, y = full height
    // along the local y axis.
    Vec3 size{1.0f};
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class Collider : public Component {
public:
    std::vector<ColliderShape> shapes;  // set before the next physics step after it comes alive
                                        // (a later change of the count rebuilds the body)
    // False: a body of its own even under a RigidBody, following its object's world pose: a touch
    // area on a layer that collides with nothing (it moves nothing and wakes no body when it moves).
    bool joinsBody = true;
    float friction = 0.6f;
    float restitution = 0.1f;

    void OnEnable() override;
    void OnDisable() override;

    // Owned by the physics world while enabled.
    void* handle = nullptr;

private:
    friend struct PhysicsWorld::Impl;
    bool _pending = false;  // enabled, waiting for the world to attach it
};

}  // namespace platform
