// RenderFrame: the CPU cost of building and submitting one frame to OpenGL (the 3D pass: background,
// box, instanced items, contact shadows; the UI pass: the level's timer and every other live image
// and text in one batch) with N items in a running level, one held by the finger. Needs a display
// (run under `xvfb-run -a`); the window is hidden. Without a GL context the benchmark is skipped.
//
//   RenderFrame/Items/N   N = 20, 60, 120
//
// Timed: Renderer::Draw only (manual time). Between frames, outside the timing: the engine's Tick (the
// scene moves) and glFinish + the swap (the driver's rasterising is GPU work, not submission).
// Counters: draw_calls (of the last frame), allocs_per_frame (heap allocations inside Draw per frame),
// item_draw_calls_us (time inside the instanced item draw calls: under Mesa's software driver that is
// where every item triangle is shaded and binned, on this thread) and submit_without_item_draws_us
// (the rest of Draw: building the frame and issuing it); frame_finished_us (Draw and glFinish: the
// whole frame with the driver's own rasterising threads, as a window would wait for it) and
// frame_cpu_us (the CPU all threads spent on that: what the frame costs a software driver, steadier
// than wall time on a busy machine).

#ifdef PAIRDROP_DESKTOP

#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "BenchLevel.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/LocalDataJson.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "items/ItemRefs.h"
#include "levels/ItemModelRefs.h"
#include "platform/backend/DesktopBackend.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/services/Clock.h"
#include "platform/services/Random.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"
#include "scenes/WorldRendering.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// CPU seconds of the calling thread: what Draw costs this thread, without waiting on the driver's
// rasterising threads.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU seconds of the whole process (every driver thread included).
double ProcessSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void RenderFrameItems(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    // One hidden window for every run: closing the last connection would make the X server reset
    // while the next run connects.
    static platform::DesktopBackend window;
    static std::string error;
    if (!window.IsOpen() && error.empty()) {
        platform::DesktopBackend::Options options;
        options.width = 540;
        options.height = 1170;
        options.vsync = false;
        options.visible = false;
        if (!window.Open(options, error) && error.empty()) error = "unknown error";
    }
    if (!window.IsOpen()) {
        state.SkipWithError(("no GL context (run under xvfb-run -a): " + error).c_str());
        return;
    }
    window.SetMouseEnabled(false);
    auto renderer = std::make_unique<platform::Renderer>();
    std::string initError;
    if (!renderer->Init(initError)) {
        state.SkipWithError(("the renderer cannot start: " + initError).c_str());
        return;
    }

    bench::BenchLevel level;
    std::string contentError;
    if (!level.Prepare(items, contentError)) {
        state.SkipWithError(contentError.c_str());
        return;
    }
    GAME::Content& content = level.content;
    {
        auto engine = std::make_unique<platform::Engine>();
        std::unique_ptr<GAME::GameRuntime> runtime = GAME::BootGame(*engine, content);
        GAME::AttachWorldRendering(*engine, *renderer);  // the program's feed
        for (int i = 0; i < 3; ++i) engine->Tick(kFrame);
        GAME::Events::Levels.StartLevel.Raise();
        for (int i = 0; i < 60; ++i) engine->Tick(kFrame);  // the items fall in, the panels finish showing

        const platform::Camera* cam = platform::Camera::Main();
        const GAME::ItemRefs* held = GAME::Refs::Items.empty() ? nullptr : GAME::Refs::Items.front();
        if (!cam || !held) {
            state.SkipWithError("no camera or no items");
            return;
        }
        const platform::Vec3 start = cam->WorldToScreenPoint(held->GetObject().transform.GetPosition());
        platform::Input::SetPointer({start.x, start.y}, true);
        engine->Tick(kFrame);
        // The first frames build the meshes and grow the buffers to this frame's size.
        for (int i = 0; i < 3; ++i) {
            renderer->Draw(*engine);
            glFinish();
            window.SwapBuffers();
        }

        float t = 0.0f;
        uint64_t allocs = 0;
        double threadCpu = 0.0;
        double itemDraws = 0.0;
        double drawn = 0.0;       // the measured (manual) time, summed
        double finished = 0.0;    // Draw and the driver finishing the frame, summed
        double processCpu = 0.0;  // ...and the CPU every thread spent on it
        int64_t frames = 0;
        for (auto _ : state) {
            t += kFrame;
            const platform::Vec3 p = cam->WorldToScreenPoint(
                platform::Vec3(1.8f * std::sin(t * 1.7f), 0.0f, 1.5f * std::cos(t * 1.3f)));
            platform::Input::SetPointer({p.x, p.y}, true);
            engine->Tick(kFrame);

            const uint64_t before = AllocCounter::Count();
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = ThreadSeconds();
            const double p0 = ProcessSeconds();
            renderer->Draw(*engine);
            threadCpu += ThreadSeconds() - c0;
            itemDraws += renderer->ItemDrawSeconds();
            const auto t1 = std::chrono::steady_clock::now();
            allocs += AllocCounter::Count() - before;
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            drawn += std::chrono::duration<double>(t1 - t0).count();
            ++frames;

            glFinish();
            finished += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            processCpu += ProcessSeconds() - p0;
            window.SwapBuffers();
            window.PollEvents();
        }
        state.counters["draw_calls"] = static_cast<double>(renderer->DrawCalls());
        state.counters["triangles"] = static_cast<double>(renderer->Triangles());
        state.counters["allocs_per_frame"] =
            benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
        state.counters["draw_thread_cpu_us"] =
            benchmark::Counter(frames ? threadCpu * 1e6 / static_cast<double>(frames) : 0.0);
        state.counters["items"] = static_cast<double>(GAME::Refs::Items.size());
        // The frame without the time inside the item draw calls, where a software driver rasterises.
        const double perFrame = frames ? 1e6 / static_cast<double>(frames) : 0.0;
        state.counters["item_draw_calls_us"] = benchmark::Counter(itemDraws * perFrame);
        state.counters["submit_without_item_draws_us"] = benchmark::Counter((drawn - itemDraws) * perFrame);
        state.counters["frame_finished_us"] = benchmark::Counter(finished * perFrame);
        state.counters["frame_cpu_us"] = benchmark::Counter(processCpu * perFrame);
        platform::Input::SetPointer({start.x, start.y}, false);
        renderer->SetWorldFeed(nullptr);
        engine->UnloadAll();
        runtime.reset();
    }
    renderer.reset();  // its GL objects go before the window's context
    GAME::Settings::Reset();
    GAME::Refs::Reset();
}

BENCHMARK(RenderFrameItems)
    ->Name("RenderFrame/Items")
    ->Arg(20)
    ->Arg(60)
    ->Arg(120)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

#endif  // PAIRDROP_DESKTOP
