// Match/Repeat: what a match costs once a game has warmed up. One level of 120 items; pair after
// pair of one group jumps into the hole (as a hint makes it) and the frames run until both have
// matched and their effects (the sink, the burst, the flying stars) have ended. The first pairs warm
// the pools (routine frames, tween slots, the stars put away); the counted matches come after them.
//
// Counters: allocs_per_match, heap allocations over the frames of a counted match (from the jump to
// the end of its effects); frames_per_match; matches, how many were counted.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AllocCounter.h"
#include "BenchLevel.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "items/ItemRefs.h"
#include "items/ItemStates.h"
#include "platform/engine/Engine.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kItems = 120;
constexpr int kWarmPairs = 4;
constexpr int kFramesPerMatch = 150;  // 2.5 s: the jump, the match, the sink and the stars' flight

void MatchRepeat(benchmark::State& state) {
    bench::BenchLevel level;
    std::string error;
    if (!level.Prepare(kItems, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto engine = std::make_unique<platform::Engine>();
    auto runtime = GAME::BootGame(*engine, level.content);
    for (int i = 0; i < 3; ++i) engine->Tick(kFrame);
    GAME::Events::Levels.StartLevel.Raise();
    for (int i = 0; i < 120; ++i) engine->Tick(kFrame);  // spawned and settled

    // The pairs, taken group by group before any match changes the lists.
    std::map<int, std::vector<int>> byGroup;
    for (const GAME::ItemRefs* item : GAME::Refs::Items)
        if (const GAME::ItemTempData* data = item ? GAME::FindItemData(item->id) : nullptr)
            byGroup[data->groupId].push_back(item->id);
    std::vector<std::pair<int, int>> pairs;
    for (const auto& [group, ids] : byGroup)
        for (std::size_t i = 0; i + 1 < ids.size(); i += 2) pairs.emplace_back(ids[i], ids[i + 1]);

    uint64_t allocs = 0;
    int64_t counted = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        if (next >= pairs.size()) {
            state.SkipWithError("the level ran out of pairs");
            break;
        }
        const auto [a, b] = pairs[next];
        const bool warm = next >= kWarmPairs;
        ++next;
        const uint64_t before = AllocCounter::Count();
        GAME::Events::Items.JumpToHole.Raise(a);
        GAME::Events::Items.JumpToHole.Raise(b);
        for (int f = 0; f < kFramesPerMatch; ++f) engine->Tick(kFrame);
        if (warm) {
            allocs += AllocCounter::Count() - before;
            ++counted;
        }
    }
    const GAME::ItemTempData* last = next ? GAME::FindItemData(pairs[next - 1].second) : nullptr;
    if (!last || !GAME::HasState(*last, GAME::EnumItemState::Matched))
        state.SkipWithError("the last pair did not match");
    state.counters["allocs_per_match"] =
        benchmark::Counter(counted ? static_cast<double>(allocs) / static_cast<double>(counted) : 0.0);
    state.counters["frames_per_match"] = kFramesPerMatch;
    state.counters["matches"] = static_cast<double>(counted);
    engine->UnloadAll();
    runtime.reset();
    engine.reset();
    GAME::Settings::Reset();
    GAME::Refs::Reset();
}

BENCHMARK(MatchRepeat)->Name("Match/Repeat")->Iterations(kWarmPairs + 20)->Unit(benchmark::kMillisecond);

}  // namespace
