#pragma once
// GameWindow: the desktop program's window: the desktop backend and its GL renderer drawing the
// engine's frames, the named screenshots of --shots, F12 and the developer console overlay.
//
// Contracts
//   - Open opens the window (its size: `width`x`height`, 0x0 fits the monitor) and the renderer
//     before any scene is built, so the scenes see the real screen shape; nullptr and one line in
//     `error` when either cannot (the caller exits with 3 and suggests --headless).
//   - Attach, once the scenes are booted, makes the renderer draw in the engine's render hook (only
//     the frames the backend draws) and starts the shots and the console overlay; Detach clears the
//     render hook before the scenes go.
//   - F12 writes screenshot-N.png (N from 1 in this run) into the --shots folder, else the current one.
//   - With --gallery the window writes the item sheets (Gallery.h) instead of the named shots and
//     draws only the frames they are taken from.
//   - With --fast-shots the bot's frames are drawn only when a shot falls due; otherwise every second
//     frame (30 a second of game time) and whenever a shot falls due.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/FrameHooks.h"
#include "app/Gallery.h"
#include "app/Shots.h"
#include "platform/backend/DesktopBackend.h"
#include "platform/render/Renderer.h"

namespace platform {
class DevConsole;
class Engine;
class PhaseTimer;
}  // namespace platform

namespace GAME {

class GameWindow : public FrameHooks {
public:
    struct Options {
        int width = 0;
        int height = 0;
        std::filesystem::path shotsDir;  // empty: no named shots; F12 writes into the current folder
        bool fastShots = false;
        bool gallery = false;  // the item sheets into shotsDir instead of the named shots
    };

    // `timings`, when given, gets a mark for the window and context and for each step of the renderer's
    // start.
    static std::unique_ptr<GameWindow> Open(const Options& options, std::string& error,
                                            platform::PhaseTimer* timings = nullptr);
    // Called once, when the first frame is drawn and finished by the driver (the start-up report).
    void OnFirstFrame(std::function<void()> callback) { _onFirstFrame = std::move(callback); }

    platform::DesktopBackend& Backend() { return _backend; }
    bool Windowed() const override { return true; }
    void Attach(platform::Engine& engine, platform::DevConsole& console) override;
    void Detach(platform::Engine& engine) override;

    void BotPlays() override { _backend.SetMouseEnabled(false); }
    platform::FrameStart BotFrame(int64_t frame) const override;
    bool HoldsBot() const override { return _shots && _shots->HoldsBot(); }
    bool ShotsPending() const override { return _shots && _shots->AnyPending(); }
    bool GalleryDone() const override { return !_gallery || _gallery->Done(); }
    bool GalleryFailed() const override { return _gallery && _gallery->Failed(); }
    void AfterTick(float seconds) override;

private:
    explicit GameWindow(Options options) : _options(std::move(options)) {}

    Options _options;
    platform::DesktopBackend _backend;
    platform::Renderer _renderer;
    std::unique_ptr<Shots> _shots;
    std::unique_ptr<Gallery> _gallery;
    int _f12Count = 0;
    std::function<void()> _onFirstFrame;
};

}  // namespace GAME
