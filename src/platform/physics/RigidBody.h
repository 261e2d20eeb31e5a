#pragma once
// RigidBody: a dynamic or kinematic body made of the Colliders on its object and its children
// (their shapes, in the body's local space, form one compound).
//
// Contracts
//   - Set mass (and the colliders) before the component comes alive; the body is built in OnEnable.
//   - SetKinematic(true): the body stops simulating and follows MovePosition/MoveRotation or its
//     Transform; SetKinematic(false): it simulates again from its current pose, at rest.
//   - MovePosition / MoveRotation take effect inside the next physics step, moving the body so that it
//     pushes dynamic bodies in its way. Setting the Transform of a kinematic body also moves it
//     (tweens move kinematic bodies this way).
//   - AddVelocityChange adds to the linear velocity at once, independent of mass.
//   - GetPosition / GetRotation read the body's pose (equal to the Transform after each step).

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {

class RigidBody : public Component {
public:
    float mass = 1.0f;
    float linearDamping = 0.05f;
    float angularDamping = 0.1f;

    void OnEnable() override;
    void OnDisable() override;

    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);
    void AddVelocityChange(const Vec3& deltaV);
    Vec3 GetVelocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 GetPosition() const;
    Quat GetRotation() const;
    bool IsSleeping() const;

    // Owned by the physics world while enabled.
    void* handle = nullptr;

private:
    friend class PhysicsWorld;
    bool _kinematic = false;
    bool _hasMove = false;
    bool _hasRotate = false;
    Vec3 _movePosition{0.0f};
    Quat _moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace platform
