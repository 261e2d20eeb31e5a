#pragma once
// LocalData: the player's saved game and its nested records. Field order is the order of the keys in
// the saved JSON (LocalDataJson.h); adding a field means adding it there too.
//
// Records are plain public fields. A fresh record is all zero/false/empty, except AudioLocalData,
// whose volumes start at 100; the first-start rules of the economy rely on those defaults.
// Owned by Datas; reached as Datas::Local(). Main thread only.

#include <cstdint>
#include <vector>

#include "core/Enums.h"

namespace GAME {

struct AudioLocalData {
    float trackVolumeInPercent = 100.0f;   // music volume, 0-100
    float soundsVolumeInPercent = 100.0f;  // sound-effects volume, 0-100

    bool operator==(const AudioLocalData&) const = default;
};

struct LivesLocalData {
    int livesCount = 0;        // never below 0
    int64_t lastUseTicks = 0;  // local date and time in 100 ns ticks since 0001-01-01; exceeds 32 bits

    bool operator==(const LivesLocalData&) const = default;
};

struct ChestLocalData {
    EnumChest chest = EnumChest::None;
    int progress = 0;  // never below 0

    ChestLocalData() = default;
    explicit ChestLocalData(EnumChest chestKind) : chest(chestKind) {}

    bool operator==(const ChestLocalData&) const = default;
};

struct PlayerLevelLocalData {
    int level = 0;            // shown as level + 1
    float experience = 0.0f;  // towards the next level, percent 0-100

    bool operator==(const PlayerLevelLocalData&) const = default;
};

struct ItemPairLocalData {
    int modelId = 0;  // index of the item model
    int groupId = 0;  // match group of that model's items
    int copies = 0;   // items of that model still to be placed

    ItemPairLocalData() = default;
    ItemPairLocalData(int model, int group, int copyCount)
        : modelId(model), groupId(group), copies(copyCount) {}

    bool operator==(const ItemPairLocalData&) const = default;
};

struct RateUsLocalData {
    bool playerRated = false;
    int lastRatedLevel = 0;  // completeLevelsCount when the prompt was last answered

    bool operator==(const RateUsLocalData&) const = default;
};

struct LocalData {
    float dataVersion = 0.0f;  // layout version of this save, stamped when saving
    AudioLocalData audio;
    int sessionsCount = 0;        // 1 means the very first start
    int completeLevelsCount = 0;  // the current level number is this + 1
    LivesLocalData lives;
    int coins = 0;                       // never below 0
    std::vector<ChestLocalData> chests;  // an entry appears when a chest first progresses
    PlayerLevelLocalData playerLevel;
    bool isVibrationsDisabled = false;
    int hints = 0;                                       // never below 0
    std::vector<ItemPairLocalData> itemPairsToGenerate;  // the unfinished level's remaining groups
    int starsCount = 0;
    int timerSeconds = 0;  // seconds left on the level timer
    RateUsLocalData rateUs;

    bool operator==(const LocalData&) const = default;
};

}  // namespace GAME
