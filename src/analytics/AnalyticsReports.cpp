/*
 * Forwards each report to its client when there is one.
 */
#include "analytics/AnalyticsReports.h"

#include "core/Datas.h"
#include "core/GameServices.h"

namespace GAME {

void AnalyticsReports::Primary(std::string_view event, const platform::AnalyticsParameters& parameters) {
    if (GameServices::primaryAnalytics) GameServices::primaryAnalytics->Report(event, parameters);
}

void AnalyticsReports::Secondary(std::string_view event, const platform::AnalyticsParameters& parameters) {
    // The pointer is tested first; reports made before the client is ready are dropped, not queued
    // for later.
    if (GameServices::secondaryAnalytics && Datas::Temp().secondaryAnalyticsReady)
        GameServices::secondaryAnalytics->LogEvent(event, parameters);
}

}  // namespace GAME
