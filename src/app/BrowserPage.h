#pragma once
// BrowserPage: the browser build's page: the web backend and the GL renderer drawing the engine's
// frames into the canvas, the console overlay, the page's address as the command line and the
// bot's report in the page. Built only for the browser (as GameWindow is only for the desktop).
//
// Contracts
//   - QueryArguments turns the page's query into the program's arguments: `autoplay=N` into
//     `--autoplay N --json` (the report is JSON, as a test reads it), `seed`, `platform`, `frames` and
//     `console` (repeatable) into their options, a bare `verbose` into `--verbose`; other names are
//     left out with one line on the console. `--content /content --data-dir /data` (the preloaded
//     content; the analytics reports stay in the page's memory) come first.
//   - Open creates the WebGL 2 context and the renderer before any scene is built; nullptr and one
//     line in `error` when either cannot (the caller shows it on the page).
//   - Attach draws in the engine's render hook (the frames the backend draws) and saves when the
//     page is hidden: Engine::Pause(true) then a save, since a phone may kill a hidden tab; shown
//     again, Engine::Pause(false).
//   - ShowReport writes the bot's report into `<pre id="report">` and the console.
//   - ShowError puts one line into the page's `#notice` (and the console).
//   - With `testhooks` in the query (QueryArguments takes it; it is no option of the program),
//     ExportTestState defines `window.pairdropTestState()` for the web test: the game's own view of
//     the screen as an object { tutorial, views, hole: [x, y], items: [{ id, group, states, free,
//     at: [x, y], press: [x, y] or null }] } in the page's CSS pixels (y down), from the game's camera;
//     `press` is a point a touch takes the item at (the touch areas decide), null when none does.
//     Without the flag nothing is defined.

#include <memory>
#include <string>
#include <vector>

#include "app/FrameHooks.h"
#include "platform/backend/WebBackend.h"
#include "platform/render/Renderer.h"

namespace platform {
class InputRouter;
}

namespace GAME {

class BrowserPage : public FrameHooks {
public:
    static std::vector<std::string> QueryArguments();
    static std::unique_ptr<BrowserPage> Open(std::string& error);
    static void ShowReport(const std::string& report);
    static void ShowError(const std::string& line);

    platform::WebBackend& Backend() { return _backend; }
    bool Windowed() const override { return true; }
    void Attach(platform::Engine& engine, platform::DevConsole& console) override;
    void Detach(platform::Engine& engine) override;
    void BotPlays() override { _backend.SetMouseEnabled(false); }
    void ExportTestState(const platform::InputRouter& input);

private:
    BrowserPage() = default;

    platform::WebBackend _backend;
    platform::Renderer _renderer;
};

}  // namespace GAME
