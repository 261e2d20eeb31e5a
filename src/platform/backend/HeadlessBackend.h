#pragma once
// HeadlessBackend: drives the Engine's frame loop without a window (tests, the bot, benchmarks, the
// `--headless` program). Draws nothing: Draw and Skip from beforeTick are the same here.
//
// Contracts
//   - Timing::Fixed ticks kFrameSeconds per frame with no waiting.
//   - Timing::WallClock ticks the real time since the previous frame and sleeps to the target frame
//     rate (Time::TargetFrameRate, 60 when unset).

#include "platform/backend/Backend.h"

namespace platform {

class HeadlessBackend : public Backend {
public:
    int64_t Run(Engine& engine, const LoopOptions& options, const BeforeTick& beforeTick,
                const AfterTick& afterTick) override;
};

}  // namespace platform
