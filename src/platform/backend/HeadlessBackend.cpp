/*
 * Ticks the engine in a plain loop with nothing to show, either flat out or paced by sleeping, and
 * returns the frames ticked.
 */
#include "platform/backend/HeadlessBackend.h"

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/time/Time.h"

namespace platform {

int64_t HeadlessBackend::Run(Engine& engine, const LoopOptions& options, const BeforeTick& beforeTick,
                             const AfterTick& afterTick) {
    int64_t frame = 0;
    if (options.timing == LoopOptions::Timing::Fixed) {
        while (Step(engine, options, frame, kFrameSeconds, beforeTick, afterTick)) ++frame;
        return frame;
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (true) {
        const int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
        const auto length = std::chrono::microseconds(1000000 / fps);
        const auto now = Clock::now();
        const float seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        if (!Step(engine, options, frame, seconds, beforeTick, afterTick)) break;
        ++frame;
        // Counting from the frame's start takes the tick's own time out of the wait: at 60 frames
        // a second, a 5 ms tick leaves about 11.7 ms.
        std::this_thread::sleep_until(now + length);
    }
    return frame;
}

}  // namespace platform
