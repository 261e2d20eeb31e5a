#pragma once
// RigidBody: a dynamic or kinematic body made of the Colliders on its object and its children
// (their shapes, in the body's local space, form one compound).
//
// Contracts
//   - Set mass (and the colliders) before the component comes alive; the body is registered in
//     OnEnable and its compound is built at the next physics step or ray cast, so fields set right
//     after AddComponent (mass, damping, colliders' shapes) still count.
//   - SetKinematic(true): the body stops simulating and follows MovePosition/MoveRotation or its
//     Transform; SetKinematic(false): it simulates again from its current pose, at rest.
//   - MovePosition / MoveRotation take effect inside the next physics step, moving the body so that it
//     pushes dynamic bodies in its way. Setting the Transform of a kinematic body also moves it
//     (tweens move kinematic bodies this way).
//   - AddVelocityChange adds to the linear velocity at once, independent of mass.
//   - GetPosition / GetRotation read the body's pose (equal to the Transform after each step).
//   - A kinematic move also sets the Transform to the moved pose (so the body stays there in the
//     following steps, which take a kinematic body's pose from its Transform).
//   - MovePosition / MoveRotation on a dynamic body teleport it at the next step; so does setting its
//     Transform from outside (noticed by comparing with what the world last wrote).
//   - Kinematic bodies get no velocity changes (AddVelocityChange / SetVelocity are ignored for them).
//   - The centre of mass is the volume-weighted centre of the shapes (it follows scale changes);
//     positions read and written are still the object's origin.
//   - Without a PhysicsWorld for its engine, MovePosition / MoveRotation set the Transform directly.
//   - The simulated pose is the world pose; a dynamic body's parent is not expected to move.
//   - Damping is Bullet's (fraction of velocity lost per second, 0..1); bodies sleep below
//     0.2 m/s and 0.25 rad/s. Fast bodies get continuous collision (a swept sphere), so a kicked
//     small item does not pass through a wall.

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/physics/PhysicsWorld.h"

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
    friend struct PhysicsWorld::Impl;
    bool _kinematic = false;
    bool _hasMove = false;
    bool _hasRotate = false;
    Vec3 _movePosition{0.0f};
    Quat _moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace platform
