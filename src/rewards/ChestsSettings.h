#pragma once
// ChestsSettings: the two progress chests' tuning (Settings::Chests): per chest its size (maxProgress)
// and what it pays, the slide of the lobby bar's fill and the wait before stars fly to their chest.
// Each list is searched for the first element of the wanted kind (FindChestSettings).
//
// Contracts (checked by the content loader): chestSettingsList holds Stars and Levels, each with
// maxProgress above 0 and rewards not below 0; delayBeforeCollectVisualStars is not below 0.

#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "platform/math/Math.h"

namespace GAME {

struct ChestSettings {
    EnumChest chest = EnumChest::None;
    int maxProgress = 0;  // full (and can be opened) at this progress
    int coinsReward = 0;  // each paid only when above 0
    int hintsReward = 0;
    int livesReward = 0;
};

struct ChestsSettings {
    std::vector<ChestSettings> chestSettingsList;
    platform::Vec2 progressImageAnchoredPosXRange{0.0f};  // fill's anchored x at empty (x) and full (y)
    float delayBeforeCollectVisualStars = 0.0f;  // seconds from the lobby showing to the stars flying
};

// Content names of the chests ("Stars"); false (out untouched) for a name that is none.
inline bool ParseEnum(std::string_view name, EnumChest& out) {
    for (EnumChest c : {EnumChest::None, EnumChest::Stars, EnumChest::Levels}) {
        const std::string_view n = c == EnumChest::None ? "None" : c == EnumChest::Stars ? "Stars" : "Levels";
        if (n == name) {
            out = c;
            return true;
        }
    }
    return false;
}

template <class V>
void VisitFields(ChestSettings& s, V& v) {
    v("chest", s.chest);
    v("maxProgress", s.maxProgress);
    v("coinsReward", s.coinsReward);
    v("hintsReward", s.hintsReward);
    v("livesReward", s.livesReward);
}

template <class V>
void VisitFields(ChestsSettings& s, V& v) {
    v("chestSettingsList", s.chestSettingsList);
    v("progressImageAnchoredPosXRange", s.progressImageAnchoredPosXRange);
    v("delayBeforeCollectVisualStars", s.delayBeforeCollectVisualStars);
}

// The first settings entry of `chest`, or null.
inline const ChestSettings* FindChestSettings(const ChestsSettings& s, EnumChest chest) {
    for (const ChestSettings& c : s.chestSettingsList)
        if (c.chest == chest) return &c;
    return nullptr;
}

}  // namespace GAME
