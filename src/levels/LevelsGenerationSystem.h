#pragma once
// LevelsGenerationSystem: builds a level's items (a new random level from the level entry, or the
// unfinished level saved in LocalData.itemPairsToGenerate), spawns the tutorial's items at given
// places, and keeps the saved groups in step with the box.
//
// Handles
//   Levels.StartLevel                          Generate (skipped while the game state Tutorial is set)
//   Levels.RestartLevel                        RestartLevel: clears the saved groups, raises StartLevel
//   Levels.LevelFailed, Levels.CompleteLevel   ClearItemsSaved: the saved groups move aside
//   Levels.ContinueLevel                       ContinueLevel: they come back
//   Items.Matched                              Matched: the saved groups follow the box
//   Levels.SpawnItemAtSpawnZone(model, id, group)            SpawnItemAtSpawnZone
//   Levels.SpawnItem(model, id, group, position, rotation)   SpawnItem
// Raises Levels.SpawnItemAtSpawnZone (per item), Levels.LevelGenerated (end of Generate),
// Levels.StartLevel (RestartLevel).
//
// Contracts
//   - Level entry: levels[completeLevelsCount mod L] (a negative count from a damaged save wraps the
//     same way instead of indexing before the list).
//   - Candidate draw: platform::Random::Range(0, candidates - 1) with that upper bound EXCLUSIVE, as
//     designed: the last candidate is drawn only when it is the only one left.
//   - A saved record whose modelId is outside LevelsSettings.models (a save from an older catalogue)
//     is dropped with a log line; when nothing of the saved level can be spawned, a new level is built
//     (an empty box would never be won).
//   - A saved level is not restored when a group's `copies` is odd or not positive (such a level
//     cannot be won) or when it holds more items than the biggest level entry makes (a damaged save
//     would otherwise take all memory or time): one log line, the stored save kept under a backup key
//     (SaveLoadLocalDataSystem::Backup), and a new level from the same entry.
//   - Items.Matched: a saved group's `copies` become the number of its items still unmatched in the
//     box (normally 2 fewer), a group with none left is removed. This follows the pair that was really
//     matched; looking the group up through lastCatchedItemId drifts from the box when a hint or a
//     drop of another item made the match.
//   - ContinueLevel brings the moved-aside groups back and brings them in step with the box, which a
//     match after the timer ran out may have changed.
//   - Must be registered after TimerSystem and StarsBaseLogicSystem on Levels.RestartLevel, and after
//     GameStatesChangerSystem and BoxEnlargeSystem on Levels.StartLevel (the LevelGenerated it raises
//     inside StartLevel reaches the timer and views, which read Running; the walls are in place before
//     items spawn).

#include <string>
#include <vector>

#include "core/LocalData.h"
#include "levels/LevelsSettings.h"
#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {
class Engine;
}  // namespace platform

namespace GAME {

class ItemModelRefs;
class ItemRefs;

class LevelsGenerationSystem : public platform::System {
public:
    void Generate();
    void RestartLevel();
    void ClearItemsSaved();
    void ContinueLevel();
    void Matched();
    void SpawnItemAtSpawnZone(ItemModelRefs* model, int itemId, int groupId);
    void SpawnItem(ItemModelRefs* model, int itemId, int groupId, platform::Vec3 position,
                   platform::Vec3 rotation);
    // The live item object of `model` (wrapper, body, model instance on the default item layer) at
    // `position` turned to `rotation` (Euler degrees), under the items' parent; listed nowhere.
    static ItemRefs& BuildItem(platform::Engine& engine, const ItemModelRefs& model, platform::Vec3 position,
                               platform::Vec3 rotation);

    const std::vector<ItemPairLocalData>& LastItems() const { return _lastItems; }
    // Why a saved level cannot be restored ("" when it can): see the contracts above.
    static std::string SavedLevelProblem(const std::vector<ItemPairLocalData>& saved,
                                         const LevelsSettings& settings);

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    void DestroyAllItems();
    // Spawns the saved level; returns the number of items spawned, -1 when it was refused (logged).
    int RestoreSavedLevel();
    void GenerateNewLevel(const LevelSettings& entry);
    // Sets each saved group's copies to its unmatched items in the box (never raising them).
    static void FollowTheBox();

    std::vector<ItemPairLocalData> _lastItems;
};

}  // namespace GAME
