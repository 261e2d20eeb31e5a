#pragma once
// HintsLogicSystem: owns the real hints (LocalData.hints) and the visible ones (TempData.visibleHints),
// and uses a hint: two unmatched items of one group jump into the hole and match.
//
// Handles
//   Levels.GameStarted           Init: on the very first start hints += hintsAmountAtGameStart (added);
//                                then visibleHints = hints. Raises nothing.
//   Hints.Use                    Use (below)
//   Hints.ChangeAmount(d)        ChangeAmount: hints = max(0, hints + d); Hints.AmountChanged(applied)
//   Hints.ChangeVisibleAmount(d) ChangeVisibleAmount: the same on visibleHints; Hints.VisibleAmountChanged
// Raises Hints.ChangeAmount(-1) and Hints.ChangeVisibleAmount(-1) per accepted use, Items.Release when
// an item is held, Items.JumpToHole once or twice per accepted use, then Hints.Used.
//
// Use
//   1. Nothing while hints <= 0 or the cool-down runs (_hintsDisabled).
//   2. A held item is let go first (Items.Release): the use names the pair's last item in
//      TempData.lastCatchedItemId, which the finger's release reads; a held item left behind would
//      stay caught for good and the level could not be won.
//   3. The pair, among the items not Matched (list order; held, over the hole and kicked items count):
//      with an item at the hole, its partner (first other item of its group); otherwise the first item
//      and its partner, the one of smaller x jumping first (equal x: the partner first).
//   4. No pair to complete (no item left, no partner, or the partner already at the hole, its match
//      pending): nothing is spent and no cool-down starts.
//   5. Otherwise the cool-down starts (hintsDisabledTimeAfterUse seconds of game time), one hint is
//      spent (real, then visible), lastCatchedItemId is set to the item that jumps last, the
//      jumps are raised, and Hints.Used announces the use.
//
// Contracts
//   - IsCoolingDown / CoolDownLeft (share 1..0 of the cool-down still to run) are read-only views for
//     the hint button; game time stopped (pop-ups) holds them, as it holds the cool-down.
//   - Disabling the system ends a running cool-down (its routine stops with it; a flag left set would
//     block hints for good).
//   - Registered on GameStarted before the systems that show the first views.

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace GAME {

class HintsLogicSystem : public platform::System {
public:
    void Init();
    void Use();
    void ChangeAmount(int delta);
    void ChangeVisibleAmount(int delta);

    bool IsCoolingDown() const { return _hintsDisabled; }
    float CoolDownLeft() const;

    void OnDisable() override;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    platform::Routine DisableHintsForAWhile(float seconds);

    bool _hintsDisabled = false;
    double _coolDownStart = 0.0;  // game time
    float _coolDownSeconds = 0.0f;
};

}  // namespace GAME
