#pragma once
// Content: every authored asset, read once at start-up, before any engine or window exists. Each
// feature owns its sections (the record, the file it reads, its checks) next to its code; the table in
// Content.cpp lists them, in reading order, plus the few checks that need two files:
//   content/settings/<Type>.json    one file per settings asset (core/DevSettingsContent,
//                                   items/ItemsContent, levels/LevelsContent, economy/EconomyContent,
//                                   rewards/RewardsContent, ads/AdsContent, analytics/AnalyticsContent,
//                                   sideviews/SideViewsContent) and TutorialLevel.json (levels)
//   content/models/<Name>.json      one item recipe per file, named by LevelsSettings.json "models"
//   content/physics/CollisionMatrix.json
//   content/scene/BoxLayout.json    the box the game world is built from
//   content/ui/*.json               the layouts the UI builders take
//   content/audio/AudioSettings.json and the clip recipes it names in content/audio/clips/
//                                   (audio/AudioContent)
// Loading is strict: a missing file, a bad field, a reference that points nowhere or a value that
// would break play stops start-up with one message naming the file and the field. The Settings and
// Refs registries point into a Content that outlives the Engine.
//
// Content is move-only and a move keeps the catalogue's pointers valid (see ItemCatalogue).

#include <filesystem>
#include <string>

#include "ads/AdsContent.h"
#include "analytics/AnalyticsContent.h"
#include "audio/AudioContent.h"
#include "core/DevSettingsContent.h"
#include "economy/EconomyContent.h"
#include "items/ItemsContent.h"
#include "levels/LevelsContent.h"
#include "platform/physics/PhysicsWorld.h"
#include "rewards/RewardsContent.h"
#include "scenes/GameUi.h"
#include "scenes/GameUiAds.h"
#include "scenes/GameUiEconomy.h"
#include "scenes/GameUiOffers.h"
#include "scenes/GameUiResults.h"
#include "scenes/GameUiRewards.h"
#include "scenes/GameUiSideViews.h"
#include "scenes/GameUiStars.h"
#include "scenes/GameWorld.h"
#include "sideviews/SideViewsContent.h"

namespace GAME {

// The catalogue (recipes, templates, FindModel, ModelId) is the levels' section, reached directly.
struct Content : ItemCatalogue {
    std::filesystem::path directory;
    DevSettings dev;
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
    AttributionSettings attribution;
    RateUsSettings rateUs;
    SettingsViewSettings settingsView;
    AdsSettings ads;
    AudioContent audio;
    // What the scene builders take.
    BoxLayout box;
    UiLayout ui;
    StarsLayout starsUi;
    EconomyLayout economyUi;
    ResultsLayout resultsUi;
    OffersLayout offersUi;
    RewardsLayout rewardsUi;
    SideViewsLayout sideViewsUi;
    AdCardLayout adCardUi;
};

// The content/ folder next to the program (a build keeps one there), used when none is given.
std::filesystem::path DefaultContentDirectory();

// Fills `out` from `directory`; on failure returns false, leaves `out` as it was and puts one line in
// `error`.
bool LoadContent(const std::filesystem::path& directory, Content& out, std::string& error);

}  // namespace GAME
