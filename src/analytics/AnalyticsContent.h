#pragma once
// AnalyticsContent: the analytics' content section, content/settings/AttributionSettings.json (the
// attribution client's developer key: a string, which may be empty for a local build).

#include <filesystem>
#include <string>

#include "analytics/AttributionSettings.h"

namespace GAME {

bool LoadAttributionSettings(const std::filesystem::path& contentDirectory, AttributionSettings& out,
                             std::string& error);

}  // namespace GAME
