#pragma once
// Backend: what drives the Engine's frame loop on one target (headless, the desktop window, later the
// browser's page). Each backend owns its loop; the program hands it two hooks and waits for Run to end.
//
// Contracts
//   - Every frame: the backend's own input (events of the window, if any), then beforeTick, then
//     Engine::Tick, then afterTick, then the frame is shown (if the backend shows one and it was drawn).
//   - beforeTick gets the frame's index (0 first) and returns Stop to end the loop before that frame's
//     Tick, Draw to run and draw it, or Skip to run it without drawing (a slow software GL keeps up).
//     An empty hook means Draw for every frame; an empty afterTick does nothing.
//   - Run ends when the engine has quit, `frames` frames have run, `stop` turned true (a signal
//     handler sets it), beforeTick said Stop, or the window was closed. The caller then quits the engine
//     (the saving quit path).
//   - Timing::Fixed advances kFrameSeconds per frame as fast as the machine goes (the bot, tests);
//     Timing::WallClock follows real time, capped per frame by the backend.
//   - RunThen runs the same loop and then calls `end` with the frames ticked. Where the loop runs on
//     the caller's stack (desktop, headless) it is Run followed by `end`, before RunThen returns; where
//     the page calls each frame (the browser) RunThen does not come back and `end` is the only way on,
//     so the hooks and `end` must not refer to the caller's locals (only to objects that outlive main).

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

class Engine;

// One frame of a fixed-step run: 60 frames a second of game time.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

enum class FrameStart { Draw, Skip, Stop };

using BeforeTick = std::function<FrameStart(int64_t frame)>;
using AfterTick = std::function<void(float seconds)>;
using RunEnd = std::function<void(int64_t frames)>;

struct LoopOptions {
    enum class Timing { Fixed, WallClock };
    Timing timing = Timing::WallClock;
    std::optional<int64_t> frames;            // stop after this many frames
    const std::atomic<bool>* stop = nullptr;  // stop once this turns true
};

class Backend {
public:
    virtual ~Backend() = default;
    // Runs frames until one of the ends above; returns the number of frames ticked.
    virtual int64_t Run(Engine& engine, const LoopOptions& options, const BeforeTick& beforeTick,
                        const AfterTick& afterTick) = 0;
    virtual void RunThen(Engine& engine, const LoopOptions& options, const BeforeTick& beforeTick,
                         const AfterTick& afterTick, const RunEnd& end) {
        const int64_t frames = Run(engine, options, beforeTick, afterTick);
        if (end) end(frames);
    }
    // True while the frame being ticked is to be drawn (the render hook asks).
    bool DrawsThisFrame() const { return _draw; }

protected:
    // Shared by the backends: the end conditions and the hook calls around one Tick. `seconds` is the
    // frame's length; false: the loop ends before this frame.
    bool Step(Engine& engine, const LoopOptions& options, int64_t frame, float seconds,
              const BeforeTick& beforeTick, const AfterTick& afterTick);

private:
    bool _draw = true;
};

}  // namespace platform
