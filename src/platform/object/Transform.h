#pragma once
// Transform: local position, rotation and scale under an optional parent; world values on demand.
// Contract: a Transform lives inside its GameObject; parent and child pointers are cleared when
// either is destroyed, so they are never left dangling.

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};

    GameObject& GetObject() const { return *_owner; }

    Vec3 GetPosition() const;
    void SetPosition(const Vec3& world);
    Quat GetRotation() const;
    void SetRotation(const Quat& world);
    Vec3 GetEulerAngles() const { return EulerFromQuat(GetRotation()); }  // degrees
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    Vec3 GetLocalEulerAngles() const { return EulerFromQuat(localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation = QuatFromEuler(degrees); }
    Vec3 GetLossyScale() const;

    Mat4 LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 Forward() const { return GetRotation() * Vec3(0, 0, 1); }
    Vec3 Up() const { return GetRotation() * Vec3(0, 1, 0); }
    Vec3 Right() const { return GetRotation() * Vec3(1, 0, 0); }

    // Reparents; with keepWorld the world pose stays where it was.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform* GetParent() const { return _parent; }
    const std::vector<Transform*>& Children() const { return _children; }

    // Changes with everything that can alter what a walk over the objects finds: a reparenting, a
    // Transform freed, a component added, an object activated, deactivated or destroyed, a component
    // enabled, disabled, coming alive or going. Walks that keep what they found (the UI's layout and
    // draw lists) compare it to know when to walk again. Spans engines, like the canvas registry.
    static uint64_t StructureVersion() { return _structureVersion; }
    static void TouchStructure() { ++_structureVersion; }

private:
    static inline uint64_t _structureVersion = 1;

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace platform
