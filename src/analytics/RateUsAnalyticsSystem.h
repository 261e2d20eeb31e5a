#pragma once
// RateUsAnalyticsSystem: "rate_us" with "skipped" false on RateUs.Rate, true on RateUs.Skip.
// Handles RateUs.Rate, RateUs.Skip. Raises nothing.

#include "platform/object/Component.h"

namespace GAME {

class RateUsAnalyticsSystem : public platform::System {
protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    void Rated();
    void Skipped();
};

}  // namespace GAME
