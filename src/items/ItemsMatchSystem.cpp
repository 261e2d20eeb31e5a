/*
 * Turns items that lie over the hole into matched pairs, driven by a polling routine and by
 * release and hint events. The poll and a release both end in TryPlaceItemAtHole, which picks one
 * of three results from the state lists in TempData.items: first place taken, pair matched, or
 * item kicked off. A hint skips that choice and puts its item on a place directly, then has a
 * delayed routine check the pair. States change at once while tweens and waits catch up later, so
 * the records, not the positions on screen, say what the hole holds. Init has to run for a level
 * before any polling happens.
 */
#include "items/ItemsMatchSystem.h"

#include <cmath>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "items/HoleRefs.h"
#include "items/ItemRefs.h"
#include "items/ItemStates.h"
#include "items/ItemsSettings.h"
#include "levels/LevelsRefs.h"
#include "levels/LevelsSettings.h"
#include "platform/engine/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/Log.h"

namespace GAME {

using S = EnumItemState;

namespace {

// The hole takes items only while a level runs: after a loss, in the lobby, a drop or a hint's late
// match would still earn stars and experience, which the next chest then counts.
bool LevelRunning() {
    return GameStatesSystem::Has(EnumGameState::Running);
}

}  // namespace

void ItemsMatchSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&ItemsMatchSystem::Init>(Events::Levels.LevelGenerated, this);
    s.On<&ItemsMatchSystem::TryPlaceItemAtHoleOnRelease>(Events::Items.Release, this);
    s.On<&ItemsMatchSystem::JumpToHole>(Events::Items.JumpToHole, this);
}

// A null item gives the default handle with id -1. Ids are indexes into Refs::Items, so Resolve
// finds nothing for it and callers can pass such a handle on without a check of their own.
ItemsMatchSystem::ItemHandle ItemsMatchSystem::HandleOf(const ItemRefs* item) {
    if (!item) return {};
    return ItemHandle{item->id, item->GetObject().InstanceId()};
}

// The id alone is not enough, because ids are list indexes and start again with each level: item 3
// of a new level would pass for item 3 of the old one. The instance number tells them apart.
ItemRefs* ItemsMatchSystem::Resolve(const ItemHandle& handle) {
    ItemRefs* item = ItemRefs::Find(handle.id);
    return (item && item->GetObject().InstanceId() == handle.instance) ? item : nullptr;
}

// Stopping comes first, since the polling routine never ends by itself: without it each new level
// would add one more poll beside the old ones, and old kick and match waits would run on.
void ItemsMatchSystem::Init() {
    StopAllRoutines();
    CaptureDoors();
    StartRoutine(WaitAndCheckIfItemOverHole());
}

// Returns true when it has moved the item. The caller must then skip the rest of its pass for it,
// as the position it holds is the one from before the move.
bool ItemsMatchSystem::RescueIfLost(ItemRefs& item, const platform::Vec3& p) {
    // A free item can only be outside the box if something threw it out (a hard push by the held
    // item, a kick): the level could then never be won. Drop it back in from the spawn height.
    const float limit = kLostItemDistance;
    // The walls are tested on x and z separately, so x = 6.5 is lost and x = 6.0 is not. The last
    // test is needed because comparisons with NaN are false: a NaN position would otherwise count
    // as inside.
    const bool lost = p.y < kLostItemBelow || std::fabs(p.x) > limit || std::fabs(p.z) > limit ||
                      !std::isfinite(p.x + p.y + p.z);
    // A kinematic body is placed by code, not by the simulation, so its position is no sign of
    // having been thrown out.
    if (!lost || item.body->IsKinematic()) return false;
    const float height = Settings::Levels ? Settings::Levels->spawnZoneHeight : 3.0f;
    // Without this the item would keep the speed that carried it out and could leave again.
    item.body->SetVelocity(platform::Vec3(0.0f));
    item.GetObject().transform.SetPosition({0.0f, height, 0.0f});
    platform::Log::Info("item {} left the box at ({:.1f}, {:.1f}, {:.1f}) and was dropped back in", item.id,
                        p.x, p.y, p.z);
    return true;
}

