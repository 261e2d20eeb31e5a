#pragma once
// ItemsMatchSystem: the hole. Polls for items coming to rest over it, moves them onto its two places,
// kicks off an item of another group, matches pairs with their effect (pull together, sink, shrink,
// doors open and close) and makes hint items jump onto it. It owns the item states the rest of the
// game tests (OverHole, AtHole, Matched, Kicked).
//
// Handles
//   Levels.LevelGenerated    Init: stops every routine of the previous level, starts the hole polling
//   Items.Release            TryPlaceItemAtHoleOnRelease: TryPlaceItemAtHole(lastCatchedItemId)
//   Items.JumpToHole(id)     JumpToHole (a hint)
// Raises Items.StartedMovingToHolePoint (each move onto a place), Items.KickedOff (each kick),
// Items.Matched (once per MatchItems, also when it was handed no pair), then Items.Match (a pair that
// lay on the hole has been taken).
//
// Contracts
//   - Every wait is a routine of this system in game time; every move, turn and scale is a tween with
//     the default ease. A routine that outlives its item (a new level destroyed it) does nothing: items
//     are remembered by id and object instance and looked up again after each wait.
//   - A match takes exactly the pair that was placed (the left-place item and the item that joined
//     it), not every item lying at the hole: a third item there (a player's drop while a hint's match
//     was pending) would otherwise sink with them and break its group for good.
//   - Nothing is placed or matched while no level runs (the game state Running is off): after a loss
//     and in the lobby the hole stands still, so no match there earns stars or experience.
//   - The match after a hint's second jump is the two items of that jump, checked again when the delay
//     ends: both still AtHole, neither Matched, same group; otherwise nothing is matched.
//   - Nothing is placed while held (Catched). A kick's impulse and its layer restore skip an item that
//     has been caught, placed or matched meanwhile, and the bounce's punch skips a left-place item that
//     is held or sinking. The match effect's shrink ends the item's punch. (A punch running past the
//     shrink ends on the scale it began with: a full-size ghost in the hole.)
//   - The doors move between their closed positions (taken when a level is generated, while they are
//     still) and those positions shifted by doorMoveX, so effects that overlap always leave them closed.
//   - Registered after ItemsMovementSystem on Items.Release (the held item is released first).
//   - The match raises Items.Match only after Items.Matched: whoever ends a stage on Items.Match (the
//     tutorial) sees the match already counted.
//   - The polling also drops a free item back into the box from the spawn height when something threw
//     it out (below the floor, or far beyond the walls): a level with an item outside can't be won.

#include <array>
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/time/Routine.h"
#include "platform/tween/TweenEngine.h"

namespace GAME {

class ItemRefs;
struct ItemTempData;

class ItemsMatchSystem : public platform::System {
public:
    void Init();
    void TryPlaceItemAtHoleOnRelease();
    void TryPlaceItemAtHole(int itemId);
    // Takes the pair (both present, distinct, neither Matched) and starts its effect; raises
    // Items.Matched in any case.
    void MatchItems(int firstId, int secondId);
    void JumpToHole(int itemId);

    // Beyond these a free, simulated item is outside the box (world units).
    static constexpr float kLostItemBelow = -1.0f;
    static constexpr float kLostItemDistance = 6.0f;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    bool RescueIfLost(ItemRefs& item, const platform::Vec3& position);

private:
    // An item as a routine remembers it across waits: its id and its wrapper object's instance.
    struct ItemHandle {
        int id = -1;
        uint64_t instance = 0;
    };
    static ItemHandle HandleOf(const ItemRefs* item);
    static ItemRefs* Resolve(const ItemHandle& handle);

    platform::Routine WaitAndCheckIfItemOverHole();
    void MoveItemToHolePoint(ItemRefs& item, const ItemTempData& data, bool toLeftPoint);
    platform::Routine WaitAndCanKickOffItemAgain(ItemHandle item);
    platform::Routine WaitAndKickOffItem(ItemHandle itemToKick, ItemHandle itemToBounce);
    platform::Routine WaitAndSwitchLayer(ItemHandle item);
    platform::Routine WaitAndShowMatchEffects(std::array<ItemHandle, 2> items);
    platform::Routine WaitAndMatchAfterJump(ItemHandle leftItem, ItemHandle jumpedItem);
    void MatchAndAnnounce(int firstId, int secondId);
    platform::Tween PunchScale(ItemRefs& item);
    void CaptureDoors();
    void MoveDoors();

    bool _doorsCaptured = false;
    platform::Vec3 _leftDoorClosed{0.0f};
    platform::Vec3 _rightDoorClosed{0.0f};
};

}  // namespace GAME
