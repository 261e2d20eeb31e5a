/*
 * Loads the economy's settings sections and refuses values the game could not work with. Each
 * public loader passes its section name, the output and one check function to LoadCheckedSettings.
 * A check tests its fields in order and stops at the first bad one, so a file with several
 * mistakes reports them one run at a time. The checks only read the settings and correct nothing.
 */
#include "economy/EconomyContent.h"

#include <utility>

#include <fmt/format.h>

#include "core/ContentReader.h"

namespace GAME {

namespace {

// Amounts of lives must be at least 1, while a price of 0 passes: maxLives 0 is refused, livesCost
// 0 is accepted. The field names in the messages are plain text spelled as in the struct,
// livesFroAd included, so a rename has to touch both.
bool CheckLives(const LivesSettings& s, std::string& error) {
    const std::string f = "content/settings/LivesSettings.json";
    if (s.maxLives < 1)
        return ContentFail(
            error, fmt::format("{}: maxLives: {} is below 1; no level could ever start", f, s.maxLives));
    // One second is the shortest refill time accepted; 0 fails here like a negative value.
    if (s.secondsForNextLife < 1)
        return ContentFail(error,
                           fmt::format("{}: secondsForNextLife: {} is below 1; lives would never refill", f,
                                       s.secondsForNextLife));
    if (s.livesCost < 0) return ContentFail(error, f + ": livesCost: cannot be negative");
    if (s.livesFroAd < 1) return ContentFail(error, f + ": livesFroAd: must give at least 1 life");
    if (s.livesForPurchase < 1)
        return ContentFail(error, f + ": livesForPurchase: must give at least 1 life");
    return true;
}

bool CheckStars(const StarsSettings& s, std::string& error) {
    const std::string f = "content/settings/StarsSettings.json";
    const StarsMultiplierSettings& m = s.starsMultiplier;
    // With maxMultiplier 2 the divisor named in the message is 1; with 1 it would be 0, which is
    // why 2 is the lowest value allowed.
    if (m.maxMultiplier < 2)
        return ContentFail(
            error,
            fmt::format(
                "{}: starsMultiplier.maxMultiplier: {} is below 2; the drain's curve position divides by "
                "maxMultiplier - 1",
                f, m.maxMultiplier));
    if (m.firstLevelWithStarsMultiplier < 1)
        return ContentFail(error,
                           f + ": starsMultiplier.firstLevelWithStarsMultiplier: level numbers start at 1");
    if (m.decreaseStoppedTime < 0.0f)
        return ContentFail(error, f + ": starsMultiplier.decreaseStoppedTime: cannot be negative");
    // Written as a negated >= so that a NaN on either side fails as well: every such comparison
    // with NaN is false, and a plain < 0 test would let it through. The two speeds are not
    // compared with each other, so x may be larger than y.
    if (!(m.decreaseSpeedRange.x >= 0.0f && m.decreaseSpeedRange.y >= 0.0f))
        return ContentFail(error, f + ": starsMultiplier.decreaseSpeedRange: a negative speed would refill "
                                      "the multiplier by itself");
    if (m.decreaseSpeedEase.IsEmpty())
        return ContentFail(error, f + ": starsMultiplier.decreaseSpeedEase: needs at least one key");
    const AddStarsEffectSettings& e = s.addStarsEffect;
    // Each duration travels with its path inside the section, so the shared check can tell which
    // one failed. A new duration in AddStarsEffectSettings is checked only once it is added to
    // this list.
    const std::pair<const char*, float> durations[] = {
        {"addStarsEffect.moveTime", e.moveTime},
        {"addStarsEffect.delayBetweenStars", e.delayBetweenStars},
        {"addStarsEffect.iconBounceScaleTime", e.iconBounceScaleTime},
    };
    if (!CheckDurations(f, durations, error)) return false;
    // A scale of 0 is refused along with negative values and NaN, here and for iconMaxScale.
    if (!(e.startScale > 0.0f)) return ContentFail(error, f + ": addStarsEffect.startScale: must be above 0");
    if (!(e.iconMaxScale > 0.0f))
        return ContentFail(error, f + ": addStarsEffect.iconMaxScale: must be above 0");
    if (e.moveEase.IsEmpty())
        return ContentFail(error, f + ": addStarsEffect.moveEase: needs at least one key");
    if (!(e.starTemplate.size.x > 0.0f && e.starTemplate.size.y > 0.0f))
        return ContentFail(error, f + ": addStarsEffect.template.size: both sides must be above 0");
    return true;
}

bool CheckPlayerLevel(const PlayerLevelSettings& s, std::string& error) {
    const std::string f = "content/settings/PlayerLevelSettings.json";
    // The speed is a divisor, so 0 is refused, and the negated form also turns away NaN. There is
    // no lower bound beyond that: 0.01 passes.
    if (!(s.experienceFillSpeed > 0.0f))
        return ContentFail(
            error,
            fmt::format("{}: experienceFillSpeed: must be above 0 (got {}); it divides the bar's durations",
                        f, s.experienceFillSpeed));
    if (s.addExperienceDelay < 0.0f)
        return ContentFail(error, f + ": addExperienceDelay: cannot be negative");
    return true;
}

// A start balance of 0 is valid; only negative amounts fail.
bool CheckCoins(const CoinsSettings& s, std::string& error) {
    if (s.coinsAtStart < 0)
        return ContentFail(
            error,
            fmt::format("content/settings/CoinsSettings.json: coinsAtStart: {} is negative; the balance "
                        "never goes below 0",
                        s.coinsAtStart));
    return true;
}

bool CheckHints(const HintsSettings& s, std::string& error) {
    const std::string f = "content/settings/HintsSettings.json";
    if (s.hintsAmountAtGameStart < 0)
        return ContentFail(error, f + ": hintsAmountAtGameStart: cannot be negative");
    // A time of 0 passes; NaN fails, because the comparison inside the negation is then false.
    if (!(s.hintsDisabledTimeAfterUse >= 0.0f))
        return ContentFail(
            error, fmt::format("{}: hintsDisabledTimeAfterUse: a duration cannot be negative (got {})", f,
                               s.hintsDisabledTimeAfterUse));
    // A cost of 0 passes and makes the purchase free: the pop-up's test of the visible coins
    // against the cost then holds for a balance of 0 too.
    if (s.hintsCostInCoins < 0) return ContentFail(error, f + ": hintsCostInCoins: cannot be negative");
    if (s.additionalHintsForAds < 1)
        return ContentFail(error, f + ": additionalHintsForAds: must give at least 1 hint");
    if (s.additionalHintsForPurchase < 1)
        return ContentFail(error, f + ": additionalHintsForPurchase: must give at least 1 hint");
    if (s.firstLevelWithHints < 1)
        return ContentFail(
            error, fmt::format("{}: firstLevelWithHints: {} is below 1 (levels are numbered from 1)", f,
                               s.firstLevelWithHints));
    return true;
}

}  // namespace

// The section name given here and the path written out in CheckLives are separate strings. If the
// file is renamed, both need the change, or the messages would point to the wrong file. The same
// goes for the loaders below.
bool LoadLivesSettings(const std::filesystem::path& contentDirectory, LivesSettings& out,
                       std::string& error) {
    return LoadCheckedSettings(contentDirectory, "LivesSettings", out, error, &CheckLives);
}

bool LoadCoinsSettings(const std::filesystem::path& contentDirectory, CoinsSettings& out,
                       std::string& error) {
    return LoadCheckedSettings(contentDirectory, "CoinsSettings", out, error, &CheckCoins);
}

bool LoadHintsSettings(const std::filesystem::path& contentDirectory, HintsSettings& out,
                       std::string& error) {
    return LoadCheckedSettings(contentDirectory, "HintsSettings", out, error, &CheckHints);
}

bool LoadStarsSettings(const std::filesystem::path& contentDirectory, StarsSettings& out,
                       std::string& error) {
    return LoadCheckedSettings(contentDirectory, "StarsSettings", out, error, &CheckStars);
}

// The check has the same shape as the others: a const settings reference and an error string in,
// true when the section may be used. A new section needs such a check, a loader like this one and
// a declaration in the header.
bool LoadPlayerLevelSettings(const std::filesystem::path& contentDirectory, PlayerLevelSettings& out,
                             std::string& error) {
    return LoadCheckedSettings(contentDirectory, "PlayerLevelSettings", out, error, &CheckPlayerLevel);
}

}  // namespace GAME
