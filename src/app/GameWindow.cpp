/*
 * Shows the game in a desktop window and takes pictures of it. Open must succeed before Attach,
 * which installs the drawing hook and creates either the named shots or the gallery. For a bot's
 * run, BotFrame decides whether a frame is drawn, the hook draws it, and AfterTick then lets the
 * picture takers use the result.
 */
#include "app/GameWindow.h"

#include <utility>

#include "platform/console/DevConsoleOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "platform/services/PhaseTimer.h"
#include "scenes/WorldRendering.h"

namespace GAME {

std::unique_ptr<GameWindow> GameWindow::Open(const Options& options, std::string& error,
                                             platform::PhaseTimer* timings) {
    std::unique_ptr<GameWindow> window(new GameWindow(options));
    platform::DesktopBackend::Options windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    // Starts before there is a GL context, so it must not need one; Init waits until the window is
    // open.
    window->_renderer.StartFontBake();
    if (!window->_backend.Open(windowOptions, error)) return nullptr;
    if (timings) timings->Mark("window and GL context");
    if (!window->_renderer.Init(error, timings)) {
        error = "cannot draw in the window: " + error;
        return nullptr;
    }
    return window;
}

void GameWindow::Attach(platform::Engine& engine, platform::DevConsole& console) {
    AttachWorldRendering(engine, _renderer);
    engine.SetRenderHook([this, &engine] {
        if (!_backend.DrawsThisFrame()) return;
        _renderer.Draw(engine);
        if (_onFirstFrame) {
            _renderer.Finish();  // a software driver draws on its own threads: the frame is done here
            // The member is emptied before the callback runs, so it cannot be called a second
            // time.
            std::exchange(_onFirstFrame, nullptr)();
        }
    });
    // The gallery wins over the named shots, so at most one of the two exists.
    if (_options.gallery)
        _gallery = std::make_unique<Gallery>(_options.shotsDir, engine, _renderer);
    else if (!_options.shotsDir.empty())
        _shots = std::make_unique<Shots>(_options.shotsDir, engine, _renderer);
    platform::DevConsoleOverlay::Create(engine, console);  // opened with the backquote key
}

void GameWindow::Detach(platform::Engine& engine) {
    // The hook goes first; the shots and the gallery follow while the engine and renderer they
    // were given still exist.
    engine.SetRenderHook(nullptr);
    _shots.reset();
    _gallery.reset();
}

platform::FrameStart GameWindow::BotFrame(int64_t frame) const {
    if (_gallery) return _gallery->DueNow() ? platform::FrameStart::Draw : platform::FrameStart::Skip;
    // Asks one frame ahead, because the shot is taken only after this frame's tick.
    const bool due = _shots && _shots->DueWithin(platform::kFrameSeconds);
    // Without fast shots, frames 0, 2, 4 are drawn, and an odd one only when a shot is due.
    // fastShots without a shots folder has no effect, as `_shots` is null.
    const bool draw = due || (!(_shots && _options.fastShots) && frame % 2 == 0);
    return draw ? platform::FrameStart::Draw : platform::FrameStart::Skip;
}

void GameWindow::AfterTick(float seconds) {
    // Limited to drawn frames, because the file is made from the picture just drawn.
    if (_backend.DrawsThisFrame() && platform::Input::GetKeyDown(platform::Key::F12)) {
        const std::filesystem::path dir =
            _options.shotsDir.empty() ? std::filesystem::path(".") : _options.shotsDir;
        const std::filesystem::path path = dir / ("screenshot-" + std::to_string(++_f12Count) + ".png");
        if (_renderer.SaveScreenshot(path.string()))
            platform::Log::Info("screenshot: " + path.string());
        else
            platform::Log::Error("cannot write the screenshot " + path.string());
    }
    if (_shots) _shots->AfterFrame(seconds);
    if (_gallery) _gallery->AfterFrame(seconds);
}

}  // namespace GAME
