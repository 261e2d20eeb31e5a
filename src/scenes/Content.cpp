/*
 * Builds the whole Content from the content directory. LoadContent runs the rows of kSections in
 * order on a local Content, then the checks in kCrossChecks, which compare values from different
 * files and so need the sections loaded. The first failure ends the load with its message in the
 * error string. Only a Content that passed everything is moved to the caller, so a failed load
 * never leaves a half-filled one behind.
 */
#include "scenes/Content.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>
#include "platform/json/NlohmannJson.h"

#include "core/ContentReader.h"
#include "core/Layers.h"
#include "platform/services/DataDirectory.h"

namespace GAME {

namespace {

using Dir = std::filesystem::path;

// Used only in messages; the path that is opened is built from the directory passed in.
const std::string kMatrixFile = "content/physics/CollisionMatrix.json";

// Parses the file, drops the authors' notes and hands the rest back as text, since the matrix
// reader takes JSON text. The notes are erased only from an object because erasing by key throws
// on other JSON types; anything else goes on to the matrix reader. The pick layer is cleared after
// parsing, so the file cannot switch its collisions on.
bool LoadCollisionMatrix(const Dir& directory, platform::CollisionMatrix& out, std::string& error) {
    nlohmann::json json;
    if (!ReadContentJson(directory / "physics" / "CollisionMatrix.json", kMatrixFile, json, error))
        return false;
    // The matrix reader accepts only "ignore"; the authored reasons live beside it in "_comment".
    if (json.is_object()) json.erase("_comment");
    std::string problem;
    if (!platform::CollisionMatrix::FromJsonText(json.dump(), out, problem))
        return ContentFail(error, kMatrixFile + ": " + problem);
    // The touch areas are for the pointer only: whatever the file says, they collide with nothing.
    for (int layer = 0; layer < 32; ++layer) out.Set(kPickLayer, layer, false);
    return true;
}

// One row per content section, read and checked by the code that owns it. Rows run in this order: a
// row may use what an earlier one read (the tutorial level the catalogue, the stars UI Layout.json).
using SectionLoader = bool (*)(const Dir& directory, Content& c, std::string& error);
const SectionLoader kSections[] = {
    [](const Dir& d, Content& c, std::string& e) { return LoadDevSettings(d, c.dev, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadItemsSettings(d, c.items, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadLevelsSettings(d, c.levels, c, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadTimerSettings(d, c.timer, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadLobbySettings(d, c.lobby, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadLivesSettings(d, c.lives, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadCoinsSettings(d, c.coins, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadHintsSettings(d, c.hints, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadTutorialSettings(d, c.tutorial, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadStarsSettings(d, c.stars, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadPlayerLevelSettings(d, c.playerLevel, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadTutorialLevel(d, c, c.tutorialLevel, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadChestsSettings(d, c.chests, e); },
    [](const Dir& d, Content& c, std::string& e) {
        return LoadCollectStuffEffectSettings(d, c.collectStuffEffect, e);
    },
    [](const Dir& d, Content& c, std::string& e) { return LoadRewardViewSettings(d, c.rewardView, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadAttributionSettings(d, c.attribution, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadRateUsSettings(d, c.rateUs, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadSettingsViewSettings(d, c.settingsView, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadAdsSettings(d, c.ads, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadAudioContent(d, c.audio, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadCollisionMatrix(d, c.collisionMatrix, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadBoxLayout(BoxLayoutPath(d), c.box, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadUiLayout(d, c.ui, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadStarsLayout(d, c.ui, c.starsUi, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadEconomyLayout(d, c.economyUi, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadResultsLayout(d, c.resultsUi, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadOffersLayout(d, c.resultsUi, c.offersUi, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadRewardsLayout(d, c.rewardsUi, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadSideViewsLayout(d, c.sideViewsUi, e); },
    [](const Dir& d, Content& c, std::string& e) { return LoadAdCardLayout(d, c.adCardUi, e); },
};

// --- checks that need two files

float Min2(const platform::Vec2& v) {
    // The limits passed in hold two alternative values; taking the smaller makes a check hold for
    // both.
    return std::min(v.x, v.y);
}

bool SpawnZoneInsideTheBox(const Content& c, std::string& error) {
    const float narrowestWall = std::min(Min2(c.items.boxLeftWallOffsetFor18x39And3x4),
                                         Min2(c.items.boxRigthWallOffsetFor18x39And3x4));
    if (!(c.levels.spawnZoneWidth * 0.5f < narrowestWall))
        return ContentFail(
            error,
            fmt::format("{}: spawnZoneWidth: {} reaches past the box walls at ±{} ({}); items would "
                        "spawn outside the box",
                        kLevelsSettingsFile, c.levels.spawnZoneWidth, narrowestWall, kItemsSettingsFile));
    return true;
}

// The x and z limits are inclusive, but y must be strictly above 0. With maxX 1.5 and z from -2 to
// 2, the point (1.5, 0.5, -2) passes and (1.5, 0, -2) fails. The limits come from the items
// settings, so this can only run once both files are read. An empty list passes.
bool TutorialPointsInsideTheBox(const Content& c, std::string& error) {
    const TutorialLevelContent& t = c.tutorialLevel;
    const float maxX = Min2(c.items.itemPosXOffsetFor18x39And3x4);
    const platform::Vec2 z = c.items.itemPosZOffsetRange;
    for (std::size_t i = 0; i < t.points.size(); ++i) {
        const platform::Vec3& p = t.points[i];
        if (std::fabs(p.x) > maxX || p.z < z.x || p.z > z.y || !(p.y > 0.0f))
            return ContentFail(
                error,
                fmt::format("{}: points[{}]: ({}, {}, {}) lies outside the box (|x| <= {}, z in {}..{}, y "
                            "above the floor)",
                            kTutorialLevelContentFile, i, p.x, p.y, p.z, maxX, z.x, z.y));
    }
    return true;
}

// The layer numbers come from the items settings and the pairs from the matrix file, so a change
// to either can break this check.
bool ItemLayersCollide(const Content& c, std::string& error) {
    const platform::CollisionMatrix& m = c.collisionMatrix;
    const int items = c.items.defaultItemLayerId;
    const int held = c.items.holeLayerId;
    // Returns true when the two layers collide; otherwise it writes the message, with the reason
    // given in what, and fails.
    const auto need = [&](int a, int b, const char* what) {
        if (m.Collides(a, b)) return true;
        return ContentFail(
            error, fmt::format("{}: ignore: layers {} and {} must collide ({})", kMatrixFile, a, b, what));
    };
    // The && chain stops at the first pair that does not collide, so that is the pair the message
    // names.
    return need(items, kFloorLayer, "items rest on the floor") && need(items, items, "items pile up") &&
           need(held, items, "a held item pushes the others") &&
           need(held, kFloorLayer, "a released item lands on the floor");
}

using CrossCheck = bool (*)(const Content& c, std::string& error);
// Each entry may read any section but changes none, as it gets a const Content; their order only
// decides which problem is reported first.
const CrossCheck kCrossChecks[] = {&SpawnZoneInsideTheBox, &TutorialPointsInsideTheBox, &ItemLayersCollide};

}  // namespace

std::filesystem::path DefaultContentDirectory() {
    // Based on the program's own location, so the directory it is started from does not matter.
    return platform::ExecutableDirectory() / "content";
}

bool LoadContent(const std::filesystem::path& directory, Content& out, std::string& error) {
    // Filled in place of out, which may still hold earlier content that a failure must not
    // disturb.
    Content loaded;
    loaded.directory = directory;
    for (SectionLoader load : kSections)
        if (!load(directory, loaded, error)) return false;
    // Kept after the section loop: run earlier, these checks would compare default values instead
    // of the authored ones.
    for (CrossCheck check : kCrossChecks)
        if (!check(loaded, error)) return false;
    // Content is move-only, so this hands the sections over rather than copying them; loaded must
    // not be read afterwards.
    out = std::move(loaded);
    return true;
}

}  // namespace GAME
