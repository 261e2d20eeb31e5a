/*
 * Hands the objects and settings wired into the game scene over to the static Refs and Settings
 * slots, through which other code reaches them without holding this component. Awake first empties
 * state that outlives a scene, then fills the slots. Start runs later, counts the session in the
 * saved record and announces the game. Datas must already have an instance, since both steps go
 * through its accessors.
 */
#include "core/GameSceneInitSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameTimeStops.h"
#include "core/LocalDataRanges.h"
#include "core/Refs.h"
#include "core/Settings.h"

namespace GAME {

void GameSceneInitSystem::Awake() {
    // A (re)loaded game scene starts with no items and no views on screen: whatever the lists held
    // described objects of the scene that was just unloaded.
    Refs::Items.clear();
    // TempData belongs to the Datas component, whose object survives scene loads, so its lists
    // keep their old contents until emptied here.
    TempData& temp = Datas::Temp();
    temp.items.clear();
    temp.activeViews.clear();
    // Emptied directly, with no GameStates event raised, so handlers are not told of this reset.
    temp.gameStates.clear();
    GameTimeStops::Clear();
    // Each assignment is unconditional: a pointer field left unset stores null, replacing whatever
    // the previous scene had put in that slot.
    Refs::LevelCompleteView = levelCompleteViewRefs;
    Settings::LevelCompleteView = levelCompleteViewSettings;
    Refs::Camera = mainCamera;
    Settings::Items = itemsSettings;
    Settings::Levels = levelsSettings;
    Refs::Levels = levelsRefs;
    Refs::Hole = holeRefs;
    Refs::StarsMultiplierView = starsMultiplierViewRefs;
    Settings::Stars = starsSettings;
    Refs::Lobby = lobby;
    Settings::Lobby = lobbySettings;
    Refs::PauseView = pauseViewRefs;
    Refs::PauseBtnView = pauseBtnViewRefs;
    Refs::Box = boxRefs;
    Refs::StarsView = starsViewRefs;
    Settings::Timer = timerSettings;
    Refs::TimerView = timerViewRefs;
    Refs::LevelFailedView = levelFailedViewRefs;
    Refs::TopMenuView = topMenuViewRefs;
    Refs::LivesView = livesViewRefs;
    Settings::Lives = livesSettings;
    Refs::BottomMenuView = bottomMenuViewRefs;
    Refs::CoinsView = coinsViewRefs;
    Settings::Coins = coinsSettings;
    Settings::Chests = chestsSettings;
    Refs::Chests = chestsRefs;
    Refs::CollectStuffEffects = collectStuffEffectRefs;
    Settings::CollectStuffEffect = collectStuffEffectSettings;
    Refs::RewardView = rewardView;
    Settings::RewardView = rewardViewSettings;
    Refs::PlayerLevelView = playerLevelViewRefs;
    Settings::PlayerLevel = playerLevelSettings;
    Refs::GetMoreLivesView = getMoreLivesViewRefs;
    Refs::TimeIsUpView = timeIsUpViewRefs;
    Refs::LevelFinishedShadeView = levelFinishedShadeView;
    Refs::SettingsView = settingsViewRefs;
    Settings::Hints = hintsSettings;
    Refs::HintsAtLevelView = hintsAtLevelViewRefs;
    Refs::GetMoreHintsView = getMoreHintsViewRefs;
    Refs::CoinsAtLevelView = coinsAtLevelViewRefs;
    Refs::TutorialLevel = tutorialLevelRefs;
    Refs::TutorialView = tutorialViewRefs;
    Refs::RateUsView = rateUsViewRefs;
    Settings::RateUs = rateUsSettings;
    Refs::Confetti = confetti;
    Refs::CoinsBurst = coinsBurst;
    Refs::AdVideoCard = adVideoCardRefs;
    Settings::Tutorial = tutorialSettings;
}

void GameSceneInitSystem::Start() {
    // Counted before the raise because handlers run synchronously: with 4 sessions saved, a
    // GameStarted handler already reads 5. A reloaded scene starts a new component, so it counts
    // again.
    Datas::Local().sessionsCount = CountUp(Datas::Local().sessionsCount);
    // Raised from Start, not Awake, because systems that subscribe when enabled come after this
    // Awake and would miss it.
    Events::Levels.GameStarted.Raise();
}

}  // namespace GAME
