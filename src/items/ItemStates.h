#pragma once
// ItemStates: small helpers over the run-time item records (TempData.items) shared by the item and
// level systems. An item's states list is appended to and removed from one entry at a time.
// Nothing here allocates except AddState when a list outgrows its reserved capacity.

#include <algorithm>

#include "core/Datas.h"
#include "core/TempData.h"

namespace GAME {

inline bool HasState(const ItemTempData& data, EnumItemState state) {
    return std::find(data.states.begin(), data.states.end(), state) != data.states.end();
}

inline void AddState(ItemTempData& data, EnumItemState state) {
    data.states.push_back(state);
}

// Lying loose in the box: not placed on the hole, not held, not sinking. The hole polls only free
// items; a kicked item is free (it is being thrown back into the box).
inline bool IsFree(const ItemTempData& data) {
    return !HasState(data, EnumItemState::AtHole) && !HasState(data, EnumItemState::Catched) &&
           !HasState(data, EnumItemState::Matched);
}

// What a touch may take: not sinking, not being kicked off and not held already. An item placed on
// the hole may be taken back; a free item that is being kicked may not (IsFree && IsCatchable is an
// item a finger can take from the box).
inline bool IsCatchable(const ItemTempData& data) {
    return !HasState(data, EnumItemState::Matched) && !HasState(data, EnumItemState::Kicked) &&
           !HasState(data, EnumItemState::Catched);
}

// Removes one entry (the first) of `state`; nothing when absent.
inline void RemoveState(ItemTempData& data, EnumItemState state) {
    auto it = std::find(data.states.begin(), data.states.end(), state);
    if (it != data.states.end()) data.states.erase(it);
}

// The record of item `id` in TempData.items, or null. The pointer is valid until the list changes
// (a new level): look it up again after every wait.
inline ItemTempData* FindItemData(int id) {
    for (ItemTempData& d : Datas::Temp().items)
        if (d.id == id) return &d;
    return nullptr;
}

// The item at the left place of the hole: the first record with AtHole, or null.
inline ItemTempData* FindItemAtLeftPlace() {
    for (ItemTempData& d : Datas::Temp().items)
        if (HasState(d, EnumItemState::AtHole)) return &d;
    return nullptr;
}

}  // namespace GAME
