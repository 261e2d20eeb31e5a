/*
 * Runs one frame for whichever backend owns the loop. False means this frame was not ticked, so
 * callers count only true results.
 */
#include "platform/backend/Backend.h"

#include "platform/engine/Engine.h"

namespace platform {

bool Backend::Step(Engine& engine, const LoopOptions& options, int64_t frame, float seconds,
                   const BeforeTick& beforeTick, const AfterTick& afterTick) {
    if (engine.HasQuit()) return false;
    if (options.frames && frame >= *options.frames) return false;
    if (options.stop && options.stop->load()) return false;
    const FrameStart start = beforeTick ? beforeTick(frame) : FrameStart::Draw;
    if (start == FrameStart::Stop) return false;
    // Set before Tick, because the render hook reads it through DrawsThisFrame while the engine is
    // ticking.
    _draw = start == FrameStart::Draw;
    engine.Tick(seconds);
    if (afterTick) afterTick(seconds);
    return true;
}

}  // namespace platform
