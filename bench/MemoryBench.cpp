// Memory/PeakWindowed/N: the peak memory (maximum resident set size) of the windowed game while the
// bot plays N levels from a fresh save (`pairdrop --window 540x1170 --autoplay N --seed 1`), beside two
// floors run in turn with it at the same window size: pairdrop-window-floor (the same window and GL
// 3.3 context and a Bullet world stepped once, one cleared frame) and `pairdrop-window-floor --draw`
// (and one textured triangle drawn through a program of its own: the least any window that draws
// costs, which under a software driver includes its shader JIT). Needs a display (run under
// `xvfb-run -a`). N = 2 (about 6 s a run) and 30 (the whole target's run, about 12 minutes).
//
// Before the first timed run the game starts once and draws two frames, so Mesa's shader cache holds
// its programs as it does on any run after the first; a cold cache adds a few MB.
//
// Time: the game's run (manual time). Counters (medians over the iterations, MB of 1000 kB):
// game_mb, floor_mb, drawing_floor_mb, over_drawing_floor_mb (game_mb - drawing_floor_mb: what the
// game's own data and programs add) and ratio (game_mb / floor_mb).

#ifdef PAIRDROP_DESKTOP

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildRun.h"

namespace {

constexpr const char* kWindow = "540x1170";

// The peak of one run in MB, or a negative number when the program failed.
double PeakMegabytes(const std::vector<std::string>& args, double* seconds = nullptr) {
    const bench::ChildResult run = bench::RunChild(args);
    if (seconds) *seconds = run.seconds;
    return run.ok ? static_cast<double>(run.peakKilobytes) / 1000.0 : -1.0;
}

void MemoryPeakWindowed(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    const std::string levels = std::to_string(state.range(0));
    const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string game = (dir / "pairdrop").string();
    const std::string floor = (dir / "pairdrop-window-floor").string();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("pairdrop-memory-" + std::to_string(getpid()));
    auto freshGame = [&](const std::vector<std::string>& extra, double* seconds) {
        std::filesystem::remove_all(data);
        std::vector<std::string> args{game, "--window", kWindow, "--seed", "1", "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const double mb = PeakMegabytes(args, seconds);
        std::filesystem::remove_all(data);
        return mb;
    };
    if (freshGame({"--frames", "2"}, nullptr) < 0.0) {
        state.SkipWithError("pairdrop did not start in a window");
        return;
    }
    std::vector<double> games, floors, drawingFloors;
    for (auto _ : state) {
        double seconds = 0.0;
        const double g = freshGame({"--autoplay", levels}, &seconds);
        const double f = PeakMegabytes({floor, "--window", kWindow});
        const double d = PeakMegabytes({floor, "--window", kWindow, "--draw"});
        if (g < 0.0 || f < 0.0 || d < 0.0) {
            state.SkipWithError(g < 0.0 ? "pairdrop's run failed" : "a floor program failed");
            return;
        }
        state.SetIterationTime(seconds);
        games.push_back(g);
        floors.push_back(f);
        drawingFloors.push_back(d);
    }
    const double gm = bench::Median(games), fm = bench::Median(floors), dm = bench::Median(drawingFloors);
    state.counters["game_mb"] = gm;
    state.counters["floor_mb"] = fm;
    state.counters["drawing_floor_mb"] = dm;
    state.counters["over_drawing_floor_mb"] = gm - dm;
    state.counters["ratio"] = fm > 0.0 ? gm / fm : 0.0;
}

BENCHMARK(MemoryPeakWindowed)
    ->Name("Memory/PeakWindowed")
    ->Arg(2)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(MemoryPeakWindowed)
    ->Name("Memory/PeakWindowed")
    ->Arg(30)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

#endif  // PAIRDROP_DESKTOP
