#pragma once
// ItemsMovementSystem: turns touches on items into Items.Catch / Items.Release, and makes the caught
// item follow the finger in every physics step.
//
// Handles
//   Levels.LevelGenerated   Init: every item's tap catcher raises Items.Catch(id) on down and
//                           Items.Release on up (subscribed once per item, however often Init runs)
//   Items.Catch(id)         CatchItem (only while the game state Running is set)
//   Items.Release           ReleaseItem
//   Levels.LevelFailed      ReleaseItem
// Raises Items.Catch and Items.Release (from the items' touch relays, see ItemRefs), and Items.Release
// when a new catch finds an earlier item still held.
// FixedUpdate (just before each physics step): MoveCatchedItem(fixed step). It allocates nothing.
//
// Contracts
//   - At most one item is held: the one named by TempData.lastCatchedItemId with the Catched state.
//     A catch while another item is held releases that one first (through Items.Release, so it is
//     placed on the hole if it is over it); without this the first item stayed Catched for good and
//     the level could never be won.
//   - A Matched item (sinking into the hole), an item marked Kicked (being kicked off) and an item
//     that is already held cannot be caught: catching a sinking item killed its shrink and left a
//     full-size ghost; catching a held item twice left a Catched entry that no release removes.
//   - A release acts only when the last caught item is still Catched: a touch that caught nothing
//     must not restore the scale of an item that is shrinking into the hole.
//   - Catching stops the moves and turns of the item's wrapper (a move onto a hole place, a hint jump):
//     from then on the finger moves it.
//   - A release clears an OverHole mark that went stale while the item was held (the hole polling
//     skips held items): an item let go away from the hole falls instead of being placed or kicked.
//   - Must be enabled before ItemsMatchSystem: on Items.Release the held item is released (Catched
//     removed, stale OverHole cleared) before the match system tries to place it.
//   - A drag ray that misses the floor (the hole opening, a finger beyond the box) falls back to the
//     floor's plane, so the item keeps following the finger instead of heading for the origin.

#include "platform/object/Component.h"

namespace GAME {

class ItemsMovementSystem : public platform::System {
public:
    void Init();
    void CatchItem(int id);
    void ReleaseItem();
    void MoveCatchedItem(float dt);

    void FixedUpdate() override;

protected:
    void Subscribe(platform::Subscriptions& s) override;
};

}  // namespace GAME
