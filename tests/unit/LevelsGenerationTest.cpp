// Level generation: which entry, which models, how many of each, the saved groups through a level's
// life (matches, fail, continue, restart, quit), restoring a saved level, the spawn zone, and the
// faults: saved groups that followed the last caught item instead of the matched pair, a saved model
// id from an older catalogue, a negative level count, a continue raised twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ItemsTestWorld.h"
#include "harness/Found.h"
#include "levels/LevelsGenerationSystem.h"
#include "platform/services/Log.h"

namespace {

using GAME::CopiesCount;
using GAME::Datas;
using GAME::EnumItemState;
using GAME::EnumItemTag;
using GAME::Events;
using GAME::ItemPairLocalData;
using GAME::LevelSettings;
using GAME::test::ItemEventsRecorder;
using GAME::test::ItemsTestWorld;
using Pairs = std::vector<ItemPairLocalData>;
using Tag = EnumItemTag;

struct ModelEntry {
    Tag tag;
    bool dontUse = false;
};

class LevelsGenerationTest : public ::testing::Test {
protected:
    // Replaces the catalogue and the level entries; the models wear the authored recipes in turn.
    void Catalogue(const std::vector<ModelEntry>& catalogue, std::vector<LevelSettings> entries) {
        models.clear();
        levels = w.content.levels;
        levels.models.clear();
        for (const ModelEntry& model : catalogue) {
            auto m = std::make_unique<GAME::ItemModelRefs>();
            m->tag = model.tag;
            m->dontUse = model.dontUse;
            m->recipe = &w.content.recipes[models.size() % w.content.recipes.size()];
            levels.models.push_back(m.get());
            models.push_back(std::move(m));
        }
        levels.levels = std::move(entries);
        GAME::Settings::Levels = &levels;
    }
    void Start() { Events::Levels.StartLevel.Raise(); }
    Pairs& Saved() { return Datas::Local().itemPairsToGenerate; }
    std::vector<GAME::ItemTempData>& Items() { return Datas::Temp().items; }
    void MatchItems(std::initializer_list<int> ids) {
        for (int id : ids)
            GAME::AddState(GAME::test::Found(GAME::FindItemData(id), "item"), EnumItemState::Matched);
        Events::Items.Matched.Raise();
    }

    ItemsTestWorld w;
    ItemEventsRecorder events;
    GAME::LevelsSettings levels;
    std::vector<std::unique_ptr<GAME::ItemModelRefs>> models;
};

TEST_F(LevelsGenerationTest, TheEntryIsTheCountOfWonLevelsWrappedAroundTheList) {
    const auto one = [](Tag t) { return LevelSettings{{t}, {CopiesCount{2, 1}}}; };
    Catalogue({{Tag::Food}, {Tag::Toy}, {Tag::Hat}}, {one(Tag::Food), one(Tag::Toy), one(Tag::Hat)});
    struct Case {
        int completeLevelsCount;
        int modelId;  // the only model of the chosen entry's tag
    };
    // -1: a damaged save wraps like any other count instead of indexing before the list.
    const Case cases[] = {{1, 1}, {3, 0}, {5, 2}, {0, 0}, {2, 2}, {-1, 2}};
    for (const Case& c : cases) {
        Saved().clear();
        Datas::Local().completeLevelsCount = c.completeLevelsCount;
        Start();
        ASSERT_EQ(Saved().size(), 1u) << "count " << c.completeLevelsCount;
        EXPECT_EQ(Saved()[0].modelId, c.modelId) << "count " << c.completeLevelsCount;
    }
}

TEST_F(LevelsGenerationTest, AnEntrySpawnsItsGroupsInOrderWithRunningIds) {
    Catalogue({{Tag::Food}, {Tag::Food}, {Tag::Food}, {Tag::Food}, {Tag::Food}, {Tag::Food}},
              {LevelSettings{{Tag::Food}, {CopiesCount{2, 3}, CopiesCount{4, 1}}}});
    Datas::Local().completeLevelsCount = 0;
    Start();
    ASSERT_EQ(Items().size(), 10u);
    ASSERT_EQ(GAME::Refs::Items.size(), 10u);
    const int groups[] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 3};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Items()[static_cast<std::size_t>(i)].id, i);
        EXPECT_EQ(Items()[static_cast<std::size_t>(i)].groupId, groups[i]);
        EXPECT_EQ(GAME::Refs::Items[static_cast<std::size_t>(i)]->id, i);
        EXPECT_EQ(GAME::Refs::Items[static_cast<std::size_t>(i)]->GetObject().name,
                  "Item" + std::to_string(i));
    }
    EXPECT_EQ(Datas::Temp().maxItemsCountAtCurrentLevel, 10);
    ASSERT_EQ(Saved().size(), 4u);
    std::set<int> modelIds;
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(Saved()[static_cast<std::size_t>(g)].groupId, g);
        EXPECT_EQ(Saved()[static_cast<std::size_t>(g)].copies, g < 3 ? 2 : 4);
        modelIds.insert(Saved()[static_cast<std::size_t>(g)].modelId);
    }
    EXPECT_EQ(modelIds.size(), 4u) << "no model serves two groups";
    EXPECT_EQ(events.generated, 1);
}

