#pragma once
// Time: the frame clock of the running Engine.
//   DeltaTime()         scaled seconds of this frame (the fixed step while inside FixedUpdate)
//   UnscaledDeltaTime() real seconds of this frame
//   TimeScale()         0 stops game time: routine waits, tweens and physics stand still
//   GameTime()/RealTime() seconds since the engine started, scaled / unscaled
// Written only by the Engine; read by everyone.

#include <cstdint>

namespace platform {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    double gameTime = 0.0;
    double realTime = 0.0;
    double fixedAccumulator = 0.0;
    uint64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
};

class Time {
public:
    static float DeltaTime() { return _s.inFixedStep ? _s.fixedDeltaTime : _s.deltaTime; }
    static float UnscaledDeltaTime() { return _s.unscaledDeltaTime; }
    static float TimeScale() { return _s.timeScale; }
    static void SetTimeScale(float scale) { _s.timeScale = scale < 0.0f ? 0.0f : scale; }
    static float FixedDeltaTime() { return _s.fixedDeltaTime; }
    static double GameTime() { return _s.gameTime; }
    static double RealTime() { return _s.realTime; }
    static uint64_t FrameCount() { return _s.frameCount; }
    static int TargetFrameRate() { return _s.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _s.targetFrameRate = fps; }

private:
    friend class Engine;
    using State = TimeState;
    static inline TimeState _s{};
};

}  // namespace platform
