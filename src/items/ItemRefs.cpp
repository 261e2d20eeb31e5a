/*
 * Builds the object hierarchy of an item wrapper, finds a wrapper by item id and turns touches
 * into item events. A catch carries the id while a release carries nothing, so listeners must know
 * for themselves which item was held.
 */
#include "items/ItemRefs.h"

#include "core/Events.h"
#include "core/Refs.h"
#include "levels/LevelsSettings.h"
#include "platform/engine/Engine.h"
#include "platform/input/PointerEvents.h"
#include "platform/physics/RigidBody.h"

namespace GAME {

void ItemRefs::RaiseCatch() {
    Events::Items.Catch.Raise(id);
}

void ItemRefs::RaiseRelease() {
    Events::Items.Release.Raise();
}

ItemRefs* ItemRefs::Find(int itemId) {
    const auto& items = Refs::Items;
    ItemRefs* found = nullptr;
    // The id is the index; the search is the fallback for a list that is out of step.
    if (itemId >= 0 && static_cast<std::size_t>(itemId) < items.size() && items[itemId] &&
        items[itemId]->id == itemId) {
        // Usual case, without a search: the slot exists, is filled and its item carries the same
        // id.
        found = items[itemId];
    } else {
        for (ItemRefs* item : items)
            if (item && item->id == itemId) {
                found = item;
                break;
            }
    }
    // A listed item may already be destroyed; callers get null for it just as for an unknown id.
    if (!found || found->GetObject().IsDestroyed()) return nullptr;
    return found;
}

ItemRefs& ItemRefs::Instantiate(platform::Engine& engine, const ItemWrapperTemplate& wrapper,
                                const platform::Vec3& position) {
    platform::GameObject& root = engine.CreateObject("Item");
    root.SetActive(false);
    root.transform.SetPosition(position);
    // The first argument is w, so this is the identity rotation.
    root.transform.SetRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto& refs = root.AddComponent<ItemRefs>();
    refs.tapCatcher = &root.AddComponent<platform::ObjectTapCatcher>();
    auto& body = root.AddComponent<platform::RigidBody>();
    body.mass = wrapper.mass;
    body.linearDamping = wrapper.linearDamping;
    body.angularDamping = wrapper.angularDamping;
    refs.body = &body;
    // Scaling happens on a child, so animating it leaves the scale of the root, which carries the
    // body, untouched.
    platform::GameObject& toScale = engine.CreateObject("ToScale", &root.transform);
    platform::GameObject& modelParent = engine.CreateObject("ModelParent", &toScale.transform);
    refs.toScale = &toScale.transform;
    refs.modelParent = &modelParent.transform;
    // The id is still 0 and collider and model are still null here.
    return refs;
}

}  // namespace GAME
