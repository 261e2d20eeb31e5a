// Startup/FirstFrame: milliseconds from spawning the program to its first drawn frame in a window
// (the lobby of a fresh save: `pairdrop --timings --frames 2` in a new data directory says "first
// frame drawn" on stderr once that frame is finished), measured beside the floor: pairdrop-window-floor
// opens the same window and GL 3.3 context, steps a Bullet box and draws one cleared frame. The two run
// in turn, so a busy machine slows both alike. Needs a display (run under `xvfb-run -a`).
//
// Time: the game's start (manual time). Counters: game_ms and floor_ms (medians), ratio (their quotient).

#ifdef PAIRDROP_DESKTOP

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildRun.h"

namespace {

// The seconds from spawning `argv` to the line of its stderr that holds "first frame drawn"; negative
// when it never came (the program failed or has no display).
double SecondsToFirstFrame(const std::vector<std::string>& args) {
    double seconds = -1.0;
    std::string seen;
    const bench::ChildResult run = bench::RunChild(args, [&](std::string_view chunk, double now) {
        if (seconds >= 0.0) return;
        seen.append(chunk);
        if (seen.find("first frame drawn") != std::string::npos) seconds = now;
    });
    return run.ok ? seconds : -1.0;
}

void StartupFirstFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string game = (dir / "pairdrop").string();
    const std::string floor = (dir / "pairdrop-window-floor").string();
    std::vector<double> games, floors;
    for (auto _ : state) {
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("pairdrop-startup-" + std::to_string(getpid()));
        std::filesystem::remove_all(data);
        const double g = SecondsToFirstFrame(
            {game, "--window", "540x1170", "--frames", "2", "--timings", "--data-dir", data.string()});
        std::filesystem::remove_all(data);
        const double f = SecondsToFirstFrame({floor, "--window", "540x1170"});
        if (g < 0.0 || f < 0.0) {
            state.SkipWithError(g < 0.0 ? "pairdrop drew no first frame" : "the floor drew no first frame");
            return;
        }
        state.SetIterationTime(g);
        games.push_back(g * 1e3);
        floors.push_back(f * 1e3);
    }
    const double gm = bench::Median(games), fm = bench::Median(floors);
    state.counters["game_ms"] = gm;
    state.counters["floor_ms"] = fm;
    state.counters["ratio"] = fm > 0.0 ? gm / fm : 0.0;
}

BENCHMARK(StartupFirstFrame)
    ->Name("Startup/FirstFrame")
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

#endif  // PAIRDROP_DESKTOP
