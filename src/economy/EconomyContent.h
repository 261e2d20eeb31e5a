#pragma once
// EconomyContent: the economy's content sections, each content/settings/<Type>.json read and checked
// at start-up (LivesSettings, CoinsSettings, HintsSettings, StarsSettings, PlayerLevelSettings): no
// amount that starts below 0, offers that give something, durations not negative, divisors above 0.

#include <filesystem>
#include <string>

#include "economy/CoinsSettings.h"
#include "economy/HintsSettings.h"
#include "economy/LivesSettings.h"
#include "economy/PlayerLevelSettings.h"
#include "economy/StarsSettings.h"

namespace GAME {

// Each reads and checks its file under `contentDirectory`; on failure one line in `error`, `out` untouched.
bool LoadLivesSettings(const std::filesystem::path& contentDirectory, LivesSettings& out, std::string& error);
bool LoadCoinsSettings(const std::filesystem::path& contentDirectory, CoinsSettings& out, std::string& error);
bool LoadHintsSettings(const std::filesystem::path& contentDirectory, HintsSettings& out, std::string& error);
bool LoadStarsSettings(const std::filesystem::path& contentDirectory, StarsSettings& out, std::string& error);
bool LoadPlayerLevelSettings(const std::filesystem::path& contentDirectory, PlayerLevelSettings& out,
                             std::string& error);

}  // namespace GAME
