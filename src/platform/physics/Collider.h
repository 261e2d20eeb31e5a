#pragma once
// Collider: primitive shapes on an object, in its local space. A collider on an object that has a
// RigidBody, or under one, is part of that body's compound shape; otherwise it is a static collider.
// Its object's layer is the collision layer (the body's filter uses the layer of its first collider).

#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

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
    std::vector<ColliderShape> shapes;  // set before the component comes alive
    float friction = 0.6f;
    float restitution = 0.1f;

    void OnEnable() override;
    void OnDisable() override;

    // Owned by the physics world while enabled.
    void* handle = nullptr;
};

}  // namespace platform
