/*
 * Carries one item with the pointer, from the touch that catches it to the release that hands it
 * to the hole or back to physics. Init ties the touch relays to the items, CatchItem marks the
 * item and makes it kinematic, MoveCatchedItem eases it towards the pointer, and ReleaseItem
 * undoes the hold. They share lastCatchedItemId and the Catched state: the id says which item is
 * meant, and the state says whether it is still held. The id stays set after a release, so the
 * state has to be tested with it.
 */
#include "items/ItemsMovementSystem.h"

#include <algorithm>
#include <cmath>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/Layers.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "items/BoxEnlargeSystem.h"
#include "items/ItemRefs.h"
#include "items/ItemStates.h"
#include "items/ItemsSettings.h"
#include "levels/LevelsRefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"

namespace GAME {

using S = EnumItemState;

namespace {

constexpr float kRayDistance = 100.0f;

// The hole centre's height stands in for the floor's; without level references the floor is taken
// to be at 0.
float FloorHeight() {
    return (Refs::Levels && Refs::Levels->holeCenter) ? Refs::Levels->holeCenter->GetPosition().y : 0.0f;
}

// Where the ray meets the horizontal plane at `height` within kRayDistance; false when it does not.
bool HitPlane(const platform::Ray& ray, float height, platform::Vec3& point) {
    // A ray almost parallel to the plane would divide by nearly zero. Otherwise, from a height of
    // 10 with direction y -0.5, the floor at 0 is met at distance 20; a plane behind the ray gives
    // a negative distance and is refused below.
    if (std::fabs(ray.direction.y) < 1e-6f) return false;
    const float distance = (height - ray.origin.y) / ray.direction.y;
    if (distance < 0.0f || distance > kRayDistance) return false;
    point = ray.origin + ray.direction * distance;
    return true;
}

bool IsOutsideHole(const ItemRefs& item) {
    // When the distance can't be measured the answer is false, so the caller keeps the OverHole
    // mark as it was.
    if (!Refs::Levels || !Refs::Levels->holeCenter || !item.body) return false;
    const platform::Vec3 centre = Refs::Levels->holeCenter->GetPosition();
    const platform::Vec3 p = item.body->GetPosition();
    return std::hypot(p.x - centre.x, p.z - centre.z) > Settings::Items->holeRadius;
}

// Covers a share of the remaining way: a speed of 15 with a step of 0.02 gives a rate of 0.3, so
// going from 0 to 10 reaches 3, then 5.1. The clamp stops a large speed or step from overshooting
// the target.
float Follow(float from, float to, float rate) {
    return from + (to - from) * std::clamp(rate, 0.0f, 1.0f);
}

}  // namespace

void ItemsMovementSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&ItemsMovementSystem::Init>(Events::Levels.LevelGenerated, this);
    s.On<&ItemsMovementSystem::CatchItem>(Events::Items.Catch, this);
    s.On<&ItemsMovementSystem::ReleaseItem>(Events::Items.Release, this);
    // A failed level calls ReleaseItem directly without raising Items.Release, so the held item is
    // let go but the match system is not asked to place it.
    s.On<&ItemsMovementSystem::ReleaseItem>(Events::Levels.LevelFailed, this);
}

void ItemsMovementSystem::Init() {
    for (ItemRefs* item : Refs::Items) {
        if (!item || !item->tapCatcher) continue;
        // Removing first keeps one registration per item when Init runs again for the same items.
        item->tapCatcher->OnDown.Unsubscribe<&ItemRefs::RaiseCatch>(item);
        item->tapCatcher->OnDown.Subscribe<&ItemRefs::RaiseCatch>(item);
        item->tapCatcher->OnUp.Unsubscribe<&ItemRefs::RaiseRelease>(item);
        item->tapCatcher->OnUp.Subscribe<&ItemRefs::RaiseRelease>(item);
    }
}

