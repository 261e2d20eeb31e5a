/*
 * Reports each used hint to the primary client.
 */
#include "analytics/HintsAnalyticsSystem.h"

#include "analytics/AnalyticsReports.h"
#include "core/Datas.h"
#include "core/Events.h"

namespace GAME {

void HintsAnalyticsSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&HintsAnalyticsSystem::HintUsed>(Events::Hints.Used, this);
}

void HintsAnalyticsSystem::HintUsed() {
    // The level in play is one past the completed ones: with 4 completed, the hint belongs to
    // level 5.
    AnalyticsReports::Primary("hint_use", {{"level_id", int32_t{Datas::Local().completeLevelsCount + 1}}});
}

}  // namespace GAME
