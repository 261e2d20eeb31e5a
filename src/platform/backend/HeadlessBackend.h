#pragma once
// HeadlessBackend: drives the Engine's frame loop without a window. Time is advanced by the caller
// (tests, the bot, benchmarks) or follows the wall clock (the `--headless` program without --frames).

#include <atomic>
#include <cstdint>

namespace platform {

class Engine;

class HeadlessBackend {
public:
    explicit HeadlessBackend(Engine& engine) : _engine(engine) {}

    // Runs `frames` frames of `frameSeconds` each; stops early once the engine has quit.
    // Returns the number of frames run.
    int64_t RunFrames(int64_t frames, float frameSeconds);
    // Runs at the target frame rate on the wall clock until `stop` becomes true or the engine quits.
    void RunRealtime(const std::atomic<bool>& stop);

private:
    Engine& _engine;
};

}  // namespace platform
