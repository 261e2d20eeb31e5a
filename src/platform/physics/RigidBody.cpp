/*
 * Forwards the component's calls to its Bullet body through the untyped handle, a PhysBody that
 * belongs to the physics world. While there is no handle, moves and pose reads fall back on the
 * Transform, velocity reads give zero and velocity writes do nothing. Moves on a live body are
 * only recorded here, as a target and a flag, while velocity changes reach Bullet at once.
 */
#include "platform/physics/RigidBody.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

namespace {
btRigidBody* BodyOf(void* handle) {
    return handle ? static_cast<PhysBody*>(handle)->body.get() : nullptr;
}
}  // namespace

void RigidBody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetObject().GetEngine())) world->GetImpl().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (auto* b = static_cast<PhysBody*>(handle)) b->world->RemoveBody(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (_kinematic == kinematic) return;
    _kinematic = kinematic;
    if (auto* b = static_cast<PhysBody*>(handle)) b->world->SetKinematic(*this, kinematic);
}

void RigidBody::MovePosition(const Vec3& position) {
    if (!handle) {
        GetTransform().SetPosition(position);
        return;
    }
    _movePosition = position;
    _hasMove = true;
}

void RigidBody::MoveRotation(const Quat& rotation) {
    if (!handle) {
        GetTransform().SetRotation(rotation);
        return;
    }
    _moveRotation = rotation;
    _hasRotate = true;
}

void RigidBody::AddVelocityChange(const Vec3& deltaV) {
    btRigidBody* body = BodyOf(handle);
    if (!body || _kinematic) return;
    body->setLinearVelocity(body->getLinearVelocity() + ToBt(deltaV));
    // Bullet does not integrate a sleeping body, so without this wake-up the new velocity would
    // have no effect.
    body->activate(true);
}

Vec3 RigidBody::GetVelocity() const {
    const btRigidBody* body = BodyOf(handle);
    return body ? FromBt(body->getLinearVelocity()) : Vec3(0.0f);
}

void RigidBody::SetVelocity(const Vec3& v) {
    btRigidBody* body = BodyOf(handle);
    if (!body || _kinematic) return;
    body->setLinearVelocity(ToBt(v));
    body->activate(true);
}

Vec3 RigidBody::GetPosition() const {
    const auto* b = static_cast<const PhysBody*>(handle);
    if (!b) return GetTransform().GetPosition();
    Vec3 p;
    Quat q;
    // Bullet's transform sits at the centre of mass, so com is taken out again to give the
    // object's origin. GetRotation needs no such step, because the offset shifts only the
    // position.
    BodyToObject(b->body->getWorldTransform(), b->com, p, q);
    return p;
}

Quat RigidBody::GetRotation() const {
    const btRigidBody* body = BodyOf(handle);
    return body ? FromBt(body->getWorldTransform().getRotation()) : GetTransform().GetRotation();
}

bool RigidBody::IsSleeping() const {
    const btRigidBody* body = BodyOf(handle);
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace platform