platform::Routine ItemsMatchSystem::WaitAndCheckIfItemOverHole() {
    for (;;) {
        // With no hole centre yet the pass is skipped, but the wait below still runs, so polling
        // picks up once the reference is there.
        if (Refs::Levels && Refs::Levels->holeCenter) {
            const platform::Vec3 centre = Refs::Levels->holeCenter->GetPosition();
            const float radius = Settings::Items->holeRadius;
            auto& items = Datas::Temp().items;
            // By index, reading the entry afresh: a placement raises events inside the pass.
            for (std::size_t i = 0; i < items.size(); ++i) {
                // Held, placed and sinking items are passed over, so their OverHole mark stays as
                // it was. A kicked item counts as free and its mark is still kept up to date.
                if (!IsFree(items[i])) continue;
                const int id = items[i].id;
                ItemRefs* item = ItemRefs::Find(id);
                if (!item || !item->body) continue;
                const platform::Vec3 p = item->body->GetPosition();
                // While no level runs the marks stand still too: a mark taken now would keep a continued
                // level from ever placing the item.
                if (RescueIfLost(*item, p) || !LevelRunning()) continue;
                // Distance on the floor plane, height ignored: offsets of 0.3 in x and 0.4 in z
                // give 0.5, which is over a hole of radius 0.5 or more however high the item is.
                if (std::hypot(p.x - centre.x, p.z - centre.z) <= radius) {
                    // Placement is tried on entering the circle, not on each pass. An item that
                    // was refused keeps its mark, so the poll tries it again after it has left the
                    // circle and come back.
                    if (!HasState(items[i], S::OverHole)) {
                        AddState(items[i], S::OverHole);
                        TryPlaceItemAtHole(id);
                    }
                } else {
                    RemoveState(items[i], S::OverHole);
                }
            }
        }
        co_await platform::Wait{Settings::Items->tryPlaceItemAtHoleTimestep};
    }
}

// Catched must already be removed from the item when this runs, otherwise TryPlaceItemAtHole
// returns without doing anything.
void ItemsMatchSystem::TryPlaceItemAtHoleOnRelease() {
    TryPlaceItemAtHole(Datas::Temp().lastCatchedItemId);
}

void ItemsMatchSystem::TryPlaceItemAtHole(int itemId) {
    ItemTempData* data = FindItemData(itemId);
    ItemRefs* item = ItemRefs::Find(itemId);
    if (!data || !item || HasState(*data, S::Matched) || !HasState(*data, S::OverHole)) return;
    if (HasState(*data, S::Catched) || !LevelRunning()) return;
    // Looked up before this item gets AtHole. Afterwards the search could return this very record
    // and the item would be paired with itself.
    const ItemTempData* left = FindItemAtLeftPlace();
    if (!left) {
        RemoveState(*data, S::OverHole);
        AddState(*data, S::AtHole);
        MoveItemToHolePoint(*item, *data, true);
        return;
    }
    if (left->groupId == data->groupId) {
        // Copied because the move below raises an event, and a record pointer holds only until the
        // list changes.
        const int leftId = left->id;
        RemoveState(*data, S::OverHole);
        AddState(*data, S::AtHole);
        MoveItemToHolePoint(*item, *data, false);
        MatchAndAnnounce(leftId, itemId);
        return;
    }
    // An item still in its kick delay is not kicked a second time. OverHole stays on in this
    // branch.
    if (HasState(*data, S::Kicked)) return;
    const ItemHandle bounce = HandleOf(ItemRefs::Find(left->id));
    StartRoutine(WaitAndCanKickOffItemAgain(HandleOf(item)));
    StartRoutine(WaitAndKickOffItem(HandleOf(item), bounce));
}

