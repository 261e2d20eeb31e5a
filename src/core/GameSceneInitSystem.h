#pragma once
// GameSceneInitSystem: the game scene's init component; the first object of the game scene.
//   Awake: copies each set-up field into the Settings or Refs slot of the same meaning, before any
//          other game-scene system is enabled (several read Refs when they are enabled), and empties
//          the run-time lists that described a previously loaded game scene (items, views, states).
//   First frame (Start): adds 1 to LocalData.sessionsCount, then raises Levels.GameStarted.

#include <vector>

#include "core/SettingsTypes.h"
#include "platform/object/Component.h"

namespace GAME {

class GameSceneInitSystem : public platform::Component {
public:
    LevelCompleteViewRefs* levelCompleteViewRefs = nullptr;
    LevelCompleteViewSettings* levelCompleteViewSettings = nullptr;
    platform::Camera* mainCamera = nullptr;
    ItemsSettings* itemsSettings = nullptr;
    LevelsSettings* levelsSettings = nullptr;
    LevelsRefs* levelsRefs = nullptr;
    HoleRefs* holeRefs = nullptr;
    StarsMultiplierViewRefs* starsMultiplierViewRefs = nullptr;
    StarsSettings* starsSettings = nullptr;
    LobbyRefs* lobby = nullptr;
    LobbySettings* lobbySettings = nullptr;
    PauseViewRefs* pauseViewRefs = nullptr;
    PauseBtnViewRefs* pauseBtnViewRefs = nullptr;
    BoxRefs* boxRefs = nullptr;
    StarsViewRefs* starsViewRefs = nullptr;
    TimerSettings* timerSettings = nullptr;
    TimerViewRefs* timerViewRefs = nullptr;
    LevelFailedViewRefs* levelFailedViewRefs = nullptr;
    TopMenuViewRefs* topMenuViewRefs = nullptr;
    LivesViewRefs* livesViewRefs = nullptr;
    LivesSettings* livesSettings = nullptr;
    BottomMenuViewRefs* bottomMenuViewRefs = nullptr;
    CoinsViewRefs* coinsViewRefs = nullptr;
    CoinsSettings* coinsSettings = nullptr;
    ChestsSettings* chestsSettings = nullptr;
    ChestsRefs* chestsRefs = nullptr;
    CollectStuffEffectRefs* collectStuffEffectRefs = nullptr;
    CollectStuffEffectSettings* collectStuffEffectSettings = nullptr;
    RewardViewRefs* rewardView = nullptr;
    RewardViewSettings* rewardViewSettings = nullptr;
    PlayerLevelViewRefs* playerLevelViewRefs = nullptr;
    PlayerLevelSettings* playerLevelSettings = nullptr;
    GetMoreLivesViewRefs* getMoreLivesViewRefs = nullptr;
    TimeIsUpViewRefs* timeIsUpViewRefs = nullptr;
    platform::ViewPanel* levelFinishedShadeView = nullptr;
    SettingsViewRefs* settingsViewRefs = nullptr;
    HintsSettings* hintsSettings = nullptr;
    HintsAtLevelViewRefs* hintsAtLevelViewRefs = nullptr;
    GetMoreHintsViewRefs* getMoreHintsViewRefs = nullptr;
    CoinsAtLevelViewRefs* coinsAtLevelViewRefs = nullptr;
    TutorialLevelRefs* tutorialLevelRefs = nullptr;
    TutorialViewRefs* tutorialViewRefs = nullptr;
    RateUsViewRefs* rateUsViewRefs = nullptr;
    RateUsSettings* rateUsSettings = nullptr;
    std::vector<platform::ParticleEffect*> confetti;
    std::vector<platform::ParticleEffect*> coinsBurst;
    TutorialSettings* tutorialSettings = nullptr;
    AdVideoCardRefs* adVideoCardRefs = nullptr;

    void Awake() override;
    void Start() override;
};

}  // namespace GAME
