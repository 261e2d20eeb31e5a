// Save: the cost of one save as the game makes it during play (after a level result, a purchase, a
// chest claim): a mid-game LocalData serialised to JSON and written to a real save.db.
//
//   Save/Serialise   LocalData to its JSON text only
//   Save/Write       the text written into save.db (one committed transaction), in a fresh directory
//                    under $TMPDIR; what the player waits for on a level's end
//
// Counter bytes: the size of the saved text.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/LocalData.h"
#include "core/LocalDataJson.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace {

// A save of a player some weeks in: a level in progress, both chests started, a real clock time.
GAME::LocalData MidGameSave() {
    GAME::LocalData d;
    d.dataVersion = 1.0f;
    d.sessionsCount = 42;
    d.completeLevelsCount = 137;
    d.lives = {3, 639012345678901234};
    d.coins = 1260;
    d.chests = {GAME::ChestLocalData(GAME::EnumChest::Stars), GAME::ChestLocalData(GAME::EnumChest::Levels)};
    d.chests[0].progress = 64;
    d.chests[1].progress = 3;
    d.playerLevel = {17, 42.5f};
    d.hints = 4;
    for (int g = 0; g < 12; ++g) d.itemPairsToGenerate.emplace_back(g * 3, g, 2 + (g % 3) * 2);
    d.starsCount = 23;
    d.timerSeconds = 71;
    return d;
}

void SaveSerialise(benchmark::State& state) {
    GAME::LocalData d = MidGameSave();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = GAME::SerializeLocalData(d);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
        ++d.coins;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SaveSerialise)->Name("Save/Serialise");

void SaveWrite(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "pairdrop-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary directory");
        return;
    }
    const fs::path dir = pattern;
    {
        std::string error;
        auto store = platform::SqliteKeyValueStore::Open(dir, error);
        if (!store) {
            state.SkipWithError(error.c_str());
        } else {
            // Two saves that differ, written in turn: every commit really changes the stored page.
            GAME::LocalData d = MidGameSave();
            const std::string first = GAME::SerializeLocalData(d);
            ++d.coins;
            const std::string text = GAME::SerializeLocalData(d);
            bool flip = false;
            for (auto _ : state) {
                flip = !flip;
                if (!store->Set("LocalData", flip ? first : text)) {
                    state.SkipWithError("the store refused the write");
                    break;
                }
            }
            state.counters["bytes"] = static_cast<double>(text.size());
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(SaveWrite)->Name("Save/Write")->Unit(benchmark::kMicrosecond);

}  // namespace
