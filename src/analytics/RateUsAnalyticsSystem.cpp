/*
 * Turns the player's answer to the rate prompt into one analytics report, so both answers share a
 * single event name and are told apart by its flag.
 */
#include "analytics/RateUsAnalyticsSystem.h"

#include "analytics/AnalyticsReports.h"
#include "core/Events.h"

namespace GAME {

void RateUsAnalyticsSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&RateUsAnalyticsSystem::Rated>(Events::RateUs.Rate, this);
    s.On<&RateUsAnalyticsSystem::Skipped>(Events::RateUs.Skip, this);
}

void RateUsAnalyticsSystem::Rated() {
    AnalyticsReports::Primary("rate_us", {{"skipped", false}});
}
void RateUsAnalyticsSystem::Skipped() {
    AnalyticsReports::Primary("rate_us", {{"skipped", true}});
}

}  // namespace GAME
