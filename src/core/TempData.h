#pragma once
// TempData: the run-time state of the current process, shared by the systems and never saved.
// Owned by Datas; reached as Datas::Temp(). Its lists start empty in every process.
// Main thread only: a service that completes on another thread hands its write to the main thread.

#include <vector>

#include "core/Enums.h"
#include "platform/math/Math.h"

namespace GAME {

struct ItemTempData {
    int id = 0;       // equals the item's ItemRefs id and its index in Refs::Items
    int groupId = 0;  // two items match when their group ids are equal
    std::vector<EnumItemState> states;
    platform::Vec3 startRotation{0.0f};  // Euler degrees, taken when the item is put on the hole

    ItemTempData() = default;
    ItemTempData(int itemId, int group, platform::Vec3 rotation)
        : id(itemId), groupId(group), startRotation(rotation) {}
};

struct StarsTempData {
    int starsVisibleCount = 0;
    int starsMultiplier = 0;
    float starsMultiplierProgress = 0.0f;
    bool multiplierProgressDecreaseStopped = false;
};

struct ChestTempData {
    EnumChest chest = EnumChest::None;
    int visualProgress = 0;  // never below 0

    ChestTempData() = default;
    explicit ChestTempData(EnumChest chestKind) : chest(chestKind) {}
};

struct PlayerLevelTempData {
    float visualExperience = 0.0f;  // percent
    int visualLevel = 0;
};

struct AdsTempData {
    bool lastAdClicked = false;
    EnumAdType lastAdType = EnumAdType::None;
    EnumAdPlacementType lastPlacement = EnumAdPlacementType::None;
};

struct LivesTempData {
    int livesVisible = 0;
    int secondsLeft = 0;  // until the next life
};

struct TempData {
    bool localDataLoaded = false;  // the load step of start-up has run; nothing is saved before
    std::vector<EnumView> activeViews;
    std::vector<EnumView> timeStoppedBy;  // the shown views that hold game time (GameTimeStops)
    std::vector<ItemTempData> items;      // one per item of the current level, index = item id
    int lastCatchedItemId = 0;
    StarsTempData stars;
    int coinsVisible = 0;
    std::vector<ChestTempData> chests;  // an entry appears when a chest's shown progress first changes
    EnumChest chestToOpen = EnumChest::None;
    PlayerLevelTempData playerLevel;
    int maxItemsCountAtCurrentLevel = 0;
    AdsTempData ads;
    LivesTempData lives;
    std::vector<EnumGameState> gameStates;  // an ordered set: no duplicates
    int visibleHints = 0;
    // Written once, false to true, on the main thread (the secondary client's check is handed over).
    bool secondaryAnalyticsReady = false;
    // The sounds volume the player had when they switched sounds off; the switch brings it back
    // (0: not switched off in this run, the switch gives 100).
    float soundsVolumeBeforeOff = 0.0f;
};

}  // namespace GAME
