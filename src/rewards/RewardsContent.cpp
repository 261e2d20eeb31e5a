/*
 * Reads the three rewards settings files and refuses values the reward code could not play out.
 * Each public loader hands its file name and one check function to LoadCheckedSettings. A check
 * returns at the first problem, with a message that names the file and the field, so one run
 * reports one fault even if the file has several.
 */
#include "rewards/RewardsContent.h"

#include <utility>

#include <fmt/format.h>

#include "core/ContentReader.h"

namespace GAME {

namespace {

// Looks first for the two required chests, then tests every entry of the list, then the fields
// that belong to no single chest.
bool CheckChests(const ChestsSettings& s, std::string& error) {
    const std::string f = "content/settings/ChestsSettings.json";
    // The reward screen looks a chest up by kind and closes again when there is no entry, so a
    // missing one is refused here.
    for (EnumChest kind : {EnumChest::Stars, EnumChest::Levels})
        if (!FindChestSettings(s, kind))
            return ContentFail(error, fmt::format("{}: chestSettingsList: has no entry for the {} chest", f,
                                                  kind == EnumChest::Stars ? "Stars" : "Levels"));
    for (std::size_t i = 0; i < s.chestSettingsList.size(); ++i) {
        const ChestSettings& c = s.chestSettingsList[i];
        // The index counts from 0, so chestSettingsList[1] in a message is the second entry in the
        // file.
        const std::string at = fmt::format("{}: chestSettingsList[{}]", f, i);
        if (c.chest == EnumChest::None) return ContentFail(error, at + ".chest: None is no chest");
        // A chest counts as full once its progress is no longer below maxProgress; with 0 here, a
        // progress of 0 would already open it.
        if (c.maxProgress < 1)
            return ContentFail(
                error, fmt::format("{}.maxProgress: {} is below 1; the chest would be full from the start",
                                   at, c.maxProgress));
        if (c.coinsReward < 0 || c.hintsReward < 0 || c.livesReward < 0)
            return ContentFail(error, at + ": a reward cannot be negative (opening would take it away)");
        // One reward above 0 is enough: coins 0, hints 1, lives 0 passes.
        if (c.coinsReward == 0 && c.hintsReward == 0 && c.livesReward == 0)
            return ContentFail(error, at + ": pays nothing; a chest must reward coins, hints or lives");
    }
    // Only equal ends are refused. The range may run either way, so x = 10, y = -10 is accepted.
    if (!(s.progressImageAnchoredPosXRange.x != s.progressImageAnchoredPosXRange.y))
        return ContentFail(error, f + ": progressImageAnchoredPosXRange: empty and full are the same place; "
                                      "the bar would never move");
    // Written as a negated comparison so that NaN, for which every ordered comparison is false, is
    // refused too; the float limits below use the same form.
    if (!(s.delayBeforeCollectVisualStars >= 0.0f))
        return ContentFail(error, f + ": delayBeforeCollectVisualStars: cannot be negative");
    return true;
}

bool CheckCollectStuffEffect(const CollectStuffEffectSettings& s, std::string& error) {
    const std::string f = "content/settings/CollectStuffEffectSettings.json";
    const std::pair<const char*, float> durations[] = {
        {"moveTime", s.moveTime},
        {"delayBetweenSpawn", s.delayBetweenSpawn},
        {"iconBounceScaleTime", s.iconBounceScaleTime},
        {"textShowTime", s.textShowTime},
        {"textMoveTime", s.textMoveTime},
        {"textHideDelay", s.textHideDelay},
        {"textFadeTime", s.textFadeTime},
    };
    if (!CheckDurations(f, durations, error)) return false;
    if (s.moveEase.IsEmpty()) return ContentFail(error, f + ": moveEase: the curve has no key");
    if (!(s.iconMaxScale > 0.0f)) return ContentFail(error, f + ": iconMaxScale: must be above 0");
    // Each kind is paired with its name because the message needs text for the enum value. A kind
    // that comes to be requested needs a row here, or its missing entry would pass unnoticed.
    const std::pair<EnumStuff, const char*> kinds[] = {{EnumStuff::CoinsAtLobby, "CoinsAtLobby"},
                                                       {EnumStuff::Lives, "Lives"},
                                                       {EnumStuff::Stars, "Stars"},
                                                       {EnumStuff::Hints, "Hints"},
                                                       {EnumStuff::Levels, "Levels"}};
    for (const auto& [kind, name] : kinds)
        if (!FindStuffSettings(s, kind))
            return ContentFail(
                error,
                fmt::format("{}: stuffs: has no entry for {}; its flights would have no icon", f, name));
    for (std::size_t i = 0; i < s.stuffs.size(); ++i) {
        const StuffSettings& st = s.stuffs[i];
        const std::string at = fmt::format("{}: stuffs[{}]", f, i);
        // The icon count is ceil(objectsPerStuff x count): 0.2 with 23 gives ceil(4.6) = 5 icons,
        // while 0 would give none, and with no landing no share is ever reported. The shares also
        // divide by this value.
        if (!(st.objectsPerStuff > 0.0f))
            return ContentFail(error, at + ".objectsPerStuff: must be above 0; nothing would fly and the "
                                           "counter would never catch up");
        if (!(st.startScale > 0.0f)) return ContentFail(error, at + ".startScale: must be above 0");
        if (!(st.iconTemplate.size.x > 0.0f && st.iconTemplate.size.y > 0.0f))
            return ContentFail(error, at + ".template.size: both sides must be above 0");
    }
    return true;
}

// The shake time has no check of its own: once the fade is known to be 0 or more and no longer
// than the shake, the shake cannot be negative either. Equal times pass and make the cross-fade
// start at once; a fade of 0.3 with a shake of 0.25 fails.
bool CheckRewardView(const RewardViewSettings& s, std::string& error) {
    const std::string f = "content/settings/RewardViewSettings.json";
    if (!(s.chestFadeTime >= 0.0f)) return ContentFail(error, f + ": chestFadeTime: cannot be negative");
    if (!(s.chestFadeTime <= s.closedShakeScaleTime))
        return ContentFail(
            error,
            fmt::format(
                "{}: chestFadeTime: {} is longer than closedShakeScaleTime {}; the cross-fade must end "
                "with the shake",
                f, s.chestFadeTime, s.closedShakeScaleTime));
    // The scale shake and the rattle both use this count.
    if (s.closedShakeScaleVibrato < 1)
        return ContentFail(error, f + ": closedShakeScaleVibrato: must be at least 1");
    if (!(s.closedShakeScaleStrength >= 0.0f))
        return ContentFail(error, f + ": closedShakeScaleStrength: cannot be negative");
    // 0 is allowed and turns the rattle off.
    if (!(s.closedShakeRotation >= 0.0f))
        return ContentFail(error, f + ": closedShakeRotation: cannot be negative");
    return true;
}

}  // namespace

bool LoadChestsSettings(const std::filesystem::path& contentDirectory, ChestsSettings& out,
                        std::string& error) {
    return LoadCheckedSettings(contentDirectory, "ChestsSettings", out, error, &CheckChests);
}

bool LoadCollectStuffEffectSettings(const std::filesystem::path& contentDirectory,
                                    CollectStuffEffectSettings& out, std::string& error) {
    return LoadCheckedSettings(contentDirectory, "CollectStuffEffectSettings", out, error,
                               &CheckCollectStuffEffect);
}

bool LoadRewardViewSettings(const std::filesystem::path& contentDirectory, RewardViewSettings& out,
                            std::string& error) {
    return LoadCheckedSettings(contentDirectory, "RewardViewSettings", out, error, &CheckRewardView);
}

}  // namespace GAME
