#include "harness/GameHarness.h"

#include <gtest/gtest.h>

#include "core/GameServices.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "scenes/Scenes.h"

namespace GAME::test {

Content LoadTestContent() {
    Content c;
    std::string error;
    if (!LoadContent(DefaultContentDirectory(), c, error)) ADD_FAILURE() << error;
    return c;
}

GameHarness::GameHarness(platform::RuntimePlatform runtime) : content(LoadTestContent()), _runtime(runtime) {
    // 2026-06-01 12:00 local, a fixed, ordinary moment.
    clock.Set(639159120000000000LL);
}

GameHarness::~GameHarness() {
    _engine.reset();
    GameServices::Reset();
    Settings::Reset();
    Refs::Reset();
}

void GameHarness::Boot() {
    _engine.reset();
    Settings::Reset();
    Refs::Reset();
    platform::PlatformInfo::Set(_runtime);
    GameServices::store = &store;
    GameServices::clock = &clock;
    _engine = std::make_unique<platform::Engine>();
    BootGame(*_engine, content);
    // Frame 1 runs Preload's first frame (load, audio, request Game); Game loads at its end;
    // frame 2 runs the game scene's first frame (sessionsCount + 1, GameStarted).
    Frames(2);
}

void GameHarness::Frames(int count) {
    for (int i = 0; i < count && _engine && !_engine->HasQuit(); ++i) _engine->Tick(kFrame);
}

void GameHarness::Tick(float seconds) {
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    Frames(frames < 1 ? 1 : frames);
}

void GameHarness::Pause(bool paused) { _engine->Pause(paused); }

void GameHarness::Quit() {
    if (!_engine) return;
    _engine->Quit();
    _engine.reset();
}

void GameHarness::Relaunch() {
    Quit();
    Boot();
}

}  // namespace GAME::test
