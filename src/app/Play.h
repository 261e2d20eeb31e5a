#pragma once
// Play: one run of the booted game on a backend: the bot's levels (--autoplay) or a person's play
// (a window) or a headless run, until its end. Returns the program's exit code.
//
// Contracts
//   - --autoplay: the bot steps before each Tick at the fixed frame step until it is done, the frame
//     limit or the engine quits; its report goes to `report` (text, or one JSON object with --json).
//     Exit code 1 when it stopped for another reason than running out of lives.
//   - Otherwise the loop runs until the window closes, --frames, the engine quits, or SIGINT/SIGTERM
//     (the caller's Engine::Quit then saves). Headless with --frames ticks the fixed frame step; a
//     window and an endless headless run follow the wall clock.
//   - The exit code goes to `done` when the run ends. Desktop and headless: before Play returns. The
//     browser: from the page's frame once the loop ends, Play itself never returning (see
//     Backend::RunThen); so nothing of the run lives on Play's stack.

#include <functional>
#include <ostream>

#include "app/FrameHooks.h"
#include "app/Options.h"

namespace platform {
class Backend;
class Engine;
}  // namespace platform

namespace GAME {

struct GameRuntime;

void Play(const Options& options, platform::Engine& engine, GameRuntime& runtime, platform::Backend& backend,
          FrameHooks& hooks, std::ostream& report, const std::function<void(int exitCode)>& done);

}  // namespace GAME
