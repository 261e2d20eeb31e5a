#pragma once
// ItemsContent: the items' content section, content/settings/ItemsSettings.json, read and checked at
// start-up: layers within 0..31 and off the floor layer (the drag ray looks for it), a hole polling
// step above 0, no negative duration, walls beyond the drag limits, a z range that runs near to far.

#include <filesystem>
#include <string>

#include "items/ItemsSettings.h"

namespace GAME {

inline constexpr const char* kItemsSettingsFile = "content/settings/ItemsSettings.json";

// Reads and checks the file under `contentDirectory`; on failure one line in `error`, `out` untouched.
bool LoadItemsSettings(const std::filesystem::path& contentDirectory, ItemsSettings& out, std::string& error);

}  // namespace GAME
