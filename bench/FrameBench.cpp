// Frame: the cost of one headless frame of a running level (logic, physics, routines, tweens) with
// N items, while items drop and one is dragged around by the finger.
//
//   Frame/Items/N   N = 20, 60, 120
//
// Counter allocs_per_frame: heap allocations during the timed frames divided by the frames, once the
// level runs (after spawning and a short settling time, which are not timed).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "AllocCounter.h"
#include "BenchLevel.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/LocalDataJson.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "items/ItemRefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void FrameItems(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    bench::BenchLevel level;
    std::string error;
    if (!level.Prepare(items, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GAME::Content& content = level.content;
    {
        auto engine = std::make_unique<platform::Engine>();
        std::unique_ptr<GAME::GameRuntime> runtime = GAME::BootGame(*engine, content);
        for (int i = 0; i < 3; ++i) engine->Tick(kFrame);
        GAME::Events::Levels.StartLevel.Raise();
        for (int i = 0; i < 20; ++i) engine->Tick(kFrame);  // spawned items start to fall

        // Hold the first item and keep the finger moving in a circle over the box.
        const platform::Camera* cam = platform::Camera::Main();
        const GAME::ItemRefs* held = GAME::Refs::Items.empty() ? nullptr : GAME::Refs::Items.front();
        if (!cam || !held) {
            state.SkipWithError("no camera or no items");
            return;
        }
        const platform::Vec3 start = cam->WorldToScreenPoint(held->GetObject().transform.GetPosition());
        platform::Input::SetPointer({start.x, start.y}, true);
        engine->Tick(kFrame);

        float t = 0.0f;
        const uint64_t before = AllocCounter::Count();
        int64_t frames = 0;
        for (auto _ : state) {
            t += kFrame;
            const platform::Vec3 p = cam->WorldToScreenPoint(
                platform::Vec3(1.8f * std::sin(t * 1.7f), 0.0f, 1.5f * std::cos(t * 1.3f)));
            platform::Input::SetPointer({p.x, p.y}, true);
            engine->Tick(kFrame);
            ++frames;
        }
        const uint64_t allocs = AllocCounter::Count() - before;
        state.counters["allocs_per_frame"] =
            benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
        state.counters["items"] = static_cast<double>(GAME::Refs::Items.size());
        platform::Input::SetPointer({start.x, start.y}, false);
        engine->UnloadAll();
        runtime.reset();
    }
    GAME::Settings::Reset();
    GAME::Refs::Reset();
}

BENCHMARK(FrameItems)->Name("Frame/Items")->Arg(20)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace
