#include "ads/AdVideoCardSystem.h"
#include "ads/AdsInitSystem.h"
#include "ads/RewardedAdsSystem.h"
#include "core/GameSceneInitSystem.h"
#include "core/GameStatesChangerSystem.h"
#include "core/GameStatesSystem.h"
#include "core/ViewsBaseSystem.h"
#include "platform/engine/Engine.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

#include "analytics/AdsAnalyticsSystem.h"
#include "analytics/HintsAnalyticsSystem.h"
#include "analytics/LevelProgressAnalyticsSystem.h"
#include "analytics/RateUsAnalyticsSystem.h"
#include "economy/CoinsAtLevelViewSystem.h"
#include "economy/CoinsSystem.h"
#include "economy/CoinsViewSystem.h"
#include "economy/GetMoreHintsViewSystem.h"
#include "economy/GetMoreLivesViewSystem.h"
#include "economy/HintsAtLevelViewSystem.h"
#include "economy/HintsLogicSystem.h"
#include "economy/LivesSystem.h"
#include "economy/LivesViewSystem.h"
#include "economy/PlayerLevelSystem.h"
#include "economy/PlayerLevelViewSystem.h"
#include "economy/StarsBaseLogicSystem.h"
#include "economy/StarsMultiplierSystem.h"
#include "economy/StarsMultiplierViewSystem.h"
#include "economy/StarsViewSystem.h"
#include "items/BoxEnlargeSystem.h"
#include "items/ItemsMatchSystem.h"
#include "items/ItemsMovementSystem.h"
#include "levels/BottomMenuViewSystem.h"
#include "levels/LevelCompleteViewSystem.h"
#include "levels/LevelFailedViewSystem.h"
#include "levels/LevelsBaseSystem.h"
#include "levels/LevelsGenerationSystem.h"
#include "levels/LobbySystem.h"
#include "levels/PauseSystem.h"
#include "levels/TimeIsUpViewSystem.h"
#include "levels/TimerSystem.h"
#include "levels/TimerViewSystem.h"
#include "levels/TopMenuViewSystem.h"
#include "levels/TutorialSystem.h"
#include "rewards/ChestsProgressViewsSystem.h"
#include "rewards/ChestsSystem.h"
#include "rewards/CollectStuffEffectSystem.h"
#include "rewards/RewardViewSystem.h"
#include "scenes/GameUi.h"
#include "scenes/GameUiAds.h"
#include "scenes/GameUiEconomy.h"
#include "scenes/GameUiOffers.h"
#include "scenes/GameUiResults.h"
#include "scenes/GameUiRewards.h"
#include "scenes/GameUiSideViews.h"
#include "scenes/GameUiStars.h"
#include "scenes/GameWorld.h"
#include "sideviews/RateUsViewSystem.h"
#include "sideviews/SettingsViewSystem.h"

namespace GAME {

void BuildGameScene(platform::Engine& engine, Content& content) {
    // The init component's object comes alive first and fills the registries before any system.
    auto& init = engine.CreateObject("GameSceneInit").AddComponent<GameSceneInitSystem>();
    init.itemsSettings = &content.items;
    init.levelsSettings = &content.levels;
    init.timerSettings = &content.timer;
    init.lobbySettings = &content.lobby;
    init.livesSettings = &content.lives;
    init.coinsSettings = &content.coins;
    init.hintsSettings = &content.hints;
    init.tutorialSettings = &content.tutorial;
    init.starsSettings = &content.stars;
    init.playerLevelSettings = &content.playerLevel;
    init.rateUsSettings = &content.rateUs;
    BuildGameWorld(engine, content, init);
    BuildGameUi(engine, content, init);
    BuildStarsUi(engine, content, init);
    BuildEconomyUi(engine, content, init);
    BuildResultViews(engine, content, init);
    BuildOffersUi(engine, content, init);   // after the results: it draws over their shade
    BuildRewardsUi(engine, content, init);  // after the other UI: it reads their counters
    BuildSideViews(engine, content, init);
    BuildAdVideoCard(engine, content, init);  // a video covers everything

    auto& systems = engine.CreateObject("Systems");
    // Registration order is behaviour (each is a handler that reads what an earlier one wrote):
    // - ViewsBaseSystem first on Views.Show / Views.Hide: every TryDraw (and the timer's pause test)
    //   reads the updated list of active views.
    // - GameStatesChangerSystem before everything that reads the states: on StartLevel and
    //   ContinueLevel Running is back before the completion test and the views; on GameStarted Lobby is
    //   in before the tutorial adds its states.
    // - TimerSystem before LevelsGenerationSystem: on RestartLevel the new level finds the timer at 0.
    // - LivesSystem, CoinsSystem, HintsLogicSystem (every system that sets up shown amounts on
    //   GameStarted) before LobbySystem and TutorialSystem, which show the first views; LivesSystem
    //   and TimerSystem before
    //   TimeIsUpViewSystem on LevelFailed, so the life is paid and the seconds kept before an offer.
    // - StarsBaseLogicSystem before LevelsGenerationSystem: on RestartLevel the new level finds the star
    //   count cleared. PlayerLevelViewSystem before LobbySystem and TutorialSystem: on GameStarted the
    //   bar's shown values are set before the first lobby draws them.
    // - BoxEnlargeSystem before LevelsGenerationSystem and TutorialSystem: the box fits the screen
    //   before items spawn.
    // - ItemsMovementSystem before ItemsMatchSystem on Items.Release (the item is let go before it is
    //   placed) and before TutorialSystem on Items.Catch.
    // - ChestsSystem, ChestsProgressViewsSystem and CollectStuffEffectSystem before LobbySystem and
    //   TutorialSystem: on GameStarted the chests' visual progress and the floating texts are set up
    //   before the first lobby draws them.
    // - AdsInitSystem before RewardedAdsSystem: the client has its key and is initialised (at creation)
    //   before the first load; RewardedAdsSystem before AdVideoCardSystem: in each frame the client is
    //   advanced (and its callbacks delivered) before the card draws its video.
    // - The analytics systems last: on StartLevel the level is generated (items_count) before it is
    //   reported, and every system has handled an event before it is reported.
    systems.AddComponent<ViewsBaseSystem>();
    systems.AddComponent<GameStatesSystem>();
    systems.AddComponent<GameStatesChangerSystem>();
    systems.AddComponent<TimerSystem>();
    systems.AddComponent<StarsBaseLogicSystem>();
    systems.AddComponent<LivesSystem>();
    systems.AddComponent<CoinsSystem>();
    auto& hintsLogic = systems.AddComponent<HintsLogicSystem>();
    systems.AddComponent<StarsMultiplierSystem>();
    systems.AddComponent<PlayerLevelSystem>();
    systems.AddComponent<LivesViewSystem>();
    systems.AddComponent<StarsViewSystem>();
    systems.AddComponent<StarsMultiplierViewSystem>();
    systems.AddComponent<PlayerLevelViewSystem>();
    systems.AddComponent<CoinsViewSystem>();
    systems.AddComponent<CoinsAtLevelViewSystem>();
    systems.AddComponent<HintsAtLevelViewSystem>().logic = &hintsLogic;  // reads its cool-down to draw it
    systems.AddComponent<TopMenuViewSystem>();
    systems.AddComponent<BottomMenuViewSystem>();
    systems.AddComponent<TimerViewSystem>();
    systems.AddComponent<TimeIsUpViewSystem>();
    systems.AddComponent<LevelCompleteViewSystem>();
    systems.AddComponent<LevelFailedViewSystem>();
    systems.AddComponent<PauseSystem>();
    systems.AddComponent<GetMoreLivesViewSystem>();
    systems.AddComponent<GetMoreHintsViewSystem>();
    systems.AddComponent<ChestsSystem>();
    systems.AddComponent<ChestsProgressViewsSystem>();
    systems.AddComponent<CollectStuffEffectSystem>();
    systems.AddComponent<RewardViewSystem>();
    systems.AddComponent<AdsInitSystem>();
    systems.AddComponent<RewardedAdsSystem>();
    systems.AddComponent<AdVideoCardSystem>();
    systems.AddComponent<BoxEnlargeSystem>();
    systems.AddComponent<ItemsMovementSystem>();
    systems.AddComponent<ItemsMatchSystem>();
    systems.AddComponent<LevelsBaseSystem>();
    systems.AddComponent<LevelsGenerationSystem>();
    systems.AddComponent<LobbySystem>();
    systems.AddComponent<TutorialSystem>();
    systems.AddComponent<SettingsViewSystem>().settings = &content.settingsView;
    systems.AddComponent<RateUsViewSystem>();
    systems.AddComponent<LevelProgressAnalyticsSystem>();
    systems.AddComponent<HintsAnalyticsSystem>();
    systems.AddComponent<RateUsAnalyticsSystem>();
    systems.AddComponent<AdsAnalyticsSystem>();
}

}  // namespace GAME