void ItemsMatchSystem::MoveItemToHolePoint(ItemRefs& item, const ItemTempData& data, bool toLeftPoint) {
    const ItemsSettings& settings = *Settings::Items;
    platform::TweenEngine& tweens = item.GetObject().GetEngine().Tweens();
    platform::Transform& point = toLeftPoint ? *Refs::Levels->holeLeftPoint : *Refs::Levels->holeRightPoint;
    // The body must be kinematic before the tweens start, or gravity and contacts would work
    // against them.
    item.body->SetKinematic(true);
    tweens.Move(item.GetTransform(), point.GetPosition(), settings.moveToHolePointTime);
    tweens.Rotate(item.GetTransform(), data.startRotation, settings.moveToHolePointTime);
    Events::Items.StartedMovingToHolePoint.Raise();
}

// Kicked does two jobs while it is on: it blocks another kick and makes IsCatchable false, so a
// finger can't take the item. Each run adds one entry and removes one entry.
platform::Routine ItemsMatchSystem::WaitAndCanKickOffItemAgain(ItemHandle item) {
    if (ItemTempData* data = FindItemData(item.id)) AddState(*data, S::Kicked);
    co_await platform::Wait{Settings::Items->delayBeforeCanKickItemAgain};
    if (!Resolve(item)) co_return;
    if (ItemTempData* data = FindItemData(item.id)) RemoveState(*data, S::Kicked);
}

platform::Routine ItemsMatchSystem::WaitAndKickOffItem(ItemHandle itemToKick, ItemHandle itemToBounce) {
    const ItemsSettings& settings = *Settings::Items;
    // Handed back to the simulation before the delay, so that the velocity change after it acts on
    // a moving body.
    if (ItemRefs* kicked = Resolve(itemToKick)) kicked->body->SetKinematic(false);
    co_await platform::Wait{settings.delayBeforeKickItemFromHole};
    ItemRefs* kicked = Resolve(itemToKick);
    const ItemTempData* data = FindItemData(itemToKick.id);
    // Caught, placed or matched meanwhile: it is no longer lying where the kick was meant for.
    if (!kicked || !data || !IsFree(*data)) co_return;
    kicked->body->AddVelocityChange(settings.kickFromHoleImpulse);
    Events::Items.KickedOff.Raise();
    if (ItemRefs* bounced = Resolve(itemToBounce)) {
        const ItemTempData* bouncedData = FindItemData(itemToBounce.id);
        if (bouncedData && !HasState(*bouncedData, S::Matched) && !HasState(*bouncedData, S::Catched))
            PunchScale(*bounced);
    }
    StartRoutine(WaitAndSwitchLayer(itemToKick));
}

platform::Routine ItemsMatchSystem::WaitAndSwitchLayer(ItemHandle item) {
    co_await platform::Wait{Settings::Items->delayBeforeSwitchLayerBackAfterKick};
    ItemRefs* refs = Resolve(item);
    const ItemTempData* data = FindItemData(item.id);
    // A held item keeps the layer its catch gave it.
    if (!refs || !refs->collider || !data || HasState(*data, S::Catched)) co_return;
    // Set on the model instance's object, which carries the colliders, not on the wrapper's root.
    refs->collider->layer = Settings::Items->defaultItemLayerId;
}

void ItemsMatchSystem::MatchAndAnnounce(int firstId, int secondId) {
    MatchItems(firstId, secondId);
    // After the match: its Items.Matched is handled while the tutorial's state still holds.
    Events::Items.Match.Raise();
}

// Works on the records first and leaves the visible part to a routine. Passing the same id twice
// gives equal pointers and so no pair.
void ItemsMatchSystem::MatchItems(int firstId, int secondId) {
    ItemTempData* first = FindItemData(firstId);
    ItemTempData* second = FindItemData(secondId);
    const bool pair =
        first && second && first != second && !HasState(*first, S::Matched) && !HasState(*second, S::Matched);
    if (pair) {
        // AtHole goes now, not when the effect ends, so the left place reads as empty at once and
        // another item can be placed while this pair is still waiting to sink.
        for (ItemTempData* d : {first, second}) {
            RemoveState(*d, S::AtHole);
            RemoveState(*d, S::OverHole);
            AddState(*d, S::Matched);
        }
        // The effect takes the wrappers in Refs::Items order.
        std::array<ItemHandle, 2> handles{};
        std::size_t n = 0;
        // If a wrapper is missing, its handle stays at the default and the effect passes over it.
        for (ItemRefs* item : Refs::Items)
            if (item && n < handles.size() && (item->id == first->id || item->id == second->id))
                handles[n++] = HandleOf(item);
        StartRoutine(WaitAndShowMatchEffects(handles));
    }
    Events::Items.Matched.Raise();
}

