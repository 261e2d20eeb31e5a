/*
 * Fills the box with a level's items and keeps a list of saved groups from which an unfinished
 * level can be rebuilt. Generate empties the box, then replays the saved groups or draws new ones
 * from the level entry. Both paths raise one SpawnItemAtSpawnZone event per item, which comes back
 * to this system, gets a random pose and goes on to SpawnItem. SpawnItem feeds two lists:
 * Datas::Temp().items with the state records and Refs::Items with the live objects. Matches shrink
 * the saved groups by recounting those records, and the end of a level moves the groups to
 * _lastItems.
 */
#include "levels/LevelsGenerationSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/SaveLoadLocalDataSystem.h"
#include "core/Settings.h"
#include "items/ItemRefs.h"
#include "items/ItemStates.h"
#include "items/ItemsSettings.h"
#include "levels/ItemModelRefs.h"
#include "levels/LevelsRefs.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace GAME {

namespace {
// Room for every state an item goes through, so the hole polling does not allocate.
constexpr std::size_t kStatesCapacity = 8;
}  // namespace

void LevelsGenerationSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&LevelsGenerationSystem::Generate>(Events::Levels.StartLevel, this);
    s.On<&LevelsGenerationSystem::RestartLevel>(Events::Levels.RestartLevel, this);
    s.On<&LevelsGenerationSystem::ClearItemsSaved>(Events::Levels.LevelFailed, this);
    s.On<&LevelsGenerationSystem::ClearItemsSaved>(Events::Levels.CompleteLevel, this);
    s.On<&LevelsGenerationSystem::ContinueLevel>(Events::Levels.ContinueLevel, this);
    s.On<&LevelsGenerationSystem::Matched>(Events::Items.Matched, this);
    s.On<&LevelsGenerationSystem::SpawnItemAtSpawnZone>(Events::Levels.SpawnItemAtSpawnZone, this);
    s.On<&LevelsGenerationSystem::SpawnItem>(Events::Levels.SpawnItem, this);
}

void LevelsGenerationSystem::Generate() {
    // Comes before DestroyAllItems, so in the tutorial the items already in the box and the saved
    // groups stay as they are.
    if (GameStatesSystem::Has(EnumGameState::Tutorial)) return;
    DestroyAllItems();
    const LevelsSettings& settings = *Settings::Levels;
    // With no entries the modulo below would divide by zero. The box is already empty at this
    // point, and LevelGenerated is not raised.
    if (settings.levels.empty()) {
        platform::Log::Error("LevelsSettings has no level entries: no level can be built");
        return;
    }
    const int count = static_cast<int>(settings.levels.size());
    const int completed = Datas::Local().completeLevelsCount;
    // % keeps the sign of its left side, hence the second round. With 5 entries, 7 gives entry 2,
    // and -1 gives (-1 + 5) % 5 = 4.
    const LevelSettings& entry =
        settings.levels[static_cast<std::size_t>(((completed % count) + count) % count)];

    auto& saved = Datas::Local().itemPairsToGenerate;
    bool restored = false;
    if (!saved.empty()) {
        const int spawned = RestoreSavedLevel();
        // 0 means that each record was dropped for its model; -1 means the level was refused, with
        // its warning already logged. Either way the list is empty before GenerateNewLevel appends
        // to it.
        restored = spawned > 0;
        if (spawned == 0) {
            platform::Log::Warning("the saved level has no item left to spawn; a new level is built");
            saved.clear();
        }
    }
    if (!restored) GenerateNewLevel(entry);

    // Counted from the entry even for a restored level, so the maximum is not lowered by pairs
    // matched earlier: 10 groups of 2 and 3 groups of 4 give 20 + 12 = 32.
    int total = 0;
    for (const CopiesCount& c : entry.copiesCountList) total += c.copies * c.count;
    Datas::Temp().maxItemsCountAtCurrentLevel = total;
    Events::Levels.LevelGenerated.Raise();
}

// Works in three steps: drop records without a usable model, check what is left, then raise the
// spawns. Item ids start again from 0, but group ids are kept, because FollowTheBox finds a
// record's items by them.
int LevelsGenerationSystem::RestoreSavedLevel() {
    auto& saved = Datas::Local().itemPairsToGenerate;
    const auto& models = Settings::Levels->models;
    // The order of the tests matters: a negative id cast to size_t would become a huge number, and
    // the null test may index the list only once the id is known to be in range.
    const auto outside = [&models](const ItemPairLocalData& r) {
        return r.modelId < 0 || static_cast<std::size_t>(r.modelId) >= models.size() || !models[r.modelId];
    };
    for (const ItemPairLocalData& r : saved)
        if (outside(r))
            platform::Log::Warning(
                "saved level: group {} dropped, its model {} is not in the catalogue of {} models", r.groupId,
                r.modelId, models.size());
    // Done before the check, so a dropped group neither counts towards the item limit nor gets the
    // whole level refused.
    saved.erase(std::remove_if(saved.begin(), saved.end(), outside), saved.end());
    if (saved.empty()) return 0;
    if (const std::string problem = SavedLevelProblem(saved, *Settings::Levels); !problem.empty()) {
        const std::string kept = SaveLoadLocalDataSystem::Backup("badlevel");
        platform::Log::Warning(
            "the saved level is not restored ({}); a new level is built; the save is kept as '{}'", problem,
            kept.empty() ? "(no copy)" : kept);
        saved.clear();
        // Differs from 0 so that Generate does not log a second warning.
        return -1;
    }

    int itemId = 0;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        // A copy, with the loop going by index: the spawn event runs handlers, and a reference
        // into the list would dangle if one of them made it grow.
        const ItemPairLocalData record = saved[i];
        if (record.copies <= 0) continue;
        for (int k = 0; k < record.copies; ++k)
            Events::Levels.SpawnItemAtSpawnZone.Raise(models[static_cast<std::size_t>(record.modelId)],
                                                      itemId++, record.groupId);
    }
    // Ids rise by one from 0, so the next free id is also the number of items raised.
    return itemId;
}

