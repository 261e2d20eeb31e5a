#pragma once
// Refs: the static registry of scene objects, one slot per object or group of objects. The start-up
// scene's init component fills the audio-source lists; the game scene's init component fills the rest
// before any game-scene system is enabled; level generation fills and clears Items.
//
// Slots are non-owning (the objects belong to their scenes) and null or empty until filled.
// Items is empty from the start; an item's id is its index in it.
// Reset() empties every slot (tests and harness use it between runs). Main thread only.

#include <vector>

#include "core/SettingsTypes.h"

namespace GAME {

class Refs {
public:
    Refs() = delete;

    // Filled by the start-up scene; they survive scene loads with the audio player.
    static std::vector<platform::AudioSource*> SoundAudioSources;
    static std::vector<platform::AudioSource*> TrackAudioSources;

    // Filled and cleared by level generation.
    static std::vector<ItemRefs*> Items;

    // Filled by the game scene.
    static LevelCompleteViewRefs* LevelCompleteView;
    static platform::Camera* Camera;
    static LevelsRefs* Levels;
    static HoleRefs* Hole;
    static StarsMultiplierViewRefs* StarsMultiplierView;
    static LobbyRefs* Lobby;
    static PauseViewRefs* PauseView;
    static PauseBtnViewRefs* PauseBtnView;
    static BoxRefs* Box;
    static StarsViewRefs* StarsView;
    static TimerViewRefs* TimerView;
    static LevelFailedViewRefs* LevelFailedView;
    static TopMenuViewRefs* TopMenuView;
    static LivesViewRefs* LivesView;
    static BottomMenuViewRefs* BottomMenuView;
    static CoinsViewRefs* CoinsView;
    static ChestsRefs* Chests;
    static CollectStuffEffectRefs* CollectStuffEffects;
    static RewardViewRefs* RewardView;
    static PlayerLevelViewRefs* PlayerLevelView;
    static GetMoreLivesViewRefs* GetMoreLivesView;
    static TimeIsUpViewRefs* TimeIsUpView;
    static platform::ViewPanel* LevelFinishedShadeView;  // the full-screen shade behind end-of-level pop-ups
    static SettingsViewRefs* SettingsView;
    static HintsAtLevelViewRefs* HintsAtLevelView;
    static GetMoreHintsViewRefs* GetMoreHintsView;
    static CoinsAtLevelViewRefs* CoinsAtLevelView;
    static TutorialLevelRefs* TutorialLevel;
    static TutorialViewRefs* TutorialView;
    static RateUsViewRefs* RateUsView;
    static std::vector<platform::ParticleEffect*> Confetti;
    static std::vector<platform::ParticleEffect*> CoinsBurst;
    static AdVideoCardRefs* AdVideoCard;  // the simulated ad network's video card

    static void Reset();
};

}  // namespace GAME
