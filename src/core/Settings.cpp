/*
 * Defines the storage behind the settings registry: one plain pointer per asset, null at program
 * start and null again after Reset.
 */
#include "core/Settings.h"

namespace GAME {

// With constinit a slot that needed run-time initialization would not compile, so each is already
// null before any dynamic initializer in another source file runs.
constinit DevSettings* Settings::Dev = nullptr;
constinit ::GAME::AudioSettings* Settings::AudioSettings = nullptr;
constinit AdsSettings* Settings::Ads = nullptr;

constinit LevelCompleteViewSettings* Settings::LevelCompleteView = nullptr;
constinit ItemsSettings* Settings::Items = nullptr;
constinit LevelsSettings* Settings::Levels = nullptr;
constinit StarsSettings* Settings::Stars = nullptr;
constinit TimerSettings* Settings::Timer = nullptr;
constinit LivesSettings* Settings::Lives = nullptr;
constinit CoinsSettings* Settings::Coins = nullptr;
constinit ChestsSettings* Settings::Chests = nullptr;
constinit CollectStuffEffectSettings* Settings::CollectStuffEffect = nullptr;
constinit PlayerLevelSettings* Settings::PlayerLevel = nullptr;
constinit HintsSettings* Settings::Hints = nullptr;
constinit RateUsSettings* Settings::RateUs = nullptr;
constinit RewardViewSettings* Settings::RewardView = nullptr;
constinit LobbySettings* Settings::Lobby = nullptr;
constinit TutorialSettings* Settings::Tutorial = nullptr;

// Only forgets the pointers; the assets are not freed. A slot added to the class needs a line here
// too, or it would keep pointing at an asset of the previous run.
void Settings::Reset() {
    Dev = nullptr;
    AudioSettings = nullptr;
    Ads = nullptr;
    LevelCompleteView = nullptr;
    Items = nullptr;
    Levels = nullptr;
    Stars = nullptr;
    Timer = nullptr;
    Lives = nullptr;
    Coins = nullptr;
    Chests = nullptr;
    CollectStuffEffect = nullptr;
    PlayerLevel = nullptr;
    Hints = nullptr;
    RateUs = nullptr;
    RewardView = nullptr;
    Lobby = nullptr;
    Tutorial = nullptr;
}

}  // namespace GAME
