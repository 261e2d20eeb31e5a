#pragma once
// LocalDataRanges: the ranges the saved records allow, and the one way counters grow.
//
//   CountUp(value, delta)          value + delta within 0..kMaxCount, without overflow. Every counter of
//                                  LocalData (sessions, complete levels, player level, stars) grows
//                                  through it, so none wraps round however long it is played.
//   ClampToNow(ticks, now)         a time stamp later than now becomes now (the clock was ahead and
//                                  has been corrected, or the save says so): a refill counted from
//                                  the future would wait for the whole jump. True when it changed.
//   BringIntoRange(data, now)      brings every field of a loaded save into its range: counts and
//                                  amounts below 0 become 0, counters above kMaxCount become it,
//                                  percentages go to 0..100, lives.lastUseTicks to ClampToNow. Returns
//                                  one short note per field it changed ("coins -50 -> 0"), none for a
//                                  save that was in range. The saved level is checked where levels are
//                                  built (LevelsGenerationSystem), which knows how big a level can be.
// Pure functions; allocate only for the notes.

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/LocalData.h"

namespace GAME {

// One below INT_MAX: a counter is shown as "count + 1" (the level number, the player level), which
// must fit too.
inline constexpr int kMaxCount = INT_MAX - 1;

int CountUp(int value, int delta = 1);
bool ClampToNow(int64_t& ticks, int64_t now);
std::vector<std::string> BringIntoRange(LocalData& data, int64_t nowTicks);

}  // namespace GAME
