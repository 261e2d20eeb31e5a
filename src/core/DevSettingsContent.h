#pragma once
// DevSettingsContent: the developer switches' content section, content/settings/DevSettings.json.
// Checked: lastValidDataVersion may not be above dataVersion (every save would be refused next start).

#include <filesystem>
#include <string>

#include "core/SettingsTypes.h"

namespace GAME {

template <class V>
void VisitFields(DevSettings& s, V& v) {
    v("dataVersion", s.dataVersion);
    v("lastValidDataVersion", s.lastValidDataVersion);
    v("loadOnLaunch", s.loadOnLaunch);
    v("saveOnQuit", s.saveOnQuit);
    v("rewardedAdReady", s.rewardedAdReady);
}

// Reads and checks the file under `contentDirectory`; on failure one line in `error`.
bool LoadDevSettings(const std::filesystem::path& contentDirectory, DevSettings& out, std::string& error);

}  // namespace GAME
