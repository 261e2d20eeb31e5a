#include "core/Content.h"
#include "core/GameSceneInitSystem.h"
#include "core/GameStatesChangerSystem.h"
#include "core/GameStatesSystem.h"
#include "core/ViewsBaseSystem.h"
#include "platform/engine/Engine.h"
#include "scenes/Scenes.h"

// The world and the UI are built by their own files; systems come after both, in the order below.
#if __has_include("scenes/GameWorld.h")
#include "scenes/GameWorld.h"
#define PAIRDROP_HAS_WORLD 1
#endif
#if __has_include("scenes/GameUi.h")
#include "scenes/GameUi.h"
#define PAIRDROP_HAS_UI 1
#endif
#if __has_include("scenes/GameUiResults.h")
#include "levels/LevelCompleteViewSystem.h"
#include "levels/LevelFailedViewSystem.h"
#include "levels/TimeIsUpViewSystem.h"
#include "scenes/GameUiResults.h"
#define PAIRDROP_HAS_RESULTS 1
#endif
#if __has_include("items/ItemsMatchSystem.h")
#include "items/BoxEnlargeSystem.h"
#include "items/ItemsMatchSystem.h"
#include "items/ItemsMovementSystem.h"
#include "levels/LevelsBaseSystem.h"
#include "levels/LevelsGenerationSystem.h"
#define PAIRDROP_HAS_ITEM_SYSTEMS 1
#endif
#if __has_include("levels/TutorialSystem.h")
#include "economy/LivesSystem.h"
#include "economy/LivesViewSystem.h"
#include "levels/BottomMenuViewSystem.h"
#include "levels/LobbySystem.h"
#include "levels/TimerSystem.h"
#include "levels/TimerViewSystem.h"
#include "levels/TopMenuViewSystem.h"
#include "levels/TutorialSystem.h"
#define PAIRDROP_HAS_FLOW_SYSTEMS 1
#endif

namespace GAME {

namespace {
// Settings assets of the game scene, as the content provides them.
template <class C>
void AssignSettings(C& content, GameSceneInitSystem& init) {
    if constexpr (requires { content.items; }) init.itemsSettings = &content.items;
    if constexpr (requires { content.levels; }) init.levelsSettings = &content.levels;
    if constexpr (requires { content.timer; }) init.timerSettings = &content.timer;
    if constexpr (requires { content.lobby; }) init.lobbySettings = &content.lobby;
    if constexpr (requires { content.lives; }) init.livesSettings = &content.lives;
    if constexpr (requires { content.tutorial; }) init.tutorialSettings = &content.tutorial;
}
}  // namespace

void BuildGameScene(platform::Engine& engine, Content& content) {
    // The init component's object comes alive first and fills the registries before any system.
    auto& init = engine.CreateObject("GameSceneInit").AddComponent<GameSceneInitSystem>();
    AssignSettings(content, init);
#ifdef PAIRDROP_HAS_WORLD
    BuildGameWorld(engine, content, init);
#endif
#ifdef PAIRDROP_HAS_UI
    BuildGameUi(engine, content, init);
#endif
#ifdef PAIRDROP_HAS_RESULTS
    BuildResultViews(engine, content, init);
#endif

    auto& systems = engine.CreateObject("Systems");
    // Registration order is behaviour:
    // - ViewsBaseSystem first on Views.Show / Views.Hide: the other views' TryDraw read the updated list.
    // - GameStatesChangerSystem before the level and view systems: on StartLevel and ContinueLevel the
    //   states change before anything that reads Running runs (completion test, views).
    // - TimerSystem before LevelsGenerationSystem: on RestartLevel the new level must find the timer at 0.
    // - Systems that initialise shown amounts on GameStarted before LobbySystem and TutorialSystem,
    //   which show the first views.
    systems.AddComponent<ViewsBaseSystem>();
    systems.AddComponent<GameStatesSystem>();
    systems.AddComponent<GameStatesChangerSystem>();
#ifdef PAIRDROP_HAS_FLOW_SYSTEMS
    systems.AddComponent<TimerSystem>();
    systems.AddComponent<LivesSystem>();
    systems.AddComponent<LivesViewSystem>();
    systems.AddComponent<TopMenuViewSystem>();
    systems.AddComponent<BottomMenuViewSystem>();
    systems.AddComponent<TimerViewSystem>();
#endif
#ifdef PAIRDROP_HAS_RESULTS
    systems.AddComponent<TimeIsUpViewSystem>();
    systems.AddComponent<LevelCompleteViewSystem>();
    systems.AddComponent<LevelFailedViewSystem>();
#endif
#ifdef PAIRDROP_HAS_ITEM_SYSTEMS
    systems.AddComponent<BoxEnlargeSystem>();
    systems.AddComponent<ItemsMovementSystem>();
    systems.AddComponent<ItemsMatchSystem>();
    systems.AddComponent<LevelsBaseSystem>();
    systems.AddComponent<LevelsGenerationSystem>();
#endif
#ifdef PAIRDROP_HAS_FLOW_SYSTEMS
    systems.AddComponent<LobbySystem>();
    systems.AddComponent<TutorialSystem>();
#endif
}

}  // namespace GAME
