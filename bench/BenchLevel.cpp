/*
 * Swaps the loaded level list for one generated entry, puts a ready-made save in the in-memory
 * store, then points the game's global services at this object's members. The object must
 * therefore stay in place until its destructor resets them.
 */
#include "BenchLevel.h"

#include "core/GameServices.h"
#include "core/LocalData.h"
#include "core/LocalDataJson.h"
#include "levels/LevelsSettings.h"
#include "platform/services/Random.h"

namespace bench {

bool BenchLevel::Prepare(int items, std::string& error, unsigned seed) {
    if (!GAME::LoadContent(GAME::DefaultContentDirectory(), content, error)) return false;
    GAME::LevelSettings entry;
    for (int t = 1; t <= 8; ++t) entry.itemTags.push_back(static_cast<GAME::EnumItemTag>(t));
    // Integer division keeps groups whole: 120 items give 30 groups of four, 22 give 5 groups, so
    // 20 items.
    entry.copiesCountList.push_back({4, items / 4});
    content.levels.levels = {entry};
    content.timer.secondsPerItemPair = 1000.0f;  // the level must not end while measured

    platform::Random::Seed(seed);
    GAME::LocalData saved;
    saved.dataVersion = content.dev.dataVersion;
    saved.completeLevelsCount = 1;  // past the tutorial
    saved.lives.livesCount = 5;
    store.Set("LocalData", GAME::ToJson(saved).dump());
    GAME::GameServices::store = &store;
    GAME::GameServices::clock = &clock;
    return true;
}

BenchLevel::~BenchLevel() {
    GAME::GameServices::Reset();
}

}  // namespace bench
