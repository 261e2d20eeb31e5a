#pragma once
// RewardsContent: the rewards' content sections, each content/settings/<Type>.json read and checked at
// start-up (ChestsSettings, CollectStuffEffectSettings, RewardViewSettings): both chests present and
// paying something, every kind of flight with its icon, durations not negative.

#include <filesystem>
#include <string>

#include "rewards/ChestsSettings.h"
#include "rewards/CollectStuffEffectSettings.h"
#include "rewards/RewardViewSettings.h"

namespace GAME {

// Each reads and checks its file under `contentDirectory`; on failure one line in `error`, `out` untouched.
bool LoadChestsSettings(const std::filesystem::path& contentDirectory, ChestsSettings& out,
                        std::string& error);
bool LoadCollectStuffEffectSettings(const std::filesystem::path& contentDirectory,
                                    CollectStuffEffectSettings& out, std::string& error);
bool LoadRewardViewSettings(const std::filesystem::path& contentDirectory, RewardViewSettings& out,
                            std::string& error);

}  // namespace GAME