TEST_F(LevelsGenerationTest, OnlyEligibleModelsTakePartAndTheLevelStopsWhenTheyRunOut) {
    // Eligible: 1 and 3. 0 is marked not to use, 2 has another tag.
    Catalogue({{Tag::Food, true}, {Tag::Food}, {Tag::Toy}, {Tag::Food}},
              {LevelSettings{{Tag::Food}, {CopiesCount{2, 3}, CopiesCount{4, 1}}}});
    Datas::Local().completeLevelsCount = 0;
    Start();
    // With two candidates the earlier one is always drawn (the draw's upper bound is exclusive).
    EXPECT_EQ(Saved(), (Pairs{{1, 0, 2}, {3, 1, 2}}));
    EXPECT_EQ(Items().size(), 4u);
    EXPECT_EQ(Datas::Temp().maxItemsCountAtCurrentLevel, 10) << "the entry's total, not what was spawned";
}

TEST_F(LevelsGenerationTest, TheLastCandidateIsDrawnOnlyWhenItIsTheOnlyOneLeft) {
    Catalogue({{Tag::Bird}, {Tag::Bird}, {Tag::Bird}}, {LevelSettings{{Tag::Bird}, {CopiesCount{2, 3}}}});
    Datas::Local().completeLevelsCount = 0;
    std::set<int> firsts;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        platform::Random::Seed(seed);
        Saved().clear();
        Start();
        ASSERT_EQ(Saved().size(), 3u);
        firsts.insert(Saved()[0].modelId);
        EXPECT_EQ(Saved()[2].modelId, 2) << "seed " << seed;
    }
    EXPECT_EQ(firsts, (std::set<int>{0, 1}));
}

TEST_F(LevelsGenerationTest, SavedGroupsFollowTheMatchedPairs) {
    Catalogue({{Tag::Hat}, {Tag::Hat}}, {LevelSettings{{Tag::Hat}, {CopiesCount{4, 1}, CopiesCount{2, 1}}}});
    Datas::Local().completeLevelsCount = 0;
    Start();
    ASSERT_EQ(Saved().size(), 2u);
    const int four = Saved()[0].modelId;
    // Fault: the group was looked up through lastCatchedItemId; here the last caught item belongs to
    // the four-copy group while the pair of the other group is matched (a hint or a drop did it).
    Datas::Temp().lastCatchedItemId = 0;
    MatchItems({4, 5});
    EXPECT_EQ(Saved(), (Pairs{{four, 0, 4}})) << "group 1 is gone, group 0 untouched";
    MatchItems({0, 1});
    EXPECT_EQ(Saved(), (Pairs{{four, 0, 2}}));
    MatchItems({2, 3});
    EXPECT_TRUE(Saved().empty());
}

TEST_F(LevelsGenerationTest, AnUnfinishedLevelComesBackWithTheSameGroupsAtNewPlaces) {
    GAME::Settings::Levels = &w.content.levels;
    Datas::Local().completeLevelsCount = 1;
    Saved() = Pairs{{5, 0, 2}, {9, 1, 4}};
    Start();
    ASSERT_EQ(Items().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const auto& item = *GAME::Refs::Items[static_cast<std::size_t>(i)];
        const int model = i < 2 ? 5 : 9;
        EXPECT_EQ(Items()[static_cast<std::size_t>(i)].groupId, i < 2 ? 0 : 1);
        EXPECT_EQ(item.model->recipe, w.content.modelTemplates[static_cast<std::size_t>(model)]->recipe);
    }
    EXPECT_EQ(Saved(), (Pairs{{5, 0, 2}, {9, 1, 4}})) << "the list itself is not changed";
    const auto& entry = w.content.levels.levels[1];
    int total = 0;
    for (const auto& c : entry.copiesCountList) total += c.copies * c.count;
    EXPECT_EQ(Datas::Temp().maxItemsCountAtCurrentLevel, total);
}