// Scales the toScale child, so it can run beside the move and turn tweens, which act on the root.
platform::Tween ItemsMatchSystem::PunchScale(ItemRefs& item) {
    const ItemsSettings& settings = *Settings::Items;
    return item.GetObject().GetEngine().Tweens().PunchScale(
        *item.toScale, platform::Vec3(settings.itemPunchScale), settings.itemPunchDuration, 1, 1.0f);
}

platform::Routine ItemsMatchSystem::WaitAndShowMatchEffects(std::array<ItemHandle, 2> items) {
    const MatchEffectSettings& e = Settings::Items->matchEffect;
    co_await platform::Wait{e.beforeMatchDelay};
    const platform::Vec3 mid =
        (Refs::Levels->holeLeftPoint->GetPosition() + Refs::Levels->holeRightPoint->GetPosition()) * 0.5f;
    // The sink waits for the pull and a pause: with a pull of 0.2 and a pause of 0.1 it starts at
    // 0.3, and the items rest at the midpoint in between.
    const float sinkDelay = e.moveToMatchTime + e.moveToHoleDelay;
    for (const ItemHandle& handle : items) {
        ItemRefs* item = Resolve(handle);
        if (!item) continue;
        platform::TweenEngine& tweens = item->GetObject().GetEngine().Tweens();
        // A punch ends on the scale it began with, so any scale tween under way is ended and full
        // size restored before the new one starts.
        tweens.Kill(item->toScale);
        item->toScale->localScale = platform::Vec3(1.0f);
        PunchScale(*item);
        tweens.Move(item->GetTransform(), mid, e.moveToMatchTime);
        tweens.Move(item->GetTransform(), mid + e.toHoleVector, e.moveToHoleTime).SetDelay(sinkDelay);
        // The shrink ends the punch (and any other scale tween on it): one still running after the
        // shrink would end on its start scale and leave the item full size in the hole. Keyed by
        // toScale, so destroying the item ends the call too; by then the call itself is no longer
        // among toScale's tweens. Two small captures, so the call is stored without the heap.
        platform::Transform* toScale = item->toScale;
        const float shrinkTime = e.scaleDownTime;
        tweens
            .DelayedCall(sinkDelay,
                         [toScale, shrinkTime] {
                             platform::TweenEngine& own = toScale->GetObject().GetEngine().Tweens();
                             own.Kill(toScale);
                             own.Scale(*toScale, platform::Vec3(0.0f), shrinkTime);
                         })
            .SetTarget(toScale);
    }
    MoveDoors();
}

void ItemsMatchSystem::CaptureDoors() {
    if (!Refs::Hole || !Refs::Hole->leftDoor || !Refs::Hole->rightDoor) return;
    platform::TweenEngine& tweens = GetObject().GetEngine().Tweens();
    // Doors still sliding from the last level's effect keep the positions taken before.
    if (_doorsCaptured &&
        (tweens.IsTweening(Refs::Hole->leftDoor) || tweens.IsTweening(Refs::Hole->rightDoor)))
        return;
    _leftDoorClosed = Refs::Hole->leftDoor->GetPosition();
    _rightDoorClosed = Refs::Hole->rightDoor->GetPosition();
    _doorsCaptured = true;
}

