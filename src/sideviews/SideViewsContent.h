#pragma once
// SideViewsContent: the side views' content sections, content/settings/RateUsSettings.json and
// content/settings/SettingsViewSettings.json, checked at start-up: the page addresses are web
// addresses (https: or http:), the store addresses hold the "{0}" the identifier goes into, the first
// due level is not negative.

#include <filesystem>
#include <string>

#include "sideviews/RateUsSettings.h"
#include "sideviews/SettingsViewSettings.h"

namespace GAME {

bool LoadRateUsSettings(const std::filesystem::path& contentDirectory, RateUsSettings& out,
                        std::string& error);
bool LoadSettingsViewSettings(const std::filesystem::path& contentDirectory, SettingsViewSettings& out,
                              std::string& error);

}  // namespace GAME
