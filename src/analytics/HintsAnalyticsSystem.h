#pragma once
// HintsAnalyticsSystem: "hint_use" (level_id, 32-bit) for every hint that was used. It listens to the
// announcement Hints.Used, not the request Hints.Use: a press during the cool-down, without hints or
// with no pair to complete spends nothing and is not a use.
// Handles Hints.Used. Raises nothing.

#include "platform/object/Component.h"

namespace GAME {

class HintsAnalyticsSystem : public platform::System {
protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    void HintUsed();
};

}  // namespace GAME
