/*
 * Reads the game's JSON content into one Content and refuses it if any value would break play.
 * LoadContent goes through the settings files in turn, lets LoadCatalogue turn the listed recipe
 * names into recipes and model templates, and then runs the Check functions, some of which compare
 * one file with another. Each step returns false and sets a message naming the file, mostly with
 * the field as well, and the first failure ends the load. The result is built in a local object
 * and handed over at the very end, so a failed load leaves the caller's Content as it was.
 */
#include "core/Content.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/ContentReader.h"
#include "levels/ItemRecipeJson.h"
#include "platform/json/Json.h"

namespace GAME {

namespace {

// Labels for the messages, written relative to the project. The files themselves are opened under
// the directory given to LoadContent, which may be elsewhere.
const std::string kLevelsFile = "content/settings/LevelsSettings.json";
const std::string kItemsFile = "content/settings/ItemsSettings.json";
const std::string kTutorialLevelFile = "content/settings/TutorialLevel.json";
const std::string kMatrixFile = "content/physics/CollisionMatrix.json";

// Returns false in every case, so a check can set its message and leave in one statement.
bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

template <class T>
bool LoadAsset(const std::filesystem::path& directory, const char* name, T& out, std::string& error) {
    // The label for messages and the path to open are built apart: "ItemsSettings" is opened as
    // settings/ItemsSettings.json under the directory but reported as
    // content/settings/ItemsSettings.json.
    const std::string where = "content/settings/" + std::string(name) + ".json";
    nlohmann::json json;
    if (!ReadContentJson(directory / "settings" / (std::string(name) + ".json"), where, json, error)) return false;
    return ReadContentRecord(json, where, out, error);
}

// LevelsSettings.json "models": the catalogue as recipe names.
struct ModelList {
    std::vector<std::string> models;
};
template <class V>
void VisitFields(ModelList& s, V& v) {
    v("models", s.models);
}

// A recipe name is a file stem: letters, digits, '_' and '-' only (no paths).
bool IsPlainName(const std::string& name) {
    // Needed on its own, because all_of is true for an empty range.
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// The smaller of the two components, for limits that have to hold whichever of the pair is in use.
float Min2(const platform::Vec2& v) { return std::min(v.x, v.y); }

// --- loading the catalogue

bool LoadCatalogue(const std::filesystem::path& directory, const nlohmann::json& levelsJson, Content& c,
                   std::string& error) {
    // Takes the model names from the same JSON that LoadContent has already read into c.levels. On
    // success c.recipes and c.modelTemplates have one entry per name, in catalogue order, and
    // c.levels.models points at the templates.
    ModelList list;
    if (!ReadContentRecord(levelsJson, kLevelsFile, list, error)) return false;
    if (list.models.empty()) return Fail(error, kLevelsFile + ": models: the catalogue lists no model");
    std::set<std::string> seen;
    c.recipes.reserve(list.models.size());
    for (std::size_t i = 0; i < list.models.size(); ++i) {
        const std::string& name = list.models[i];
        const std::string field = kLevelsFile + ": models[" + std::to_string(i) + "]: ";
        // Checked before the name becomes part of a path, so a separator or ".." cannot lead out
        // of the models directory.
        if (!IsPlainName(name)) return Fail(error, field + "'" + name + "' is not a recipe name (letters, digits, _ and - only)");
        // insert reports false in second when the name was there already; a duplicate would give
        // one model two ids.
        if (!seen.insert(name).second) return Fail(error, field + "'" + name + "' is listed twice");
        const std::filesystem::path file = directory / "models" / (name + ".json");
        if (!std::filesystem::is_regular_file(file))
            return Fail(error, field + "unknown model '" + name + "' (no content/models/" + name + ".json)");
        ItemRecipe recipe;
        if (!LoadItemRecipeFile(file, "content/models/" + name + ".json", recipe, error)) return false;
        // The position in this list becomes the model's id (see ModelId), so the order of the
        // catalogue matters.
        c.recipes.push_back(std::move(recipe));
    }
    // A recipe file left out of the catalogue is an authoring slip: it would never be played.
    std::vector<std::string> unlisted;
    // With the error code given, a directory that cannot be opened yields an empty range here
    // instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory / "models", ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string stem = entry.path().stem().string();
        if (!seen.count(stem)) unlisted.push_back(stem);
    }
    if (!unlisted.empty()) {
        // Directory order is unspecified; sorting makes the same recipe be reported on each run
        // until it is listed.
        std::sort(unlisted.begin(), unlisted.end());
        return Fail(error, "content/models/" + unlisted.front() + ".json: recipe '" + unlisted.front() + "' is not listed in " +
                               kLevelsFile + " models");
    }
    c.modelTemplates.reserve(c.recipes.size());
    // The list is rebuilt from the templates alone, so nothing the earlier read may have put there
    // stays in front of them.
    c.levels.models.clear();
    // A second pass, run once c.recipes is complete: each template keeps a pointer to its recipe,
    // and a later push_back could move the recipes and leave those pointers dangling.
    for (const ItemRecipe& recipe : c.recipes) {
        auto t = std::make_unique<ItemModelRefs>();
        t->tag = recipe.tag;
        t->dontUse = recipe.dontUse;
        t->sizeInPercent = recipe.sizeInPercent;
        t->recipe = &recipe;
        // The list holds a plain pointer while modelTemplates owns the object. It is taken before
        // the move below, which empties t.
        c.levels.models.push_back(t.get());
        c.modelTemplates.push_back(std::move(t));
    }
    return true;
}

// --- cross-checks: values that would crash, stall or make a level unwinnable

bool CheckItems(const ItemsSettings& s, std::string& error) {
    // The other checks build on this one: CheckLevels uses the wall offsets, CheckTutorialLevel
    // the item ranges and CheckCollisionMatrix the two layers.
    const std::string& f = kItemsFile;
    for (const auto& [name, layer] : {std::pair<const char*, int>{"holeLayerId", s.holeLayerId},
                                      std::pair<const char*, int>{"defaultItemLayerId", s.defaultItemLayerId}}) {
        // The range comes first, so the floor comparison below deals with a real layer number.
        if (layer < 0 || layer > 31) return Fail(error, fmt::format("{}: {}: layer {} is outside 0..31", f, name, layer));
        if (layer == kFloorLayer)
            return Fail(error, fmt::format("{}: {}: {} is the floor layer, which the drag ray looks for; items there would "
                                           "catch it", f, name, layer));
    }
    // Written as "not above 0" rather than "0 or below", so that NaN, for which each comparison is
    // false, is refused too. The same form is used for many limits below.
    if (!(s.tryPlaceItemAtHoleTimestep > 0.0f))
        return Fail(error, fmt::format("{}: tryPlaceItemAtHoleTimestep: must be above 0 (got {}); the hole polling would "
                                       "never wait", f, s.tryPlaceItemAtHoleTimestep));
    if (!(s.holeRadius > 0.0f)) return Fail(error, f + ": holeRadius: must be above 0");
    if (!(s.scalePercentWhenCatched > 0.0f)) return Fail(error, f + ": scalePercentWhenCatched: must be above 0");
    const MatchEffectSettings& e = s.matchEffect;
    // Names are paired with values so that one loop can check them and still name the field. Zero
    // is allowed and means the step takes no time.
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
    for (const auto& [name, value] : durations)
        if (value < 0.0f) return Fail(error, fmt::format("{}: {}: a duration cannot be negative (got {})", f, name, value));
    const std::pair<const char*, const platform::Vec2*> walls[] = {
        {"boxLeftWallOffsetFor18x39And3x4", &s.boxLeftWallOffsetFor18x39And3x4},
        {"boxRigthWallOffsetFor18x39And3x4", &s.boxRigthWallOffsetFor18x39And3x4},
    };
    // Each component of a wall is compared with the same component of the item limit, and equal is
    // not enough. With a limit of (2, 3), a wall at (2.5, 3) passes for the first and fails for
    // the second.
    for (const auto& [name, wall] : walls)
        for (int k = 0; k < 2; ++k)
            if (!((*wall)[k] > s.itemPosXOffsetFor18x39And3x4[k]))
                return Fail(error, fmt::format("{}: {}: the wall must stand beyond itemPosXOffsetFor18x39And3x4 ({} is not "
                                               "beyond {}), or a held item is dragged into it",
                                               f, name, (*wall)[k], s.itemPosXOffsetFor18x39And3x4[k]));
    // Checking the smaller component covers both.
    if (!(Min2(s.itemPosXOffsetFor18x39And3x4) >= 0.0f))
        return Fail(error, f + ": itemPosXOffsetFor18x39And3x4: must not be negative");
    // Strictly below, so the range has some depth; CheckTutorialLevel later requires its points to
    // lie within it.
    if (!(s.itemPosZOffsetRange.x < s.itemPosZOffsetRange.y))
        return Fail(error, f + ": itemPosZOffsetRange: x (nearest) must be below y (farthest)");
    return true;
}

// Takes the whole Content because it compares the levels with the item settings and with the
// templates, so LoadCatalogue must have run.
bool CheckLevels(const Content& c, std::string& error) {
    const LevelsSettings& s = c.levels;
    const std::string& f = kLevelsFile;
    if (s.levels.empty()) return Fail(error, f + ": levels: needs at least one level entry");
    if (!(s.spawnZoneHeight > 0.0f))
        return Fail(error, f + ": spawnZoneHeight: must be above the floor (0); items would spawn under it");
    if (!(s.spawnZoneWidth >= 0.0f) || !(s.spawnZoneLength >= 0.0f))
        return Fail(error, f + ": spawnZoneWidth / spawnZoneLength: must not be negative");
    // The tightest of the four wall distances, so the spawn zone fits at either side and for
    // either component.
    const float narrowestWall =
        std::min(Min2(c.items.boxLeftWallOffsetFor18x39And3x4), Min2(c.items.boxRigthWallOffsetFor18x39And3x4));
    // The zone is centred, so half its width counts: with the nearest wall at 2.5, a width of 4.8
    // reaches 2.4 and passes, while 5 reaches the wall and is refused.
    if (!(s.spawnZoneWidth * 0.5f < narrowestWall))
        return Fail(error, fmt::format("{}: spawnZoneWidth: {} reaches past the box walls at ±{} ({}); items would "
                                       "spawn outside the box", f, s.spawnZoneWidth, narrowestWall, kItemsFile));
    if (!(s.itemWrapperTemplate.mass > 0.0f)) return Fail(error, f + ": itemWrapperTemplate.mass: must be above 0");
    for (std::size_t i = 0; i < s.levels.size(); ++i) {
        const LevelSettings& level = s.levels[i];
        const std::string at = f + ": levels[" + std::to_string(i) + "]";
        if (level.itemTags.empty()) return Fail(error, at + ".itemTags: lists no tag, so no model can appear");
        for (std::size_t t = 0; t < level.itemTags.size(); ++t) {
            const EnumItemTag tag = level.itemTags[t];
            // A model marked dontUse does not count, so a tag carried by such models alone is
            // refused.
            const bool someoneHasIt = std::any_of(c.modelTemplates.begin(), c.modelTemplates.end(),
                                                  [tag](const auto& m) { return !m->dontUse && m->tag == tag; });
            if (!someoneHasIt)
                return Fail(error, fmt::format("{}.itemTags[{}]: no usable model has the tag {}", at, t, ToString(tag)));
        }
        if (level.copiesCountList.empty()) return Fail(error, at + ".copiesCountList: lists no group, so the level has no item");
        // Adds up what the level spawns over its groups: 4 copies with a count of 3 add 12.
        int items = 0;
        for (std::size_t g = 0; g < level.copiesCountList.size(); ++g) {
            const CopiesCount& cc = level.copiesCountList[g];
            const std::string field = fmt::format("{}.copiesCountList[{}]", at, g);
            // Tested before the lower limit, so 1 is reported as odd, while 0 and -2 pass here and
            // are caught by the next check.
            if (cc.copies % 2 != 0)
                return Fail(error, fmt::format("{}.copies: {} is odd; items match in twos, so such a group can never be "
                                               "cleared and the level never won", field, cc.copies));
            if (cc.copies < 2) return Fail(error, fmt::format("{}.copies: {} is below 2 (one pair)", field, cc.copies));
            // A count of 0 is allowed and just switches the group off.
            if (cc.count < 0) return Fail(error, fmt::format("{}.count: {} is negative", field, cc.count));
            items += cc.copies * cc.count;
        }
        // Copies are at least 2 and counts are not negative by now, so a sum of 0 means that each
        // group is switched off.
        if (items == 0) return Fail(error, at + ".copiesCountList: spawns no item; the level could never be completed");
    }
    return true;
}

// A cost may be 0, which makes the extra time free, but what an ad or a purchase gives must be at
// least 1. CheckLives and CheckHints follow the same rule.
bool CheckTimer(const TimerSettings& s, std::string& error) {
    const std::string f = "content/settings/TimerSettings.json";
    if (s.delayBeforeStartTimer < 0.0f) return Fail(error, f + ": delayBeforeStartTimer: cannot be negative");
    if (!(s.secondsPerItemPair > 0.0f))
        return Fail(error, f + ": secondsPerItemPair: must be above 0; every level would fail as it starts");
    if (s.additionalTimeCost < 0) return Fail(error, f + ": additionalTimeCost: cannot be negative");
    if (s.additionalTimeAmountFromAd < 1) return Fail(error, f + ": additionalTimeAmountFromAd: must give at least 1 second");
    if (s.additionalTimeAmountFromPurchase < 1)
        return Fail(error, f + ": additionalTimeAmountFromPurchase: must give at least 1 second");
    return true;
}

bool CheckLives(const LivesSettings& s, std::string& error) {
    const std::string f = "content/settings/LivesSettings.json";
    if (s.maxLives < 1) return Fail(error, fmt::format("{}: maxLives: {} is below 1; no level could ever start", f, s.maxLives));
    // Refused at 0 as well as below: the wait for a life has to be at least one whole second.
    if (s.secondsForNextLife < 1)
        return Fail(error, fmt::format("{}: secondsForNextLife: {} is below 1; lives would never refill", f, s.secondsForNextLife));
    if (s.livesCost < 0) return Fail(error, f + ": livesCost: cannot be negative");
    if (s.livesFroAd < 1) return Fail(error, f + ": livesFroAd: must give at least 1 life");
    if (s.livesForPurchase < 1) return Fail(error, f + ": livesForPurchase: must give at least 1 life");
    return true;
}

bool CheckStars(const StarsSettings& s, std::string& error) {
    const std::string f = "content/settings/StarsSettings.json";
    const StarsMultiplierSettings& m = s.starsMultiplier;
    // With a maximum of 2 the divisor is 1; with 1 it would be 0.
    if (m.maxMultiplier < 2)
        return Fail(error, fmt::format("{}: starsMultiplier.maxMultiplier: {} is below 2; the drain's curve position divides by "
                                       "maxMultiplier - 1", f, m.maxMultiplier));
    if (m.firstLevelWithStarsMultiplier < 1)
        return Fail(error, f + ": starsMultiplier.firstLevelWithStarsMultiplier: level numbers start at 1");
    if (m.decreaseStoppedTime < 0.0f) return Fail(error, f + ": starsMultiplier.decreaseStoppedTime: cannot be negative");
    // Tests both ends of the range, and either may be 0.
    if (!(m.decreaseSpeedRange.x >= 0.0f && m.decreaseSpeedRange.y >= 0.0f))
        return Fail(error, f + ": starsMultiplier.decreaseSpeedRange: a negative speed would refill the multiplier by itself");
    // A curve without keys has no value to read, so this and moveEase below need at least one.
    if (m.decreaseSpeedEase.IsEmpty()) return Fail(error, f + ": starsMultiplier.decreaseSpeedEase: needs at least one key");
    const AddStarsEffectSettings& e = s.addStarsEffect;
    const std::pair<const char*, float> durations[] = {
        {"addStarsEffect.moveTime", e.moveTime},
        {"addStarsEffect.delayBetweenStars", e.delayBetweenStars},
        {"addStarsEffect.iconBounceScaleTime", e.iconBounceScaleTime},
    };
    for (const auto& [name, value] : durations)
        if (value < 0.0f) return Fail(error, fmt::format("{}: {}: a duration cannot be negative (got {})", f, name, value));
    if (!(e.startScale > 0.0f)) return Fail(error, f + ": addStarsEffect.startScale: must be above 0");
    if (!(e.iconMaxScale > 0.0f)) return Fail(error, f + ": addStarsEffect.iconMaxScale: must be above 0");
    if (e.moveEase.IsEmpty()) return Fail(error, f + ": addStarsEffect.moveEase: needs at least one key");
    if (!(e.starTemplate.size.x > 0.0f && e.starTemplate.size.y > 0.0f))
        return Fail(error, f + ": addStarsEffect.template.size: both sides must be above 0");
    return true;
}

bool CheckPlayerLevel(const PlayerLevelSettings& s, std::string& error) {
    const std::string f = "content/settings/PlayerLevelSettings.json";
    // Zero is refused along with negative values because the speed is a divisor; the delay below
    // is only waited for, so it may be 0.
    if (!(s.experienceFillSpeed > 0.0f))
        return Fail(error, fmt::format("{}: experienceFillSpeed: must be above 0 (got {}); it divides the bar's durations", f,
                                       s.experienceFillSpeed));
    if (s.addExperienceDelay < 0.0f) return Fail(error, f + ": addExperienceDelay: cannot be negative");
    return true;
}

bool CheckCoins(const CoinsSettings& s, std::string& error) {
    // Zero is a valid start: the player then begins without coins.
    if (s.coinsAtStart < 0)
        return Fail(error, fmt::format("content/settings/CoinsSettings.json: coinsAtStart: {} is negative; the balance "
                                       "never goes below 0", s.coinsAtStart));
    return true;
}

bool CheckHints(const HintsSettings& s, std::string& error) {
    const std::string f = "content/settings/HintsSettings.json";
    // A start amount of 0 is fine, and so is a price of 0 below; the amounts handed out must be at
    // least 1.
    if (s.hintsAmountAtGameStart < 0) return Fail(error, f + ": hintsAmountAtGameStart: cannot be negative");
    if (!(s.hintsDisabledTimeAfterUse >= 0.0f))
        return Fail(error, fmt::format("{}: hintsDisabledTimeAfterUse: a duration cannot be negative (got {})", f,
                                       s.hintsDisabledTimeAfterUse));
    if (s.hintsCostInCoins < 0) return Fail(error, f + ": hintsCostInCoins: cannot be negative");
    if (s.additionalHintsForAds < 1) return Fail(error, f + ": additionalHintsForAds: must give at least 1 hint");
    if (s.additionalHintsForPurchase < 1) return Fail(error, f + ": additionalHintsForPurchase: must give at least 1 hint");
    if (s.firstLevelWithHints < 1)
        return Fail(error, fmt::format("{}: firstLevelWithHints: {} is below 1 (levels are numbered from 1)", f,
                                       s.firstLevelWithHints));
    return true;
}

bool CheckLobby(const LobbySettings& s, std::string& error) {
    // Unlike most durations this one may not be 0: an endless loop of zero length would never let
    // time pass between its rounds.
    if (!(s.playBtnPunchDuration > 0.0f))
        return Fail(error, "content/settings/LobbySettings.json: playBtnPunchDuration: must be above 0 (the pulse loops "
                           "without end)");
    return true;
}

bool CheckTutorialSettings(const TutorialSettings& s, std::string& error) {
    const std::string f = "content/settings/TutorialSettings.json";
    // Two fields must be strictly positive, one as a divisor and one as the pause of a repeating
    // hint. The fades and delays in the table below may be 0.
    if (!(s.handMoveSpeed > 0.0f)) return Fail(error, f + ": handMoveSpeed: must be above 0 (the slide's time is divided by it)");
    if (!(s.delayBetweenTutorials > 0.0f))
        return Fail(error, f + ": delayBetweenTutorials: must be above 0 (the hint repeats after it)");
    const std::pair<const char*, float> durations[] = {
        {"handFadeTime", s.handFadeTime},         {"pointerFadeInDelay", s.pointerFadeInDelay},
        {"pointerFadeTime", s.pointerFadeTime},   {"handMoveDelay", s.handMoveDelay},
        {"pointerFadeOutDelay", s.pointerFadeOutDelay}, {"handFadeOutDelay", s.handFadeOutDelay},
    };
    for (const auto& [name, value] : durations)
        if (value < 0.0f) return Fail(error, fmt::format("{}: {}: a duration cannot be negative (got {})", f, name, value));
    return true;
}

// Run after the catalogue is loaded, since it looks the model names up, and after CheckItems,
// whose ranges bound the points.
bool CheckTutorialLevel(const Content& c, std::string& error) {
    const TutorialLevelContent& t = c.tutorialLevel;
    const std::string& f = kTutorialLevelFile;
    if (t.points.size() < 2) return Fail(error, f + ": points: the tutorial needs at least one pair of items");
    // The two lists are parallel: groupIds[i] gives the model group of the item at points[i].
    if (t.groupIds.size() != t.points.size())
        return Fail(error, fmt::format("{}: groupIds: {} ids for {} points; one per point", f, t.groupIds.size(), t.points.size()));
    std::set<std::string> seen;
    for (std::size_t m = 0; m < t.models.size(); ++m) {
        const std::string& name = t.models[m];
        // Also refuses a recipe that exists as a name here but has no entry in the catalogue.
        if (!c.FindModel(name))
            return Fail(error, fmt::format("{}: models[{}]: unknown model '{}' (not in {} models)", f, m, name, kLevelsFile));
        if (!seen.insert(name).second)
            return Fail(error, fmt::format("{}: models[{}]: '{}' is listed twice; two groups would look alike", f, m, name));
    }
    // Counts the items of each group, with the model's index as the group id.
    std::vector<int> perGroup(t.models.size(), 0);
    for (std::size_t i = 0; i < t.groupIds.size(); ++i) {
        const int id = t.groupIds[i];
        // Must come before the count below, which uses the id as an index. The sign is tested
        // first because a negative id would turn into a huge number in the cast. With no models
        // listed, the first id already fails.
        if (id < 0 || static_cast<std::size_t>(id) >= t.models.size())
            return Fail(error, fmt::format("{}: groupIds[{}]: {} does not index models (0..{})", f, i, id,
                                           static_cast<int>(t.models.size()) - 1));
        ++perGroup[static_cast<std::size_t>(id)];
    }
    // For ids 0, 0, 1, 1, 1 the counts are 2 and 3, so group 1 is refused. A model with no items
    // counts 0, which is even and passes.
    for (std::size_t g = 0; g < perGroup.size(); ++g)
        if (perGroup[g] % 2 != 0)
            return Fail(error, fmt::format("{}: groupIds: group {} has {} items; items match in twos, so the tutorial "
                                           "could never be won", f, g, perGroup[g]));
    // The smaller limit, so that a point is inside the box for both components of the offset.
    const float maxX = Min2(c.items.itemPosXOffsetFor18x39And3x4);
    for (std::size_t i = 0; i < t.points.size(); ++i) {
        const platform::Vec3& p = t.points[i];
        // Points exactly on the x and z limits are accepted; y must be truly above the floor at 0.
        if (std::fabs(p.x) > maxX || p.z < c.items.itemPosZOffsetRange.x || p.z > c.items.itemPosZOffsetRange.y || !(p.y > 0.0f))
            return Fail(error, fmt::format("{}: points[{}]: ({}, {}, {}) lies outside the box (|x| <= {}, z in {}..{}, y above "
                                           "the floor)",
                                           f, i, p.x, p.y, p.z, maxX, c.items.itemPosZOffsetRange.x, c.items.itemPosZOffsetRange.y));
    }
    return true;
}

bool CheckCollisionMatrix(const Content& c, std::string& error) {
    const platform::CollisionMatrix& m = c.collisionMatrix;
    // The layer numbers come from the item settings, so changing one there can make an unchanged
    // matrix file fail here.
    const int items = c.items.defaultItemLayerId;
    const int held = c.items.holeLayerId;
    const auto need = [&](int a, int b, const char* what) {
        if (m.Collides(a, b)) return true;
        return Fail(error, fmt::format("{}: ignore: layers {} and {} must collide ({})", kMatrixFile, a, b, what));
    };
    // The chain stops at the first missing pair, so the message names one pair at a time.
    return need(items, kFloorLayer, "items rest on the floor") && need(items, items, "items pile up") &&
           need(held, items, "a held item pushes the others") && need(held, kFloorLayer, "a released item lands on the floor");
}

bool CheckChests(const ChestsSettings& s, std::string& error) {
    const std::string f = "content/settings/ChestsSettings.json";
    // Both kinds need an entry; which position they have in the list does not matter.
    for (EnumChest kind : {EnumChest::Stars, EnumChest::Levels})
        if (!FindChestSettings(s, kind))
            return Fail(error, fmt::format("{}: chestSettingsList: has no entry for the {} chest", f,
                                           kind == EnumChest::Stars ? "Stars" : "Levels"));
    for (std::size_t i = 0; i < s.chestSettingsList.size(); ++i) {
        const ChestSettings& c = s.chestSettingsList[i];
        const std::string at = fmt::format("{}: chestSettingsList[{}]", f, i);
        // Entries are checked one by one, including any beyond the two required above.
        if (c.chest == EnumChest::None) return Fail(error, at + ".chest: None is no chest");
        if (c.maxProgress < 1)
            return Fail(error, fmt::format("{}.maxProgress: {} is below 1; the chest would be full from the start", at, c.maxProgress));
        // Tested before the empty reward, so coins 5 with hints -1 is refused although the sum is
        // positive.
        if (c.coinsReward < 0 || c.hintsReward < 0 || c.livesReward < 0)
            return Fail(error, at + ": a reward cannot be negative (opening would take it away)");
        if (c.coinsReward == 0 && c.hintsReward == 0 && c.livesReward == 0)
            return Fail(error, at + ": pays nothing; a chest must reward coins, hints or lives");
    }
    // Only equality is refused: the full position may lie on either side of the empty one.
    if (!(s.progressImageAnchoredPosXRange.x != s.progressImageAnchoredPosXRange.y))
        return Fail(error, f + ": progressImageAnchoredPosXRange: empty and full are the same place; the bar would never move");
    if (!(s.delayBeforeCollectVisualStars >= 0.0f)) return Fail(error, f + ": delayBeforeCollectVisualStars: cannot be negative");
    return true;
}

bool CheckCollectStuffEffect(const CollectStuffEffectSettings& s, std::string& error) {
    const std::string f = "content/settings/CollectStuffEffectSettings.json";
    const std::pair<const char*, float> durations[] = {
        {"moveTime", s.moveTime},         {"delayBetweenSpawn", s.delayBetweenSpawn},
        {"iconBounceScaleTime", s.iconBounceScaleTime}, {"textShowTime", s.textShowTime},
        {"textMoveTime", s.textMoveTime}, {"textHideDelay", s.textHideDelay},
        {"textFadeTime", s.textFadeTime},
    };
    // Zero passes: that step then simply takes no time.
    for (const auto& [name, value] : durations)
        if (!(value >= 0.0f)) return Fail(error, fmt::format("{}: {}: a duration cannot be negative (got {})", f, name, value));
    if (s.moveEase.IsEmpty()) return Fail(error, f + ": moveEase: the curve has no key");
    if (!(s.iconMaxScale > 0.0f)) return Fail(error, f + ": iconMaxScale: must be above 0");
    const std::pair<EnumStuff, const char*> kinds[] = {{EnumStuff::CoinsAtLobby, "CoinsAtLobby"}, {EnumStuff::Lives, "Lives"},
                                                       {EnumStuff::Stars, "Stars"}, {EnumStuff::Hints, "Hints"},
                                                       {EnumStuff::Levels, "Levels"}};
    // Requires an entry for each kind named above; the loop that follows checks the values of
    // whatever entries the list holds.
    for (const auto& [kind, name] : kinds)
        if (!FindStuffSettings(s, kind))
            return Fail(error, fmt::format("{}: stuffs: has no entry for {}; its flights would have no icon", f, name));
    for (std::size_t i = 0; i < s.stuffs.size(); ++i) {
        const StuffSettings& st = s.stuffs[i];
        const std::string at = fmt::format("{}: stuffs[{}]", f, i);
        // Fractions are allowed, as long as the value is above 0.
        if (!(st.objectsPerStuff > 0.0f))
            return Fail(error, at + ".objectsPerStuff: must be above 0; nothing would fly and the counter would never catch up");
        if (!(st.startScale > 0.0f)) return Fail(error, at + ".startScale: must be above 0");
        if (!(st.iconTemplate.size.x > 0.0f && st.iconTemplate.size.y > 0.0f))
            return Fail(error, at + ".template.size: both sides must be above 0");
    }
    return true;
}

bool CheckRewardView(const RewardViewSettings& s, std::string& error) {
    const std::string f = "content/settings/RewardViewSettings.json";
    if (!(s.chestFadeTime >= 0.0f)) return Fail(error, f + ": chestFadeTime: cannot be negative");
    // As the fade is already known not to be negative, this also keeps closedShakeScaleTime from
    // being negative. Equal times pass: both then end together.
    if (!(s.chestFadeTime <= s.closedShakeScaleTime))
        return Fail(error, fmt::format("{}: chestFadeTime: {} is longer than closedShakeScaleTime {}; the cross-fade must end "
                                       "with the shake", f, s.chestFadeTime, s.closedShakeScaleTime));
    if (s.closedShakeScaleVibrato < 1) return Fail(error, f + ": closedShakeScaleVibrato: must be at least 1");
    if (!(s.closedShakeScaleStrength >= 0.0f)) return Fail(error, f + ": closedShakeScaleStrength: cannot be negative");
    return true;
}

}  // namespace

// Returns null for an unknown name. The template stays owned by this Content, so the pointer must
// not outlive it or be deleted.
ItemModelRefs* Content::FindModel(std::string_view name) const {
    const int id = ModelId(name);
    return id < 0 ? nullptr : modelTemplates[static_cast<std::size_t>(id)].get();
}

int Content::ModelId(std::string_view name) const {
    // A linear search in catalogue order, bounded by both lists so that the returned id can index
    // either. With recipes a, b, c the name "b" gives 1 and an unknown name -1.
    for (std::size_t i = 0; i < recipes.size() && i < modelTemplates.size(); ++i)
        if (recipes[i].name == name) return static_cast<int>(i);
    return -1;
}

// The path is a macro that the build has to define, so it is fixed when the program is compiled.
std::filesystem::path DefaultContentDirectory() { return PAIRDROP_CONTENT_DIR; }

bool LoadContent(const std::filesystem::path& directory, Content& out, std::string& error) {
    // Filled step by step and moved to out at the end; each early return drops it with whatever it
    // holds.
    Content loaded;
    loaded.directory = directory;
    if (!LoadAsset(directory, "DevSettings", loaded.dev, error)) return false;
    // Equal versions are fine: with both at 4 a new save is accepted, while 5 over 4 is refused.
    if (loaded.dev.lastValidDataVersion > loaded.dev.dataVersion) {
        // Every save this build writes would be rejected on the next start.
        error = "content/settings/DevSettings.json: lastValidDataVersion is above dataVersion";
        return false;
    }
    if (!LoadAsset(directory, "ItemsSettings", loaded.items, error)) return false;
    // Read once and used twice, for the level settings and then for the catalogue. The settings
    // have to come first, because LoadCatalogue then fills levels.models with pointers to the
    // templates.
    nlohmann::json levelsJson;
    if (!ReadContentJson(directory / "settings" / "LevelsSettings.json", kLevelsFile, levelsJson, error)) return false;
    if (!ReadContentRecord(levelsJson, kLevelsFile, loaded.levels, error)) return false;
    if (!LoadCatalogue(directory, levelsJson, loaded, error)) return false;
    if (!LoadAsset(directory, "TimerSettings", loaded.timer, error)) return false;
    if (!LoadAsset(directory, "LobbySettings", loaded.lobby, error)) return false;
    if (!LoadAsset(directory, "LivesSettings", loaded.lives, error)) return false;
    if (!LoadAsset(directory, "CoinsSettings", loaded.coins, error)) return false;
    if (!LoadAsset(directory, "HintsSettings", loaded.hints, error)) return false;
    if (!LoadAsset(directory, "TutorialSettings", loaded.tutorial, error)) return false;
    if (!LoadAsset(directory, "StarsSettings", loaded.stars, error)) return false;
    if (!LoadAsset(directory, "PlayerLevelSettings", loaded.playerLevel, error)) return false;
    if (!LoadAsset(directory, "TutorialLevel", loaded.tutorialLevel, error)) return false;
    if (!LoadAsset(directory, "ChestsSettings", loaded.chests, error)) return false;
    if (!LoadAsset(directory, "CollectStuffEffectSettings", loaded.collectStuffEffect, error)) return false;
    if (!LoadAsset(directory, "RewardViewSettings", loaded.rewardView, error)) return false;
    // Loads the settings and the clips' recipes; the samples are made later by RenderAudioClips.
    if (!LoadAudioContent(directory, loaded.audio, error)) return false;
    {
        nlohmann::json matrixJson;
        if (!ReadContentJson(directory / "physics" / "CollisionMatrix.json", kMatrixFile, matrixJson, error)) return false;
        // The matrix reader accepts only "ignore"; the authored reasons live beside it in "_comment".
        if (matrixJson.is_object()) matrixJson.erase("_comment");
        // The matrix reader takes text and knows no file name, so its message is caught apart and
        // given the file's label.
        std::string matrixError;
        if (!platform::CollisionMatrix::FromJsonText(matrixJson.dump(), loaded.collisionMatrix, matrixError))
            return Fail(error, kMatrixFile + ": " + matrixError);
    }
    // Run once the files are loaded, because several checks look across them. The chain goes from
    // left to right and stops at the first failure, so CheckItems has passed before the checks
    // that rely on its values.
    if (!CheckItems(loaded.items, error) || !CheckLevels(loaded, error) || !CheckTimer(loaded.timer, error) ||
        !CheckLives(loaded.lives, error) || !CheckCoins(loaded.coins, error) || !CheckHints(loaded.hints, error) ||
        !CheckLobby(loaded.lobby, error) || !CheckTutorialSettings(loaded.tutorial, error) ||
        !CheckTutorialLevel(loaded, error) || !CheckCollisionMatrix(loaded, error) || !CheckStars(loaded.stars, error) ||
        !CheckPlayerLevel(loaded.playerLevel, error))
        return false;
    if (!CheckChests(loaded.chests, error) || !CheckCollectStuffEffect(loaded.collectStuffEffect, error) ||
        !CheckRewardView(loaded.rewardView, error))
        return false;
    // Pointers inside the content, such as those from levels.models to the templates, stay valid
    // because their targets are heap objects that do not move with it.
    out = std::move(loaded);
    return true;
}

}  // namespace GAME
