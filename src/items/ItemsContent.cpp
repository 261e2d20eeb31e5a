/*
 * Supplies the item settings to the game after testing them against the rules that the drag, the
 * hole polling and the match effect rely on. LoadItemsSettings passes CheckItemsSettings to
 * LoadCheckedSettings as a function pointer. The check goes from single values to rules that
 * compare two fields, and stops at the first one broken, so one failure is reported at a time, led
 * by the file path and the field name.
 */
#include "items/ItemsContent.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/ContentReader.h"
#include "core/Layers.h"

namespace GAME {

namespace {

// A std::string rather than the header's const char*, because the messages below are built with f
// + ": ...", which two character pointers can't do.
const std::string kItemsFile = kItemsSettingsFile;

bool CheckItemsSettings(const ItemsSettings& s, std::string& error) {
    const std::string& f = kItemsFile;
    for (const auto& [name, layer] :
         {std::pair<const char*, int>{"holeLayerId", s.holeLayerId},
          std::pair<const char*, int>{"defaultItemLayerId", s.defaultItemLayerId}}) {
        // A layer serves as a bit position in a 32-bit ray mask (the drag ray uses 1u <<
        // kFloorLayer), so 31 is the last usable one.
        if (layer < 0 || layer > 31)
            return ContentFail(error, fmt::format("{}: {}: layer {} is outside 0..31", f, name, layer));
        if (layer == kFloorLayer)
            return ContentFail(
                error,
                fmt::format("{}: {}: {} is the floor layer, which the drag ray looks for; items there would "
                            "catch it",
                            f, name, layer));
    }
    // Written as a negated comparison so that NaN is refused too: NaN > 0 is false, whereas a test
    // for <= 0 would let it through.
    if (!(s.tryPlaceItemAtHoleTimestep > 0.0f))
        return ContentFail(
            error,
            fmt::format("{}: tryPlaceItemAtHoleTimestep: must be above 0 (got {}); the hole polling would "
                        "never wait",
                        f, s.tryPlaceItemAtHoleTimestep));
    if (!(s.holeRadius > 0.0f)) return ContentFail(error, f + ": holeRadius: must be above 0");
    if (!(s.scalePercentWhenCatched > 0.0f))
        return ContentFail(error, f + ": scalePercentWhenCatched: must be above 0");
    const MatchEffectSettings& e = s.matchEffect;
    const std::pair<const char*, float> durations[] = {
        {"scaleTimeWhenCatched", s.scaleTimeWhenCatched},
        {"moveToHolePointTime", s.moveToHolePointTime},
        {"delayBeforeKickItemFromHole", s.delayBeforeKickItemFromHole},
        {"delayBeforeCanKickItemAgain", s.delayBeforeCanKickItemAgain},
        {"delayBeforeSwitchLayerBackAfterKick", s.delayBeforeSwitchLayerBackAfterKick},
        {"moveUpTimeDuringJump", s.moveUpTimeDuringJump},
        {"moveToHoleDelayDuringJump", s.moveToHoleDelayDuringJump},
        {"moveToHoleTimeDuringJump", s.moveToHoleTimeDuringJump},
        {"matchDelayAfterJumpToHole", s.matchDelayAfterJumpToHole},
        {"itemPunchDuration", s.itemPunchDuration},
        {"matchEffect.beforeMatchDelay", e.beforeMatchDelay},
        {"matchEffect.moveToMatchTime", e.moveToMatchTime},
        {"matchEffect.moveToHoleDelay", e.moveToHoleDelay},
        {"matchEffect.moveToHoleTime", e.moveToHoleTime},
        {"matchEffect.scaleDownTime", e.scaleDownTime},
        {"matchEffect.doorOpenCloseTime", e.doorOpenCloseTime},
        {"matchEffect.doorOpenDelay", e.doorOpenDelay},
        {"matchEffect.doorOpenedTime", e.doorOpenedTime},
    };
    if (!CheckDurations(f, durations, error)) return false;
    const std::pair<const char*, const platform::Vec2*> walls[] = {
        {"boxLeftWallOffsetFor18x39And3x4", &s.boxLeftWallOffsetFor18x39And3x4},
        {"boxRigthWallOffsetFor18x39And3x4", &s.boxRigthWallOffsetFor18x39And3x4},
    };
    // Component k of a wall is compared with component k of the limit, and equality fails. With
    // limits (1.0, 1.4), a wall of (1.2, 1.4) is refused at k = 1.
    for (const auto& [name, wall] : walls)
        for (int k = 0; k < 2; ++k)
            if (!((*wall)[k] > s.itemPosXOffsetFor18x39And3x4[k]))
                return ContentFail(
                    error,
                    fmt::format("{}: {}: the wall must stand beyond itemPosXOffsetFor18x39And3x4 ({} is not "
                                "beyond {}), or a held item is dragged into it",
                                f, name, (*wall)[k], s.itemPosXOffsetFor18x39And3x4[k]));
    // The drag keeps x within -m..m, with m interpolated from this pair. A negative m turns that
    // range inside out: at m = -1 the max/min pair gives -1 for whatever x the finger asks. Zero
    // is accepted and holds the item on the centre line.
    if (!(std::min(s.itemPosXOffsetFor18x39And3x4.x, s.itemPosXOffsetFor18x39And3x4.y) >= 0.0f))
        return ContentFail(error, f + ": itemPosXOffsetFor18x39And3x4: must not be negative");
    // With the ends swapped, say 2 and -2, the drag's max/min pair would pin z to -2 wherever the
    // finger goes.
    if (!(s.itemPosZOffsetRange.x < s.itemPosZOffsetRange.y))
        return ContentFail(error, f + ": itemPosZOffsetRange: x (nearest) must be below y (farthest)");
    return true;
}

}  // namespace

bool LoadItemsSettings(const std::filesystem::path& contentDirectory, ItemsSettings& out,
                       std::string& error) {
    return LoadCheckedSettings(contentDirectory, "ItemsSettings", out, error, &CheckItemsSettings);
}

}  // namespace GAME
