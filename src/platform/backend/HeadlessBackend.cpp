#include "platform/backend/HeadlessBackend.h"

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"

namespace platform {

int64_t HeadlessBackend::RunFrames(int64_t frames, float frameSeconds) {
    int64_t run = 0;
    while (run < frames && !_engine.HasQuit()) {
        _engine.Tick(frameSeconds);
        ++run;
    }
    return run;
}

void HeadlessBackend::RunRealtime(const std::atomic<bool>& stop) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!stop.load() && !_engine.HasQuit()) {
        const int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
        const auto frame = std::chrono::microseconds(1000000 / fps);
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        _engine.Tick(dt);
        std::this_thread::sleep_until(now + frame);
    }
}

}  // namespace platform
