#pragma once
// SettingsTypes: the types that the Settings and Refs registries point to. DevSettings (the developer
// switches) is complete here; every other settings asset and scene-reference type is only declared,
// and is defined by the subsystem that reads it.
//
// Define each type with the class-key used here: settings assets and plain records are `struct`,
// scene components are `class` (a mismatch is legal C++ but some compilers and linkers complain).

namespace platform {
class AudioSource;
class Camera;
class ParticleEffect;
class ViewPanel;
}  // namespace platform

namespace GAME {

// Developer switches; the first four drive saving and loading.
struct DevSettings {
    float dataVersion = 0.0f;           // stamped into every save
    float lastValidDataVersion = 0.0f;  // saves older than this are not loaded
    bool loadOnLaunch = false;          // load the save at start-up
    bool saveOnQuit = false;            // allow saving
    bool rewardedAdReady = false;       // readiness answer for rewarded ads when not on a phone
};

// Settings assets (authored data records).
struct AudioSettings;
struct AdsSettings;
struct LevelCompleteViewSettings;
struct ItemsSettings;
struct LevelsSettings;
struct StarsSettings;
struct TimerSettings;
struct LivesSettings;
struct CoinsSettings;
struct ChestsSettings;
struct CollectStuffEffectSettings;
struct PlayerLevelSettings;
struct HintsSettings;
struct RateUsSettings;
struct RewardViewSettings;
struct LobbySettings;
struct TutorialSettings;

// Scene references held as plain records.
struct LevelsRefs;
struct LobbyRefs;
struct ChestsRefs;
struct CollectStuffEffectRefs;

// Scene references held as components.
class ItemRefs;
class ItemModelRefs;
class GetMoreBtnRefs;
class LevelCompleteViewRefs;
class HoleRefs;
class StarsMultiplierViewRefs;
class PauseViewRefs;
class PauseBtnViewRefs;
class BoxRefs;
class StarsViewRefs;
class TimerViewRefs;
class LevelFailedViewRefs;
class TopMenuViewRefs;
class LivesViewRefs;
class BottomMenuViewRefs;
class CoinsViewRefs;
class RewardViewRefs;
class PlayerLevelViewRefs;
class GetMoreLivesViewRefs;
class TimeIsUpViewRefs;
class SettingsViewRefs;
class HintsAtLevelViewRefs;
class GetMoreHintsViewRefs;
class CoinsAtLevelViewRefs;
class TutorialLevelRefs;
class TutorialViewRefs;
class RateUsViewRefs;
class AdVideoCardRefs;

}  // namespace GAME