// Finds the largest item total among the level entries, then adds up the saved groups and stops at
// the first problem. With entries of 20 and 32 items the limit is 32: groups of 4 and 2 pass with
// 6, while a group of 3 is refused as odd.
std::string LevelsGenerationSystem::SavedLevelProblem(const std::vector<ItemPairLocalData>& saved,
                                                      const LevelsSettings& settings) {
    int64_t biggest = 0;
    for (const LevelSettings& entry : settings.levels) {
        int64_t total = 0;
        // Widened before the multiplication, so large authored values do not overflow int. A
        // negative number counts as 0 instead of lowering the total.
        for (const CopiesCount& c : entry.copiesCountList)
            total += static_cast<int64_t>(std::max(0, c.copies)) * std::max(0, c.count);
        biggest = std::max(biggest, total);
    }
    int64_t items = 0;
    for (const ItemPairLocalData& r : saved) {
        if (r.copies <= 0 || r.copies % 2 != 0)
            return fmt::format("group {} has {} copies, not a positive even number", r.groupId, r.copies);
        items += r.copies;
        // A total equal to the limit passes, since the biggest level, saved before its first
        // match, holds exactly that many.
        if (items > biggest)
            return fmt::format("more than {} items, the most any level entry makes", biggest);
    }
    return {};
}

// Collects the usable models that carry one of the entry's tags, then draws one for each group. A
// drawn model leaves the candidates, so it is not drawn again for another group; the loops stop
// early once no candidate is left.
void LevelsGenerationSystem::GenerateNewLevel(const LevelSettings& entry) {
    const auto& models = Settings::Levels->models;
    std::vector<ItemModelRefs*> candidates;
    candidates.reserve(models.size());
    for (ItemModelRefs* model : models)
        if (model && !model->dontUse &&
            std::find(entry.itemTags.begin(), entry.itemTags.end(), model->tag) != entry.itemTags.end())
            candidates.push_back(model);

    auto& saved = Datas::Local().itemPairsToGenerate;
    int groupId = 0;
    int itemId = 0;
    for (const CopiesCount& c : entry.copiesCountList) {
        if (candidates.empty()) break;
        for (int k = 0; k < c.count && !candidates.empty(); ++k) {
            // Exclusive upper bound of candidates - 1, as designed: see the header.
            const int index = platform::Random::Range(0, static_cast<int>(candidates.size()) - 1);
            ItemModelRefs* model = candidates[static_cast<std::size_t>(index)];
            candidates.erase(candidates.begin() + index);
            // The saved id is the position in the whole catalogue, not among the candidates,
            // because RestoreSavedLevel looks it up there.
            const int modelId =
                static_cast<int>(std::find(models.begin(), models.end(), model) - models.begin());
            saved.emplace_back(modelId, groupId, c.copies);
            for (int j = 0; j < c.copies; ++j)
                Events::Levels.SpawnItemAtSpawnZone.Raise(model, itemId++, groupId);
            ++groupId;
        }
    }
}

// The zone is a flat rectangle centred on x = 0, z = 0 at the set height: a width of 4 gives x
// between -2 and 2.
void LevelsGenerationSystem::SpawnItemAtSpawnZone(ItemModelRefs* model, int itemId, int groupId) {
    const LevelsSettings& settings = *Settings::Levels;
    // One statement per draw: the order of the draws is part of the behaviour.
    const float x = platform::Random::Range(-settings.spawnZoneWidth * 0.5f, settings.spawnZoneWidth * 0.5f);
    const float z =
        platform::Random::Range(-settings.spawnZoneLength * 0.5f, settings.spawnZoneLength * 0.5f);
    const platform::Vec3 position(x, settings.spawnZoneHeight, z);
    // Whole degrees from 0 to 359: the integer Range leaves out its upper bound, and 360 would
    // repeat 0.
    const int rx = platform::Random::Range(0, 360);
    const int ry = platform::Random::Range(0, 360);
    const int rz = platform::Random::Range(0, 360);
    SpawnItem(model, itemId, groupId, position,
              platform::Vec3(static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz)));
}