// Fault: a saved model id outside the catalogue (a save from before a content change) indexed past it.
TEST_F(LevelsGenerationTest, SavedGroupsOfUnknownModelsAreDroppedWithALogLine) {
    std::vector<std::string> log;
    platform::Log::SetSink([&log](platform::LogLevel, std::string_view m) { log.emplace_back(m); });
    GAME::Settings::Levels = &w.content.levels;
    const int size = static_cast<int>(w.content.levels.models.size());
    Datas::Local().completeLevelsCount = 1;
    Saved() = Pairs{{5, 0, 2}, {size, 1, 2}, {-1, 2, 2}};
    Start();
    EXPECT_EQ(Saved(), (Pairs{{5, 0, 2}}));
    EXPECT_EQ(Items().size(), 2u);
    EXPECT_EQ(log.size(), 2u);
    // Nothing left to restore: a new level is built instead of an empty box.
    log.clear();
    Saved() = Pairs{{size + 3, 0, 2}, {7, 1, 0}};
    Start();
    EXPECT_FALSE(Saved().empty());
    EXPECT_GT(Items().size(), 0u);
    EXPECT_NE(Saved()[0].modelId, size + 3);
    EXPECT_EQ(log.size(), 2u) << "the dropped group and the fresh level";
    platform::Log::ResetSink();
}

// Fault: a saved level was trusted for its size and its copies (memory, minutes of spawning, or a
// level that cannot be won).
TEST_F(LevelsGenerationTest, ASavedLevelThatNoEntryCouldMakeIsReplacedByANewOneFromTheSameEntry) {
    GAME::Settings::Levels = &w.content.levels;
    int biggest = 0;
    for (const auto& entry : w.content.levels.levels) {
        int total = 0;
        for (const auto& c : entry.copiesCountList) total += c.copies * c.count;
        biggest = std::max(biggest, total);
    }
    Pairs tooMany;
    for (int g = 0; g < biggest / 2 + 1; ++g) tooMany.emplace_back(5, g, 2);
    const std::pair<const char*, Pairs> cases[] = {
        {"odd copies", Pairs{{5, 0, 2}, {9, 1, 3}}}, {"no copies", Pairs{{5, 0, 0}}},
        {"negative copies", Pairs{{5, 0, -2}}},      {"one huge group", Pairs{{5, 0, 1000000}}},
        {"more groups than any level", tooMany},
    };
    for (const auto& [name, saved] : cases) {
        std::vector<std::string> log;
        platform::Log::SetSink([&log](platform::LogLevel, std::string_view m) { log.emplace_back(m); });
        Datas::Local().completeLevelsCount = 1;
        Saved() = saved;
        Start();
        platform::Log::ResetSink();
        const auto& entry = w.content.levels.levels[1];
        int total = 0;
        for (const auto& c : entry.copiesCountList) total += c.copies * c.count;
        EXPECT_EQ(Items().size(), static_cast<std::size_t>(total)) << name << ": a new level of entry 1";
        EXPECT_NE(Saved(), saved) << name;
        ASSERT_EQ(log.size(), 1u) << name;
        EXPECT_NE(log[0].find("not restored"), std::string::npos) << log[0];
        EXPECT_EQ(GAME::LevelsGenerationSystem::SavedLevelProblem(saved, w.content.levels).empty(), false)
            << name;
    }
    EXPECT_TRUE(GAME::LevelsGenerationSystem::SavedLevelProblem(Pairs{{5, 0, 2}, {9, 1, 4}}, w.content.levels)
                    .empty());
}

