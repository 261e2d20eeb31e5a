#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetObject().GetEngine())) world->GetImpl().AddCollider(*this);
}

void Collider::OnDisable() {
    // A pending collider has no handle yet; its world is its engine's.
    if (auto* b = static_cast<PhysBody*>(handle)) {
        b->world->RemoveCollider(*this);
    } else if (PhysicsWorld* world = PhysicsWorld::Of(GetObject().GetEngine())) {
        world->GetImpl().RemoveCollider(*this);
    }
}

}  // namespace platform
