#include "core/DevSettingsContent.h"

#include "core/ContentReader.h"

namespace GAME {

namespace {

bool CheckDevSettings(const DevSettings& s, std::string& error) {
    // Every save this build writes would be rejected on the next start.
    if (s.lastValidDataVersion > s.dataVersion)
        return ContentFail(error,
                           SettingsAssetName("DevSettings") + ": lastValidDataVersion is above dataVersion");
    return true;
}

}  // namespace

bool LoadDevSettings(const std::filesystem::path& contentDirectory, DevSettings& out, std::string& error) {
    return LoadCheckedSettings(contentDirectory, "DevSettings", out, error, &CheckDevSettings);
}

}  // namespace GAME