void LevelsGenerationSystem::SpawnItem(ItemModelRefs* model, int itemId, int groupId, platform::Vec3 position,
                                       platform::Vec3 rotation) {
    if (!model) {
        platform::Log::Error("item {} of group {} has no model and is not spawned", itemId, groupId);
        return;
    }
    auto& items = Datas::Temp().items;
    // The record and the live object get the same itemId, which links the two lists. A null model
    // has returned above, so neither list gets an entry without its partner.
    items.emplace_back(itemId, groupId, model->TemplateEulerAngles());
    items.back().states.reserve(kStatesCapacity);
    ItemRefs& item = BuildItem(GetObject().GetEngine(), *model, position, rotation);
    item.GetObject().name = fmt::format("Item{}", itemId);
    item.id = itemId;
    Refs::Items.push_back(&item);
}

ItemRefs& LevelsGenerationSystem::BuildItem(platform::Engine& engine, const ItemModelRefs& model,
                                            platform::Vec3 position, platform::Vec3 rotation) {
    const LevelsSettings& settings = *Settings::Levels;
    ItemRefs& item = ItemRefs::Instantiate(engine, settings.itemWrapperTemplate, position);
    if (Refs::Levels && Refs::Levels->itemsParent)
        item.GetTransform().SetParent(Refs::Levels->itemsParent, true);
    // Made under the (still inactive) wrapper, at `position` with identity rotation.
    ItemModelRefs& instance = model.Instantiate(engine, position, item.modelParent);
    platform::GameObject& modelObject = instance.GetObject();
    // The percentage multiplies the instance's own scale: 80 on a scale of 1.5 gives 1.2.
    modelObject.transform.localScale *= model.sizeInPercent / 100.0f;
    if (Settings::Items) modelObject.layer = Settings::Items->defaultItemLayerId;
    if (auto* collider = modelObject.GetComponent<platform::Collider>()) {
        collider->friction = settings.itemWrapperTemplate.friction;
        collider->restitution = settings.itemWrapperTemplate.restitution;
    }
    // Turned once the model hangs under the wrapper, so the model turns with it.
    item.GetTransform().SetEulerAngles(rotation);
    item.collider = &modelObject;
    item.model = &instance;
    // The body is built now, with the model's colliders in place.
    item.GetObject().SetActive(true);
    return item;
}

// Both lists go together. Group ids start from 0 in each new level, so a leftover record would be
// counted by FollowTheBox as an item of the new group with the same id.
void LevelsGenerationSystem::DestroyAllItems() {
    platform::Engine& engine = GetObject().GetEngine();
    for (ItemRefs* item : Refs::Items)
        if (item && !item->GetObject().IsDestroyed()) engine.Destroy(item->GetObject());
    Refs::Items.clear();
    Datas::Temp().items.clear();
}

void LevelsGenerationSystem::Matched() {
    if (GameStatesSystem::Has(EnumGameState::Tutorial)) return;
    FollowTheBox();
}

// Recounts instead of subtracting, so running it twice does no harm. A group saved with 4 copies
// and one pair in state Matched goes to 2; after the next pair it reaches 0 and is removed. Items
// must already carry Matched when Items.Matched is raised, or the count stays unchanged.
void LevelsGenerationSystem::FollowTheBox() {
    auto& saved = Datas::Local().itemPairsToGenerate;
    const auto& items = Datas::Temp().items;
    for (ItemPairLocalData& record : saved) {
        int unmatched = 0;
        for (const ItemTempData& d : items)
            if (d.groupId == record.groupId && !HasState(d, EnumItemState::Matched)) ++unmatched;
        record.copies = std::min(record.copies, unmatched);
    }
    saved.erase(
        std::remove_if(saved.begin(), saved.end(), [](const ItemPairLocalData& r) { return r.copies <= 0; }),
        saved.end());
}

// An empty list makes the next Generate build a new level instead of restoring the ended one. The
// copy in _lastItems lets ContinueLevel undo this.
void LevelsGenerationSystem::ClearItemsSaved() {
    auto& saved = Datas::Local().itemPairsToGenerate;
    _lastItems = saved;
    saved.clear();
}

void LevelsGenerationSystem::ContinueLevel() {
    auto& saved = Datas::Local().itemPairsToGenerate;
    for (const ItemPairLocalData& record : _lastItems) {
        // A second continue must not bring a group back twice.
        const bool present = std::any_of(saved.begin(), saved.end(), [&record](const ItemPairLocalData& r) {
            return r.groupId == record.groupId;
        });
        if (!present) saved.push_back(record);
    }
    _lastItems.clear();
    // Runs after the merge, so it also trims the returned groups: one kept with 4 copies but only
    // 2 unmatched items comes back with 2.
    FollowTheBox();
}

// The groups are cleared first, because StartLevel leads to Generate, which would otherwise
// restore the half-played level.
void LevelsGenerationSystem::RestartLevel() {
    Datas::Local().itemPairsToGenerate.clear();
    Events::Levels.StartLevel.Raise();
}

}  // namespace GAME