void ItemsMatchSystem::MoveDoors() {
    if (!Refs::Hole || !Refs::Hole->leftDoor || !Refs::Hole->rightDoor) return;
    if (!_doorsCaptured) CaptureDoors();
    const MatchEffectSettings& e = Settings::Items->matchEffect;
    platform::TweenEngine& tweens = GetObject().GetEngine().Tweens();
    const platform::Vec3 slide(e.doorMoveX, 0.0f, 0.0f);
    // Counted from now, not from the end of opening: a delay of 0.2, a slide of 0.3 and 0.4 held
    // open make the doors start closing at 0.9 and finish at 1.2.
    const float closeDelay = e.doorOpenDelay + e.doorOpenCloseTime + e.doorOpenedTime;
    tweens.Move(*Refs::Hole->leftDoor, _leftDoorClosed - slide, e.doorOpenCloseTime)
        .SetDelay(e.doorOpenDelay);
    tweens.Move(*Refs::Hole->leftDoor, _leftDoorClosed, e.doorOpenCloseTime).SetDelay(closeDelay);
    tweens.Move(*Refs::Hole->rightDoor, _rightDoorClosed + slide, e.doorOpenCloseTime)
        .SetDelay(e.doorOpenDelay);
    tweens.Move(*Refs::Hole->rightDoor, _rightDoorClosed, e.doorOpenCloseTime).SetDelay(closeDelay);
}

void ItemsMatchSystem::JumpToHole(int itemId) {
    const ItemTempData* left = FindItemAtLeftPlace();
    ItemTempData* data = FindItemData(itemId);
    ItemRefs* item = ItemRefs::Find(itemId);
    if (!data || !item || HasState(*data, S::Matched)) return;
    // Already lying at the left place: there is nothing to jump to.
    if (left && left->id == itemId) return;
    // Remembered before the jumping item gets AtHole too. From then on FindItemAtLeftPlace returns
    // whichever of the two comes first in the list, which may be the jumped one.
    const ItemHandle leftHandle = left ? HandleOf(ItemRefs::Find(left->id)) : ItemHandle{};
    const ItemsSettings& settings = *Settings::Items;
    RemoveState(*data, S::OverHole);
    // Set at take-off, so the poll leaves the item alone in flight and a second hint jump already
    // finds the left place taken and heads for the right one.
    AddState(*data, S::AtHole);
    item->body->SetKinematic(true);
    platform::Transform& target = left ? *Refs::Levels->holeRightPoint : *Refs::Levels->holeLeftPoint;
    platform::TweenEngine& tweens = item->GetObject().GetEngine().Tweens();
    platform::Transform& root = item->GetTransform();
    tweens.MoveBy(root, platform::Vec3(0.0f, settings.moveUpHeightDuringJump, 0.0f),
                  settings.moveUpTimeDuringJump);
    // Starts after the rise and a pause: a rise of 0.3 and a pause of 0.1 put it at 0.4. The turn
    // below is over when the rise is.
    tweens.Move(root, target.GetPosition(), settings.moveToHoleTimeDuringJump)
        .SetDelay(settings.moveUpTimeDuringJump + settings.moveToHoleDelayDuringJump);
    tweens.Rotate(root, data->startRotation, settings.moveUpTimeDuringJump);
    // The first item to jump just waits at the left place; the second one brings the match.
    if (left) StartRoutine(WaitAndMatchAfterJump(leftHandle, HandleOf(item)));
}

platform::Routine ItemsMatchSystem::WaitAndMatchAfterJump(ItemHandle leftItem, ItemHandle jumpedItem) {
    // This delay is a setting of its own, not worked out from the jump's times, so changing those
    // does not shift the match with them.
    co_await platform::Wait{Settings::Items->matchDelayAfterJumpToHole};
    if (!Resolve(leftItem) || !Resolve(jumpedItem)) co_return;
    const ItemTempData* a = FindItemData(leftItem.id);
    const ItemTempData* b = FindItemData(jumpedItem.id);
    const auto lying = [](const ItemTempData* d) {
        return d && HasState(*d, S::AtHole) && !HasState(*d, S::Matched);
    };
    if (!lying(a) || !lying(b) || a->groupId != b->groupId || !LevelRunning()) co_return;
    MatchAndAnnounce(leftItem.id, jumpedItem.id);
}

}  // namespace GAME
