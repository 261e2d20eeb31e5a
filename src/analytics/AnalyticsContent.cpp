/*
 * Reads the attribution settings from the content directory through the shared checked loader.
 */
#include "analytics/AnalyticsContent.h"

#include "core/ContentReader.h"

namespace GAME {

bool LoadAttributionSettings(const std::filesystem::path& contentDirectory, AttributionSettings& out,
                             std::string& error) {
    // The extra check accepts everything, so it does not refuse an empty key.
    return LoadCheckedSettings<AttributionSettings>(
        contentDirectory, "AttributionSettings", out, error,
        [](const AttributionSettings&, std::string&) { return true; });
}

}  // namespace GAME
