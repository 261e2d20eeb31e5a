#pragma once
// ItemRefs: the component on the root of every item wrapper (one per spawned item, listed in
// Refs::Items; its id is its index there and its TempData.items id).
//
// Wrapper layout, built by Instantiate:
//   "Item..."      ItemRefs, ObjectTapCatcher, RigidBody (mass and damping from the template)
//     "ToScale"    the transform whose local scale catch, release, punch and shrink animate
//       "ModelParent"  the model instance goes here; its object (`collider`) carries the colliders
//
// Contracts
//   - Instantiate returns the wrapper INACTIVE, at `position` with identity rotation: the caller puts
//     the model under modelParent and then activates the root, so that the body is built when its
//     colliders are in place (the same order as a scene coming alive: the body, then its children).
//   - `id`, `collider` and `model` are set by level generation when it spawns the item.
//   - RaiseCatch / RaiseRelease are the touch relays ItemsMovementSystem subscribes to the tap
//     catcher's OnDown / OnUp; they live as long as the item, so the subscriptions never dangle.

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {
class Engine;
class GameObject;
class ObjectTapCatcher;
class RigidBody;
class Transform;
}  // namespace platform

namespace GAME {

class ItemModelRefs;
struct ItemWrapperTemplate;

class ItemRefs : public platform::Component {
public:
    int id = 0;
    platform::ObjectTapCatcher* tapCatcher = nullptr;
    platform::RigidBody* body = nullptr;
    platform::Transform* modelParent = nullptr;
    platform::Transform* toScale = nullptr;
    platform::GameObject* collider = nullptr;  // the model instance's object
    ItemModelRefs* model = nullptr;            // the model instance's description

    // Raises Items.Catch(id).
    void RaiseCatch();
    // Raises Items.Release.
    void RaiseRelease();

    // The wrapper of item `id` in Refs::Items if it is still alive, or null.
    static ItemRefs* Find(int id);

    static ItemRefs& Instantiate(platform::Engine& engine, const ItemWrapperTemplate& wrapper,
                                 const platform::Vec3& position);
};

}  // namespace GAME
