#pragma once
// AdsContent: the rewarded videos' content section, content/settings/AdsSettings.json read and checked
// at start-up: every platform's ad unit named, a video of at least a second, an offer's wait for a
// silent client longer than the video, a simulated load time not negative and a fill rate within 0..1.

#include <filesystem>
#include <string>

#include "ads/AdsSettings.h"

namespace GAME {

// Reads and checks the file under `contentDirectory`; on failure one line in `error`, `out` untouched.
bool LoadAdsSettings(const std::filesystem::path& contentDirectory, AdsSettings& out, std::string& error);

}  // namespace GAME
