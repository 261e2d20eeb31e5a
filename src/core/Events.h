#pragma once
// Events: the static hub through which every system talks. It owns the ten top-level events and the
// fourteen event groups; no system holds a reference to another, they raise and handle these.
//
// Index
//   AdReadyEventData   the record that Ads.CheckIfReady's handlers fill
//   AmountEvents       the shape shared by Lives, Coins and Hints (real and visible amounts)
//   ...Events          one group record per topic, events in table order
//   Events             the hub: top-level events, then the groups, reached as Events::Levels.StartLevel
//
// Contracts (see platform/Event.h)
//   - A raise calls every handler synchronously in subscription order; handlers may raise further
//     events, which finish before the outer raise goes on.
//   - A handler added or removed during a raise takes effect from the next raise.
//   - Unsubscribe removes the last equal (instance, method) registration.
//   - The hub lives for the whole process and is never cleared: a system unsubscribes exactly what it
//     subscribed before its object goes away (platform::System does this on disable).
//   - Span and reference arguments are valid only during the handler call.
//   - Main thread only.

#include <span>

#include "core/Enums.h"
#include "platform/Event.h"
#include "platform/math/Math.h"

namespace GAME {

class ItemModelRefs;

// The one query of the hub: the caller raises with a fresh record and reads IsReady after the raise;
// only the handler serving the ad type writes it, so an unserved type reads as not ready.
struct AdReadyEventData {
    bool IsReady = false;
};

struct ViewsEvents {
    platform::Event<EnumView, bool> Draw;  // view, isVisible
    platform::Event<EnumView> Show;
    platform::Event<EnumView> Hide;
    platform::Event<EnumView> Refresh;
};

struct LevelsEvents {
    platform::Event<> GameStarted;
    platform::Event<> StartLevel;
    platform::Event<ItemModelRefs*, int, int> SpawnItemAtSpawnZone;  // model, itemId, groupId
    // model, itemId, groupId, position, rotation (Euler degrees)
    platform::Event<ItemModelRefs*, int, int, platform::Vec3, platform::Vec3> SpawnItem;
    platform::Event<> LevelGenerated;
    platform::Event<> RestartLevel;
    platform::Event<> CompleteLevel;
    platform::Event<> LevelCompleted;
    platform::Event<> LevelFailed;
    platform::Event<> ContinueLevel;
    platform::Event<> QuitLevel;
};

struct AudioEvents {
    platform::Event<> Init;
    platform::Event<EnumTrack, float> ChangeTrack;  // track, delay in seconds
    platform::Event<EnumSound, float> PlaySound;    // sound, delay in seconds
    platform::Event<float> ChangeTracksVolume;      // volume in percent
    platform::Event<float> ChangeSoundsVolume;      // volume in percent
};

struct ItemsEvents {
    platform::Event<int> Catch;  // itemId
    platform::Event<> Release;
    platform::Event<> StartedMovingToHolePoint;
    platform::Event<> KickedOff;
    platform::Event<> Match;
    platform::Event<> Matched;
    platform::Event<int> JumpToHole;  // itemId
};

struct StarsEvents {
    platform::Event<int> Add;    // count
    platform::Event<int> Added;  // count
    platform::Event<> MultiplierIncreased;
    platform::Event<> MultiplierDropped;
};

struct TimerEvents {
    platform::Event<> Started;
    platform::Event<> Updated;
    platform::Event<> Finished;
    platform::Event<> TimeIsUpViewHiddenWithoutContinue;
};

// A saved real amount and a shown visible amount: Change... asks the owning system to add delta
// (clamped at 0), ...Changed announces the change actually made.
struct AmountEvents {
    platform::Event<int> ChangeAmount;          // delta
    platform::Event<int> AmountChanged;         // delta
    platform::Event<int> ChangeVisibleAmount;   // delta
    platform::Event<int> VisibleAmountChanged;  // delta
};

struct LivesEvents : AmountEvents {
    platform::Event<> TimeForNextLifeUpdated;
    platform::Event<> PayLife;
};

struct CoinsEvents : AmountEvents {};

struct HintsEvents : AmountEvents {
    platform::Event<> Use;   // a press of the hint button: a request that may do nothing
    platform::Event<> Used;  // a hint was spent and its pair is on its way
};

struct ChestsEvents {
    platform::Event<EnumChest, int> ChangeProgress;         // chest, delta
    platform::Event<EnumChest, int> ProgressChanged;        // chest, delta
    platform::Event<EnumChest, int> ChangeVisualProgress;   // chest, delta
    platform::Event<EnumChest, int> VisualProgressChanged;  // chest, delta
    platform::Event<EnumChest> GiveReward;
};

struct LobbyEvents {};

struct AdsEvents {
    platform::Event<> Init;
    platform::Event<EnumAdType, EnumAdPlacementType> Show;  // adType, placement
    platform::Event<bool> Displayed;                        // displayed
    platform::Event<bool> Watched;                          // watched (reward earned)
    // adType, data: every handler receives the same record.
    platform::Event<EnumAdType, AdReadyEventData&> CheckIfReady;
    platform::Event<EnumAdType> Loaded;  // adType
};

struct GameStatesEvents {
    // statesToAdd, statesToRemove; an absent list is an empty span.
    platform::Event<std::span<const EnumGameState>, std::span<const EnumGameState>> Change;
    platform::Event<std::span<const EnumGameState>> Add;     // statesToAdd
    platform::Event<std::span<const EnumGameState>> Remove;  // statesToRemove
    platform::Event<> Changed;
};

struct RateUsEvents {
    platform::Event<> Rate;
    platform::Event<> Skip;
};

class Events {
public:
    Events() = delete;

    static platform::Event<EnumScene> LoadScene;  // scene
    static platform::Event<> RestartScene;
    static platform::Event<> TrySaveLocalData;
    static platform::Event<> TryLoadLocalData;
    static platform::Event<EnumStuff, int> CollectStuff;          // stuff, count
    static platform::Event<EnumStuff, int, bool> StuffCollected;  // stuff, count, lastObj
    static platform::Event<> PlayerLevelIncreased;
    static platform::Event<> SwitchVibrations;
    static platform::Event<> ChestExploded;
    static platform::Event<> PlayerExperienceBarFilled;

    static ViewsEvents Views;
    static LevelsEvents Levels;
    static AudioEvents Audio;
    static ItemsEvents Items;
    static StarsEvents Stars;
    static TimerEvents Timer;
    static LivesEvents Lives;
    static CoinsEvents Coins;
    static ChestsEvents Chests;
    static HintsEvents Hints;
    static LobbyEvents Lobby;
    static AdsEvents Ads;
    static GameStatesEvents GameStates;
    static RateUsEvents RateUs;
};

}  // namespace GAME