void ItemsMovementSystem::CatchItem(int id) {
    if (!GameStatesSystem::Has(EnumGameState::Running)) return;
    TempData& temp = Datas::Temp();
    const auto catchable = [](const ItemTempData* d) { return d && IsCatchable(*d); };
    if (!catchable(FindItemData(id)) || !ItemRefs::Find(id)) return;

    if (temp.lastCatchedItemId != id) {
        const ItemTempData* held = FindItemData(temp.lastCatchedItemId);
        if (held && HasState(*held, S::Catched)) {
            Events::Items.Release.Raise();
            // Placing the released item may have matched the one being caught.
            if (!catchable(FindItemData(id))) return;
        }
    }

    // Looked up afresh because the release above ran other handlers, which could have changed the
    // items since the first test.
    ItemTempData* found = FindItemData(id);
    ItemRefs* refs = ItemRefs::Find(id);
    if (!found || !refs) return;
    ItemTempData& data = *found;
    ItemRefs& item = *refs;
    const ItemsSettings& settings = *Settings::Items;
    // Set after the earlier item's release, since ReleaseItem finds the item to let go through
    // this id.
    temp.lastCatchedItemId = id;
    AddState(data, S::Catched);
    RemoveState(data, S::AtHole);
    if (item.collider) item.collider->layer = settings.holeLayerId;
    platform::Engine& engine = item.GetObject().GetEngine();
    engine.Tweens().Kill(&item.GetTransform());
    item.body->SetKinematic(true);
    engine.Tweens().Kill(item.toScale);
    // The setting is a percentage of full size: 110 scales the item to 1.1.
    engine.Tweens().Scale(*item.toScale, platform::Vec3(settings.scalePercentWhenCatched / 100.0f),
                          settings.scaleTimeWhenCatched);
}

void ItemsMovementSystem::ReleaseItem() {
    const int id = Datas::Temp().lastCatchedItemId;
    ItemTempData* data = FindItemData(id);
    if (!data || !HasState(*data, S::Catched)) return;
    // Cleared before the wrapper is looked up, so a missing wrapper can't leave the entry held.
    RemoveState(*data, S::Catched);
    ItemRefs* item = ItemRefs::Find(id);
    if (!item) return;
    if (HasState(*data, S::OverHole) && IsOutsideHole(*item)) RemoveState(*data, S::OverHole);
    // An item still marked OverHole stays kinematic, so it does not drop before the match system
    // places it; if it is kicked instead, WaitAndKickOffItem returns it to physics.
    if (!HasState(*data, S::OverHole) && !HasState(*data, S::AtHole)) item->body->SetKinematic(false);
    platform::Engine& engine = item->GetObject().GetEngine();
    engine.Tweens().Kill(item->toScale);
    engine.Tweens().Scale(*item->toScale, platform::Vec3(1.0f), Settings::Items->scaleTimeWhenCatched);
}

void ItemsMovementSystem::FixedUpdate() {
    MoveCatchedItem(platform::Time::FixedDeltaTime());
}

void ItemsMovementSystem::MoveCatchedItem(float dt) {
    const int id = Datas::Temp().lastCatchedItemId;
    const ItemTempData* data = FindItemData(id);
    if (!data || !HasState(*data, S::Catched)) return;
    ItemRefs* item = ItemRefs::Find(id);
    platform::Camera* camera = Refs::Camera ? Refs::Camera : platform::Camera::Main();
    if (!item || !camera) return;
    const ItemsSettings& settings = *Settings::Items;

    const platform::Ray ray = camera->ScreenPointToRay(platform::Input::PointerPosition());
    platform::Vec3 hit(0.0f);
    platform::RaycastHit rayHit;
    platform::PhysicsWorld* world = platform::PhysicsWorld::Current();
    // Only the floor layer is tested, so other items and the held one don't stop the ray. If
    // neither the floor nor its plane is hit, the world origin is the target.
    if (world && world->Raycast(ray, kRayDistance, 1u << kFloorLayer, rayHit)) {
        hit = rayHit.point;
    } else if (!HitPlane(ray, FloorHeight(), hit)) {
        hit = platform::Vec3(0.0f);
    }

    const platform::Vec3 target =
        hit + platform::Vec3(0.0f, settings.movingPosY, 0.0f) + settings.catchedItemPosOffset;
    const platform::Vec3 p = item->body->GetPosition();
    platform::Vec3 next{Follow(p.x, target.x, settings.catchedMoveXZSpeed * dt),
                        Follow(p.y, target.y, settings.catchedMoveYSpeed * dt),
                        Follow(p.z, target.z, settings.catchedMoveXZSpeed * dt)};
    const float m =
        InterpolateByScreenShape(settings.itemPosXOffsetFor18x39And3x4, CurrentScreenShapeFactor());
    // Written as max/min so that limits authored the wrong way round cannot trip std::clamp.
    next.x = std::min(std::max(next.x, -m), m);
    next.z = std::min(std::max(next.z, settings.itemPosZOffsetRange.x), settings.itemPosZOffsetRange.y);
    item->body->MovePosition(next);
}

}  // namespace GAME
