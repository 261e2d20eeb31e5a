/*
 * Holds the storage behind the static slots of Refs and the function that empties them. The slots
 * are plain pointers and lists of pointers, so whoever fills one must see that the object lives as
 * long as the slot is used. A new slot needs its definition here and a line in Reset.
 */
#include "core/Refs.h"

namespace GAME {

// constinit: the slots exist before any static initialiser of another file could touch them.

constinit std::vector<platform::AudioSource*> Refs::SoundAudioSources;
// constinit makes the build fail if an initialiser needs code at run time; an empty vector does
// not. It does not make the slot const, so it can still be filled later.
constinit std::vector<platform::AudioSource*> Refs::TrackAudioSources;

constinit std::vector<ItemRefs*> Refs::Items;

// Null means that nothing has filled the slot, or that Reset has emptied it.
constinit LevelCompleteViewRefs* Refs::LevelCompleteView = nullptr;
constinit platform::Camera* Refs::Camera = nullptr;
constinit LevelsRefs* Refs::Levels = nullptr;
constinit HoleRefs* Refs::Hole = nullptr;
constinit StarsMultiplierViewRefs* Refs::StarsMultiplierView = nullptr;
constinit LobbyRefs* Refs::Lobby = nullptr;
constinit PauseViewRefs* Refs::PauseView = nullptr;
constinit PauseBtnViewRefs* Refs::PauseBtnView = nullptr;
constinit BoxRefs* Refs::Box = nullptr;
constinit StarsViewRefs* Refs::StarsView = nullptr;
constinit TimerViewRefs* Refs::TimerView = nullptr;
constinit LevelFailedViewRefs* Refs::LevelFailedView = nullptr;
constinit TopMenuViewRefs* Refs::TopMenuView = nullptr;
constinit LivesViewRefs* Refs::LivesView = nullptr;
constinit BottomMenuViewRefs* Refs::BottomMenuView = nullptr;
constinit CoinsViewRefs* Refs::CoinsView = nullptr;
constinit ChestsRefs* Refs::Chests = nullptr;
constinit CollectStuffEffectRefs* Refs::CollectStuffEffects = nullptr;
constinit RewardViewRefs* Refs::RewardView = nullptr;
constinit PlayerLevelViewRefs* Refs::PlayerLevelView = nullptr;
constinit GetMoreLivesViewRefs* Refs::GetMoreLivesView = nullptr;
constinit TimeIsUpViewRefs* Refs::TimeIsUpView = nullptr;
// Points straight at a platform panel, unlike the neighbouring slots, which point at a Refs
// record.
constinit platform::ViewPanel* Refs::LevelFinishedShadeView = nullptr;
constinit SettingsViewRefs* Refs::SettingsView = nullptr;
constinit HintsAtLevelViewRefs* Refs::HintsAtLevelView = nullptr;
constinit GetMoreHintsViewRefs* Refs::GetMoreHintsView = nullptr;
constinit CoinsAtLevelViewRefs* Refs::CoinsAtLevelView = nullptr;
constinit TutorialLevelRefs* Refs::TutorialLevel = nullptr;
constinit TutorialViewRefs* Refs::TutorialView = nullptr;
constinit RateUsViewRefs* Refs::RateUsView = nullptr;
constinit std::vector<platform::ParticleEffect*> Refs::Confetti;
constinit std::vector<platform::ParticleEffect*> Refs::CoinsBurst;
constinit AdVideoCardRefs* Refs::AdVideoCard = nullptr;

// Forgets the pointers without destroying what they point at. A slot left out here would keep its
// old pointer into the next run, where the object may be gone.
void Refs::Reset() {
    // Assigning empty vectors (not clear()) also releases the capacity a test may have grown.
    SoundAudioSources = {};
    TrackAudioSources = {};
    Items = {};
    LevelCompleteView = nullptr;
    Camera = nullptr;
    Levels = nullptr;
    Hole = nullptr;
    StarsMultiplierView = nullptr;
    Lobby = nullptr;
    PauseView = nullptr;
    PauseBtnView = nullptr;
    Box = nullptr;
    StarsView = nullptr;
    TimerView = nullptr;
    LevelFailedView = nullptr;
    TopMenuView = nullptr;
    LivesView = nullptr;
    BottomMenuView = nullptr;
    CoinsView = nullptr;
    Chests = nullptr;
    CollectStuffEffects = nullptr;
    RewardView = nullptr;
    PlayerLevelView = nullptr;
    GetMoreLivesView = nullptr;
    TimeIsUpView = nullptr;
    LevelFinishedShadeView = nullptr;
    SettingsView = nullptr;
    HintsAtLevelView = nullptr;
    GetMoreHintsView = nullptr;
    CoinsAtLevelView = nullptr;
    TutorialLevel = nullptr;
    TutorialView = nullptr;
    RateUsView = nullptr;
    // The effects themselves are untouched; the list only drops its pointers to them.
    Confetti = {};
    CoinsBurst = {};
    AdVideoCard = nullptr;
}

}  // namespace GAME
