#pragma once
// AnalyticsReports: the one way the report systems hand a report to the clients of GameServices (an
// absent client is skipped), and the parameter names the reports share.

#include <string_view>

#include "platform/services/Analytics.h"

namespace GAME {

struct AnalyticsReports {
    static void Primary(std::string_view event, const platform::AnalyticsParameters& parameters = {});
    // Only once the secondary client has reported ready (TempData.secondaryAnalyticsReady).
    static void Secondary(std::string_view event, const platform::AnalyticsParameters& parameters);
};

}  // namespace GAME