TEST_F(LevelsGenerationTest, FailContinueRestartAndQuitMoveTheSavedGroupsAsALevelGoes) {
    Catalogue({{Tag::Toy}, {Tag::Toy}, {Tag::Toy}}, {LevelSettings{{Tag::Toy}, {CopiesCount{2, 2}}}});
    Datas::Local().completeLevelsCount = 0;
    Start();
    const Pairs level = Saved();
    ASSERT_EQ(level.size(), 2u);

    Events::Levels.LevelFailed.Raise();
    EXPECT_TRUE(Saved().empty());
    Events::Levels.ContinueLevel.Raise();
    EXPECT_EQ(Saved(), level) << "a continued level keeps its groups";
    Events::Levels.ContinueLevel.Raise();
    EXPECT_EQ(Saved(), level) << "a second continue brings nothing back twice";

    // A pair matched after the timer ran out is reflected when the level is continued.
    Events::Levels.LevelFailed.Raise();
    MatchItems({0, 1});
    Events::Levels.ContinueLevel.Raise();
    EXPECT_EQ(Saved(), (Pairs{level[1]}));

    // Failed and then left: the next start builds a new level.
    Events::Levels.LevelFailed.Raise();
    Events::Levels.QuitLevel.Raise();
    Start();
    EXPECT_EQ(Items().size(), 4u);
    EXPECT_EQ(Saved().size(), 2u);

    // Quit without failing: the next start restores the remaining groups.
    const Pairs before = Saved();
    Events::Levels.QuitLevel.Raise();
    Start();
    EXPECT_EQ(Saved(), before);

    // Restart: a new random level from the same entry, straight away.
    events.generated = 0;
    Events::Levels.RestartLevel.Raise();
    EXPECT_EQ(events.generated, 1);
    EXPECT_EQ(Saved().size(), 2u);

    Events::Levels.CompleteLevel.Raise();
    EXPECT_TRUE(Saved().empty());
}

TEST_F(LevelsGenerationTest, ItemsSpawnInTheZoneWithWholeDegreeTurnsDrawnInOrder) {
    GAME::Settings::Levels = &w.content.levels;
    const auto& s = w.content.levels;
    Datas::Local().completeLevelsCount = 1;
    Saved() = Pairs{{0, 0, 4}, {1, 1, 4}, {2, 2, 4}};
    platform::Random::Seed(77);
    Start();
    ASSERT_EQ(GAME::Refs::Items.size(), 12u);
    platform::Random::Seed(77);
    for (const GAME::ItemRefs* item : GAME::Refs::Items) {
        const float x = platform::Random::Range(-s.spawnZoneWidth * 0.5f, s.spawnZoneWidth * 0.5f);
        const float z = platform::Random::Range(-s.spawnZoneLength * 0.5f, s.spawnZoneLength * 0.5f);
        const int rx = platform::Random::Range(0, 360);
        const int ry = platform::Random::Range(0, 360);
        const int rz = platform::Random::Range(0, 360);
        const platform::Vec3 p = item->GetTransform().GetPosition();
        EXPECT_NEAR(p.x, x, 1e-5f);
        EXPECT_NEAR(p.y, s.spawnZoneHeight, 1e-5f);
        EXPECT_NEAR(p.z, z, 1e-5f);
        EXPECT_LE(std::fabs(p.x), s.spawnZoneWidth * 0.5f);
        EXPECT_LE(std::fabs(p.z), s.spawnZoneLength * 0.5f);
        const platform::Quat expected = platform::QuatFromEuler(
            platform::Vec3(static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz)));
        EXPECT_NEAR(std::fabs(glm::dot(item->GetTransform().GetRotation(), expected)), 1.0f, 1e-5f);
        EXPECT_EQ(item->model->GetTransform().GetParent(), item->modelParent);
        EXPECT_EQ(item->collider, &item->model->GetObject());
        EXPECT_EQ(item->collider->layer, w.content.items.defaultItemLayerId);
    }
    for (const auto& d : Items()) {
        const auto& recipe = *GAME::Refs::Items[static_cast<std::size_t>(d.id)]->model->recipe;
        EXPECT_EQ(d.startRotation, recipe.rotation) << "the template's own rotation";
    }
}

TEST_F(LevelsGenerationTest, TheTutorialLevelIsLeftAloneAndItsMatchesChangeNoSavedGroup) {
    GAME::Settings::Levels = &w.content.levels;
    Datas::Local().completeLevelsCount = 0;
    static constexpr GAME::EnumGameState tutorial[] = {GAME::EnumGameState::Tutorial};
    Events::GameStates.Add.Raise(tutorial);
    w.Spawn(0, 0, {-1.0f, 0.5f, 0.0f});
    w.Spawn(1, 0, {1.0f, 0.5f, 0.0f});
    Saved() = Pairs{{3, 0, 2}};  // as if a level were saved
    Start();
    EXPECT_EQ(Items().size(), 2u) << "the tutorial's items stay";
    EXPECT_EQ(events.generated, 0);
    MatchItems({0, 1});
    EXPECT_EQ(Saved(), (Pairs{{3, 0, 2}}));
    Events::GameStates.Remove.Raise(tutorial);
    Saved().clear();
    Start();
    EXPECT_EQ(events.generated, 1);
    EXPECT_FALSE(GAME::HasState(Items()[0], EnumItemState::Matched)) << "the first level destroyed them";
}

}  // namespace
