#pragma once
// Amounts: the one rule of the economy's real and visible amounts (coins, lives, hints), shared by
// their owning systems so that each applies a change the same way.
//
//   ChangeAmountAndAnnounce(amount, delta, announcement)
//     new = max(0, amount + delta), saturated at INT_MAX; when new equals amount nothing is stored or
//     raised; otherwise new is stored and `announcement` is raised with new - amount (the change
//     actually applied, which differs from delta when the floor cut it).
// Allocates nothing; main thread only.

#include <algorithm>
#include <climits>

#include "platform/Event.h"

namespace GAME {

// current + delta floored at 0 and saturated at INT_MAX.
inline int AppliedAmount(int current, int delta) {
    const long long next = static_cast<long long>(current) + delta;
    return static_cast<int>(std::clamp<long long>(next, 0, INT_MAX));
}

// Returns the applied change (0: nothing changed, nothing raised).
inline int ChangeAmountAndAnnounce(int& amount, int delta, platform::Event<int>& announcement) {
    const int next = AppliedAmount(amount, delta);
    if (next == amount) return 0;
    const int applied = next - amount;
    amount = next;
    announcement.Raise(applied);
    return applied;
}

}  // namespace GAME
