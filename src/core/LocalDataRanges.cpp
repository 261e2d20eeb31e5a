/*
 * Keeps numbers within their bounds by moving a value outside them to the nearest bound instead of
 * rejecting it. BringIntoRange goes through a loaded record field by field, using the local Clamp
 * and ClampToNow, and collects notes on what changed. A numeric field added to LocalData needs its
 * own line there.
 */
#include "core/LocalDataRanges.h"

#include <algorithm>

#include <fmt/format.h>

namespace GAME {

int CountUp(int value, int delta) {
    // Added in 64 bits, as int could overflow: kMaxCount + 1 is cut back to kMaxCount, and 3 with
    // a delta of -5 gives 0.
    const long long next = static_cast<long long>(value) + delta;
    return static_cast<int>(std::clamp<long long>(next, 0, kMaxCount));
}

bool ClampToNow(int64_t& ticks, int64_t now) {
    if (ticks <= now) return false;
    ticks = now;
    return true;
}

namespace {

// The bounds must have exactly the field's type, hence 0.0f for the percentages.
template <class T>
void Clamp(const char* name, T& value, T low, T high, std::vector<std::string>& notes) {
    const T next = std::clamp(value, low, high);
    if (next == value) return;
    notes.push_back(fmt::format("{} {} -> {}", name, value, next));
    value = next;
}

}  // namespace

std::vector<std::string> BringIntoRange(LocalData& data, int64_t nowTicks) {
    std::vector<std::string> notes;
    Clamp("audio.trackVolumeInPercent", data.audio.trackVolumeInPercent, 0.0f, 100.0f, notes);
    Clamp("audio.soundsVolumeInPercent", data.audio.soundsVolumeInPercent, 0.0f, 100.0f, notes);
    Clamp("sessionsCount", data.sessionsCount, 0, kMaxCount, notes);
    Clamp("completeLevelsCount", data.completeLevelsCount, 0, kMaxCount, notes);
    // INT_MAX as the upper bound means that only negative values are changed.
    Clamp("lives.livesCount", data.lives.livesCount, 0, INT_MAX, notes);
    // Copied first, because ClampToNow overwrites the stamp and the note shows the old value.
    const int64_t ticks = data.lives.lastUseTicks;
    if (ClampToNow(data.lives.lastUseTicks, nowTicks))
        notes.push_back(fmt::format("lives.lastUseTicks {} (in the future) -> {}", ticks, nowTicks));
    Clamp("coins", data.coins, 0, INT_MAX, notes);
    for (ChestLocalData& chest : data.chests)
        Clamp(chest.chest == EnumChest::Stars ? "chests[Stars].progress" : "chests[Levels].progress",
              chest.progress, 0, INT_MAX, notes);
    Clamp("playerLevel.level", data.playerLevel.level, 0, kMaxCount, notes);
    Clamp("playerLevel.experience", data.playerLevel.experience, 0.0f, 100.0f, notes);
    Clamp("hints", data.hints, 0, INT_MAX, notes);
    Clamp("starsCount", data.starsCount, 0, kMaxCount, notes);
    Clamp("timerSeconds", data.timerSeconds, 0, INT_MAX, notes);
    Clamp("rateUs.lastRatedLevel", data.rateUs.lastRatedLevel, 0, kMaxCount, notes);
    return notes;
}

}  // namespace GAME
