#pragma once
// LevelsContent: the levels' content sections, read and checked at start-up:
//   content/settings/LevelsSettings.json   the level entries and the catalogue ("models": recipe names,
//                                          each content/models/<Name>.json, each listed once, none left out)
//   content/settings/TimerSettings.json, LobbySettings.json, TutorialSettings.json
//   content/settings/TutorialLevel.json    its models must be in the catalogue
// Checks that need another feature's file (the spawn zone and the tutorial's points inside the box) are
// the content table's.
//
// Ownership: `recipes` and `modelTemplates` are parallel, in catalogue order (index = model id);
// each template's `recipe` points into `recipes`, and LevelsSettings.models points at the templates,
// which are ItemModelRefs never attached to an object. The catalogue is move-only: a move keeps all of
// these pointers valid (vector buffers and the heap templates move as they are); a copy would not.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "levels/ItemModelRefs.h"
#include "levels/LevelsSettings.h"
#include "levels/LobbySettings.h"
#include "levels/TimerSettings.h"
#include "levels/TutorialLevelContent.h"
#include "levels/TutorialSettings.h"

namespace GAME {

inline constexpr const char* kLevelsSettingsFile = "content/settings/LevelsSettings.json";
inline constexpr const char* kTutorialLevelContentFile = "content/settings/TutorialLevel.json";

struct ItemCatalogue {
    std::vector<ItemRecipe> recipes;                             // catalogue order
    std::vector<std::unique_ptr<ItemModelRefs>> modelTemplates;  // one per recipe, same order

    ItemCatalogue() = default;
    ItemCatalogue(ItemCatalogue&&) noexcept = default;
    ItemCatalogue& operator=(ItemCatalogue&&) noexcept = default;
    ItemCatalogue(const ItemCatalogue&) = delete;
    ItemCatalogue& operator=(const ItemCatalogue&) = delete;
    ~ItemCatalogue() = default;

    // The template of the recipe `name`, or null.
    ItemModelRefs* FindModel(std::string_view name) const;
    // Its model id (index in the catalogue), or -1.
    int ModelId(std::string_view name) const;
};

// Each reads and checks its file under `contentDirectory`; on failure one line in `error` and the
// outputs untouched.
bool LoadLevelsSettings(const std::filesystem::path& contentDirectory, LevelsSettings& levels,
                        ItemCatalogue& catalogue, std::string& error);
bool LoadTimerSettings(const std::filesystem::path& contentDirectory, TimerSettings& out, std::string& error);
bool LoadLobbySettings(const std::filesystem::path& contentDirectory, LobbySettings& out, std::string& error);
bool LoadTutorialSettings(const std::filesystem::path& contentDirectory, TutorialSettings& out,
                          std::string& error);
bool LoadTutorialLevel(const std::filesystem::path& contentDirectory, const ItemCatalogue& catalogue,
                       TutorialLevelContent& out, std::string& error);

}  // namespace GAME
