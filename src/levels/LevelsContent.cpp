/*
 * Turns the levels' JSON files into checked settings and a catalogue of item models.
 * LoadLevelsSettings reads the level entries, then the recipes they draw on, and only then tests
 * the two against each other. LoadTutorialLevel tests its names against a finished catalogue, so
 * it has to run after LoadLevelsSettings has succeeded. A check stops at the first problem it
 * meets, so one run reports one error.
 */
#include "levels/LevelsContent.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include <fmt/format.h>
#include "platform/json/NlohmannJson.h"

#include "core/ContentReader.h"
#include "levels/ItemRecipeJson.h"

namespace GAME {

namespace {

// Held as std::string so that messages can be joined with +, which two plain character pointers do
// not allow.
const std::string kLevelsFile = kLevelsSettingsFile;
const std::string kTutorialLevelFile = kTutorialLevelContentFile;

// Receives just the list of recipe names. The same parsed JSON is also read into LevelsSettings,
// whose own `models` holds pointers and is filled by LoadCatalogue.
struct ModelList {
    std::vector<std::string> models;
};
template <class V>
void VisitFields(ModelList& s, V& v) {
    v("models", s.models);
}

// A recipe name is a file stem: letters, digits, '_' and '-' only (no paths).
bool IsPlainName(const std::string& name) {
    // all_of is true for an empty range, so the empty name has to be refused separately.
    if (name.empty()) return false;
    // Spelled-out ranges do not depend on the locale, as isalnum would.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// --- loading the catalogue

bool LoadCatalogue(const std::filesystem::path& directory, const nlohmann::json& levelsJson,
                   LevelsSettings& levels, ItemCatalogue& c, std::string& error) {
    ModelList list;
    if (!ReadContentRecord(levelsJson, kLevelsFile, list, error)) return false;
    if (list.models.empty())
        return ContentFail(error, kLevelsFile + ": models: the catalogue lists no model");
    // Used twice: to refuse a repeated name in this loop, and afterwards to find recipe files that
    // no entry names.
    std::set<std::string> seen;
    c.recipes.reserve(list.models.size());
    for (std::size_t i = 0; i < list.models.size(); ++i) {
        const std::string& name = list.models[i];
        const std::string field = kLevelsFile + ": models[" + std::to_string(i) + "]: ";
        // Tested before the name becomes part of a path, so an entry such as "../x" is refused
        // without touching the disk.
        if (!IsPlainName(name))
            return ContentFail(error,
                               field + "'" + name + "' is not a recipe name (letters, digits, _ and - only)");
        if (!seen.insert(name).second) return ContentFail(error, field + "'" + name + "' is listed twice");
        const std::filesystem::path file = directory / "models" / (name + ".json");
        // A separate test lets the message point at the catalogue entry, which is where a misspelt
        // name has to be corrected.
        if (!std::filesystem::is_regular_file(file))
            return ContentFail(error,
                               field + "unknown model '" + name + "' (no content/models/" + name + ".json)");
        ItemRecipe recipe;
        if (!LoadItemRecipeFile(file, "content/models/" + name + ".json", recipe, error)) return false;
        c.recipes.push_back(std::move(recipe));
    }
    // A recipe file left out of the catalogue is an authoring slip: it would never be played.
    std::vector<std::string> unlisted;
    // With an error code passed in, a directory that cannot be opened gives an empty walk instead
    // of an exception from the constructor.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory / "models", ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string stem = entry.path().stem().string();
        if (!seen.count(stem)) unlisted.push_back(stem);
    }
    if (!unlisted.empty()) {
        // Directory order is unspecified. Sorting makes the reported file the same on every run:
        // with Pear and Apple both unlisted, Apple is named.
        std::sort(unlisted.begin(), unlisted.end());
        return ContentFail(error, "content/models/" + unlisted.front() + ".json: recipe '" +
                                      unlisted.front() + "' is not listed in " + kLevelsFile + " models");
    }
    c.modelTemplates.reserve(c.recipes.size());
    levels.models.clear();
    // A second pass, because each template keeps the address of its recipe. Taken while `recipes`
    // was still being filled, such an address would depend on the vector never reallocating.
    for (const ItemRecipe& recipe : c.recipes) {
        auto t = std::make_unique<ItemModelRefs>();
        t->tag = recipe.tag;
        t->dontUse = recipe.dontUse;
        t->sizeInPercent = recipe.sizeInPercent;
        t->recipe = &recipe;
        // The raw pointer is taken before the move below, which leaves `t` null. The object itself
        // stays where it is on the heap, so the pointer remains good.
        levels.models.push_back(t.get());
        c.modelTemplates.push_back(std::move(t));
    }
    return true;
}

// --- checks: values that would crash, stall or make a level unwinnable

bool CheckLevels(const LevelsSettings& s, const ItemCatalogue& c, std::string& error) {
    const std::string& f = kLevelsFile;
    if (s.levels.empty()) return ContentFail(error, f + ": levels: needs at least one level entry");
    // Written as a negated comparison so that NaN is refused too; `<= 0` would let it through. The
    // other negated tests in these checks work the same way.
    if (!(s.spawnZoneHeight > 0.0f))
        return ContentFail(error,
                           f + ": spawnZoneHeight: must be above the floor (0); items would spawn under it");
    // Zero is accepted for width and length, unlike for the height.
    if (!(s.spawnZoneWidth >= 0.0f) || !(s.spawnZoneLength >= 0.0f))
        return ContentFail(error, f + ": spawnZoneWidth / spawnZoneLength: must not be negative");
    if (!(s.itemWrapperTemplate.mass > 0.0f))
        return ContentFail(error, f + ": itemWrapperTemplate.mass: must be above 0");
    for (std::size_t i = 0; i < s.levels.size(); ++i) {
        const LevelSettings& level = s.levels[i];
        const std::string at = f + ": levels[" + std::to_string(i) + "]";
        if (level.itemTags.empty())
            return ContentFail(error, at + ".itemTags: lists no tag, so no model can appear");
        for (std::size_t t = 0; t < level.itemTags.size(); ++t) {
            const EnumItemTag tag = level.itemTags[t];
            // Models marked dontUse do not count. If the only Food model has dontUse set, a level
            // that lists Food is refused, even when its other tags have models.
            const bool someoneHasIt =
                std::any_of(c.modelTemplates.begin(), c.modelTemplates.end(),
                            [tag](const auto& m) { return !m->dontUse && m->tag == tag; });
            if (!someoneHasIt)
                return ContentFail(error, fmt::format("{}.itemTags[{}]: no usable model has the tag {}", at,
                                                      t, ToString(tag)));
        }
        if (level.copiesCountList.empty())
            return ContentFail(error, at + ".copiesCountList: lists no group, so the level has no item");
        int items = 0;
        for (std::size_t g = 0; g < level.copiesCountList.size(); ++g) {
            const CopiesCount& cc = level.copiesCountList[g];
            const std::string field = fmt::format("{}.copiesCountList[{}]", at, g);
            // Compared with 0 rather than 1 because -3 % 2 is -1 in C++. Parity comes first, so 1
            // is reported as odd, while 0 and -2 reach the next test.
            if (cc.copies % 2 != 0)
                return ContentFail(
                    error,
                    fmt::format("{}.copies: {} is odd; items match in twos, so such a group can never be "
                                "cleared and the level never won",
                                field, cc.copies));
            if (cc.copies < 2)
                return ContentFail(error,
                                   fmt::format("{}.copies: {} is below 2 (one pair)", field, cc.copies));
            // A count of 0 is allowed for a single group; the total below catches a level where
            // every group is like that.
            if (cc.count < 0)
                return ContentFail(error, fmt::format("{}.count: {} is negative", field, cc.count));
            // Three groups of four copies add 4 * 3 = 12 items.
            items += cc.copies * cc.count;
        }
        if (items == 0)
            return ContentFail(error,
                               at + ".copiesCountList: spawns no item; the level could never be completed");
    }
    return true;
}

// The delay and the cost may be 0, while the time per pair and both time amounts may not.
bool CheckTimer(const TimerSettings& s, std::string& error) {
    const std::string f = "content/settings/TimerSettings.json";
    if (s.delayBeforeStartTimer < 0.0f)
        return ContentFail(error, f + ": delayBeforeStartTimer: cannot be negative");
    if (!(s.secondsPerItemPair > 0.0f))
        return ContentFail(error,
                           f + ": secondsPerItemPair: must be above 0; every level would fail as it starts");
    if (s.additionalTimeCost < 0) return ContentFail(error, f + ": additionalTimeCost: cannot be negative");
    if (s.additionalTimeAmountFromAd < 1)
        return ContentFail(error, f + ": additionalTimeAmountFromAd: must give at least 1 second");
    if (s.additionalTimeAmountFromPurchase < 1)
        return ContentFail(error, f + ": additionalTimeAmountFromPurchase: must give at least 1 second");
    return true;
}

// Tests a single field; anything else in LobbySettings passes through here untested.
bool CheckLobby(const LobbySettings& s, std::string& error) {
    if (!(s.playBtnPunchDuration > 0.0f))
        return ContentFail(
            error,
            "content/settings/LobbySettings.json: playBtnPunchDuration: must be above 0 (the pulse loops "
            "without end)");
    return true;
}

bool CheckTutorialSettings(const TutorialSettings& s, std::string& error) {
    const std::string f = "content/settings/TutorialSettings.json";
    if (!(s.handMoveSpeed > 0.0f))
        return ContentFail(error, f + ": handMoveSpeed: must be above 0 (the slide's time is divided by it)");
    if (!(s.delayBetweenTutorials > 0.0f))
        return ContentFail(error, f + ": delayBetweenTutorials: must be above 0 (the hint repeats after it)");
    // Each value is paired with its name, since CheckDurations gets only this table and could not
    // otherwise say which field is wrong. A duration added to the settings needs an entry here to
    // be checked.
    const std::pair<const char*, float> durations[] = {
        {"handFadeTime", s.handFadeTime},
        {"pointerFadeInDelay", s.pointerFadeInDelay},
        {"pointerFadeTime", s.pointerFadeTime},
        {"handMoveDelay", s.handMoveDelay},
        {"pointerFadeOutDelay", s.pointerFadeOutDelay},
        {"handFadeOutDelay", s.handFadeOutDelay},
    };
    if (!CheckDurations(f, durations, error)) return false;
    return true;
}

bool CheckTutorialLevel(const TutorialLevelContent& t, const ItemCatalogue& c, std::string& error) {
    const std::string& f = kTutorialLevelFile;
    if (t.points.size() < 2)
        return ContentFail(error, f + ": points: the tutorial needs at least one pair of items");
    // The two lists are parallel: groupIds[i] belongs to points[i], and its value is an index into
    // `models`.
    if (t.groupIds.size() != t.points.size())
        return ContentFail(error, fmt::format("{}: groupIds: {} ids for {} points; one per point", f,
                                              t.groupIds.size(), t.points.size()));
    std::set<std::string> seen;
    for (std::size_t m = 0; m < t.models.size(); ++m) {
        const std::string& name = t.models[m];
        if (!c.FindModel(name))
            return ContentFail(error, fmt::format("{}: models[{}]: unknown model '{}' (not in {} models)", f,
                                                  m, name, kLevelsFile));
        if (!seen.insert(name).second)
            return ContentFail(
                error,
                fmt::format("{}: models[{}]: '{}' is listed twice; two groups would look alike", f, m, name));
    }
    std::vector<int> perGroup(t.models.size(), 0);
    for (std::size_t i = 0; i < t.groupIds.size(); ++i) {
        const int id = t.groupIds[i];
        // Guards the index into perGroup below. An empty `models` is caught here as well: at least
        // two ids exist by now, and the first has nothing to refer to.
        if (id < 0 || static_cast<std::size_t>(id) >= t.models.size())
            return ContentFail(error, fmt::format("{}: groupIds[{}]: {} does not index models (0..{})", f, i,
                                                  id, static_cast<int>(t.models.size()) - 1));
        ++perGroup[static_cast<std::size_t>(id)];
    }
    // With two models and groupIds 0, 0, 1, 1, 1 the tallies are 2 and 3, so group 1 is refused. A
    // model that no id uses has a tally of 0, which is even and passes.
    for (std::size_t g = 0; g < perGroup.size(); ++g)
        if (perGroup[g] % 2 != 0)
            return ContentFail(
                error,
                fmt::format("{}: groupIds: group {} has {} items; items match in twos, so the tutorial "
                            "could never be won",
                            f, g, perGroup[g]));
    return true;
}

}  // namespace

// The pointer is borrowed, as the catalogue keeps ownership. It is not const although the method
// is, because a unique_ptr does not pass its own constness on to its object.
ItemModelRefs* ItemCatalogue::FindModel(std::string_view name) const {
    const int id = ModelId(name);
    return id < 0 ? nullptr : modelTemplates[static_cast<std::size_t>(id)].get();
}

int ItemCatalogue::ModelId(std::string_view name) const {
    // Bounded by both lists, so a returned id is a valid index into either; FindModel relies on
    // this when it indexes modelTemplates unchecked.
    for (std::size_t i = 0; i < recipes.size() && i < modelTemplates.size(); ++i)
        if (recipes[i].name == name) return static_cast<int>(i);
    return -1;
}

bool LoadLevelsSettings(const std::filesystem::path& contentDirectory, LevelsSettings& levels,
                        ItemCatalogue& catalogue, std::string& error) {
    nlohmann::json json;
    LevelsSettings s;
    ItemCatalogue c;
    // The order matters, and || stops at the first failure. The record is read before
    // LoadCatalogue fills s.models, and CheckLevels comes last because it needs the finished
    // templates.
    if (!ReadContentJson(contentDirectory / "settings" / "LevelsSettings.json", kLevelsFile, json, error) ||
        !ReadContentRecord(json, kLevelsFile, s, error) ||
        !LoadCatalogue(contentDirectory, json, s, c, error) || !CheckLevels(s, c, error))
        return false;
    // Moving keeps the pointers valid: the templates point into the recipes' buffer, `models` at the
    // heap templates.
    levels = std::move(s);
    // Replacing a filled catalogue destroys its old templates, so pointers taken from it earlier
    // must not be used after a reload.
    catalogue = std::move(c);
    return true;
}

bool LoadTimerSettings(const std::filesystem::path& contentDirectory, TimerSettings& out,
                       std::string& error) {
    // This loader and the next two hand the same helper a file's stem and its check; the rules
    // themselves are in the Check functions above.
    return LoadCheckedSettings(contentDirectory, "TimerSettings", out, error, &CheckTimer);
}

bool LoadLobbySettings(const std::filesystem::path& contentDirectory, LobbySettings& out,
                       std::string& error) {
    return LoadCheckedSettings(contentDirectory, "LobbySettings", out, error, &CheckLobby);
}

bool LoadTutorialSettings(const std::filesystem::path& contentDirectory, TutorialSettings& out,
                          std::string& error) {
    return LoadCheckedSettings(contentDirectory, "TutorialSettings", out, error, &CheckTutorialSettings);
}

bool LoadTutorialLevel(const std::filesystem::path& contentDirectory, const ItemCatalogue& catalogue,
                       TutorialLevelContent& out, std::string& error) {
    TutorialLevelContent t;
    // Expects the catalogue that LoadLevelsSettings filled. Against an empty one, the first model
    // name would be reported as unknown.
    if (!ReadSettingsAsset(contentDirectory, "TutorialLevel", t, error) ||
        !CheckTutorialLevel(t, catalogue, error))
        return false;
    out = std::move(t);
    return true;
}

}  // namespace GAME
