#pragma once
// Content: every authored asset, read once at start-up, before any engine exists:
//   content/settings/<Type>.json    one file per settings asset (DevSettings, ItemsSettings,
//                                   LevelsSettings, TimerSettings, LobbySettings, LivesSettings,
//                                   CoinsSettings, HintsSettings, TutorialSettings, StarsSettings,
//                                   PlayerLevelSettings, ChestsSettings, CollectStuffEffectSettings,
//                                   RewardViewSettings) and TutorialLevel.json
//   content/models/<Name>.json      one item recipe per file, named by LevelsSettings.json "models"
//   content/physics/CollisionMatrix.json
//   content/audio/AudioSettings.json and the recipes it names in content/audio/clips/ (AudioContent.h)
// Loading is strict: a missing file, a bad field, a reference that points nowhere or a value that
// would break play (a level that can never be won, a polling step of 0, a layer outside 0..31...)
// stops start-up with one message naming the file and the field. The Settings and Refs registries
// point into a Content that outlives the Engine.
//
// Ownership: `recipes` and `modelTemplates` are parallel, in catalogue order (index = model id);
// each template's `recipe` points into `recipes`, and `levels.models` points at the templates, which
// are ItemModelRefs never attached to an object. Content is move-only: a move keeps all of these
// pointers valid (vector buffers and the heap templates move as they are); a copy would not.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioContent.h"
#include "core/SettingsTypes.h"
#include "economy/CoinsSettings.h"
#include "economy/HintsSettings.h"
#include "economy/LivesSettings.h"
#include "economy/PlayerLevelSettings.h"
#include "economy/StarsSettings.h"
#include "items/ItemsSettings.h"
#include "levels/ItemModelRefs.h"
#include "levels/LevelsSettings.h"
#include "levels/LobbySettings.h"
#include "levels/TimerSettings.h"
#include "levels/TutorialLevelContent.h"
#include "levels/TutorialSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "rewards/ChestsSettings.h"
#include "rewards/CollectStuffEffectSettings.h"
#include "rewards/RewardViewSettings.h"

namespace GAME {

// Layer of the box floor: the drag ray of a held item looks for it and nothing else.
inline constexpr int kFloorLayer = 9;

struct Content {
    std::filesystem::path directory;
    DevSettings dev;
    std::vector<ItemRecipe> recipes;                             // catalogue order
    std::vector<std::unique_ptr<ItemModelRefs>> modelTemplates;  // one per recipe, same order
    ItemsSettings items;
    LevelsSettings levels;  // levels.models = the templates
    TimerSettings timer;
    LobbySettings lobby;
    LivesSettings lives;
    StarsSettings stars;
    PlayerLevelSettings playerLevel;
    CoinsSettings coins;
    HintsSettings hints;
    TutorialSettings tutorial;
    TutorialLevelContent tutorialLevel;
    platform::CollisionMatrix collisionMatrix;
    ChestsSettings chests;
    CollectStuffEffectSettings collectStuffEffect;
    RewardViewSettings rewardView;
    AudioContent audio;

    Content() = default;
    Content(Content&&) noexcept = default;
    Content& operator=(Content&&) noexcept = default;
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;
    ~Content() = default;

    // The template of the recipe `name`, or null.
    ItemModelRefs* FindModel(std::string_view name) const;
    // Its model id (index in the catalogue), or -1.
    int ModelId(std::string_view name) const;
};

template <class V>
void VisitFields(DevSettings& s, V& v) {
    v("dataVersion", s.dataVersion);
    v("lastValidDataVersion", s.lastValidDataVersion);
    v("loadOnLaunch", s.loadOnLaunch);
    v("saveOnQuit", s.saveOnQuit);
    v("rewardedAdReady", s.rewardedAdReady);
}

// The content directory of this build (the source tree's content/), used when none is given.
std::filesystem::path DefaultContentDirectory();

// Fills `out` from `directory`; on failure returns false, leaves `out` as it was and puts one line in
// `error`.
bool LoadContent(const std::filesystem::path& directory, Content& out, std::string& error);

}  // namespace GAME
