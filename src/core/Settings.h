#pragma once
// Settings: the static registry of settings assets, one slot per asset. The start-up scene's init
// component fills Dev, AudioSettings and Ads; the game scene's init component fills the rest before
// any game-scene system is enabled. Systems only read the slots and never test them for absence.
//
// Slots are non-owning (the assets belong to the loaded content) and null until filled.
// Reset() empties every slot (tests and harness use it between runs). Main thread only.

#include "core/SettingsTypes.h"

namespace GAME {

class Settings {
public:
    Settings() = delete;

    // Filled by the start-up scene.
    static DevSettings* Dev;
    static ::GAME::AudioSettings* AudioSettings;  // qualified: the slot shares the type's name
    static AdsSettings* Ads;

    // Filled by the game scene.
    static LevelCompleteViewSettings* LevelCompleteView;
    static ItemsSettings* Items;
    static LevelsSettings* Levels;
    static StarsSettings* Stars;
    static TimerSettings* Timer;
    static LivesSettings* Lives;
    static CoinsSettings* Coins;
    static ChestsSettings* Chests;
    static CollectStuffEffectSettings* CollectStuffEffect;
    static PlayerLevelSettings* PlayerLevel;
    static HintsSettings* Hints;
    static RateUsSettings* RateUs;
    static RewardViewSettings* RewardView;
    static LobbySettings* Lobby;
    static TutorialSettings* Tutorial;

    static void Reset();
};

}  // namespace GAME
