/*
 * Checks the advert settings in a fixed order and stops at the first broken rule, so one load
 * reports one problem. LoadAdsSettings passes CheckAds to the shared settings loader as the rule
 * to apply.
 */
#include "ads/AdsContent.h"

#include <utility>

#include <fmt/format.h>

#include "core/ContentReader.h"

namespace GAME {

namespace {

bool CheckAds(const AdsSettings& s, std::string& error) {
    const std::string f = SettingsAssetName("AdsSettings");
    const std::pair<const char*, const std::string*> units[] = {{"rewardedIdAndroid", &s.rewardedIdAndroid},
                                                                {"rewardedIdIOS", &s.rewardedIdIOS},
                                                                {"rewardedIdOther", &s.rewardedIdOther}};
    // All three ids are required whatever platform is running, so a gap shows up on any of them.
    for (const auto& [name, unit] : units)
        if (unit->empty())
            return ContentFail(error,
                               fmt::format("{}: {}: names no ad unit; no video could ever load", f, name));
    // The float checks here are written as a negated "in range" test so that NaN, which fails
    // every comparison, is refused too. The timeout test below is strict: a 30 second timeout with
    // a 30 second video is refused.
    if (!(s.videoSeconds >= 1.0f))
        return ContentFail(error, fmt::format("{}: videoSeconds: {} is below 1", f, s.videoSeconds));
    // A watched video calls back at its start and at its reward: the wait must outlast the countdown.
    if (!(s.offerTimeoutSeconds > s.videoSeconds))
        return ContentFail(error,
                           fmt::format("{}: offerTimeoutSeconds: {} must be above videoSeconds ({}), or "
                                       "every video would time out before its reward",
                                       f, s.offerTimeoutSeconds, s.videoSeconds));
    if (!(s.simulatedLoadSeconds >= 0.0f))
        return ContentFail(error, f + ": simulatedLoadSeconds: cannot be negative");
    // Both ends are allowed: 0 and 1 pass, 1.01 does not.
    if (!(s.simulatedFillRate >= 0.0f && s.simulatedFillRate <= 1.0f))
        return ContentFail(
            error, fmt::format("{}: simulatedFillRate: {} lies outside 0..1", f, s.simulatedFillRate));
    return true;
}

}  // namespace

bool LoadAdsSettings(const std::filesystem::path& contentDirectory, AdsSettings& out, std::string& error) {
    return LoadCheckedSettings(contentDirectory, "AdsSettings", out, error, &CheckAds);
}

}  // namespace GAME
