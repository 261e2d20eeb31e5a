#pragma once
// WebBackend: the page's canvas (`#canvas`) with a WebGL 2 context; the browser calls our frame
// (emscripten_set_main_loop on requestAnimationFrame). Built only for the browser.
//
// Contracts
//   - Open makes the WebGL 2 context current, or returns false with one line (no WebGL 2).
//   - The canvas fills the page (its CSS); every frame its drawing buffer follows the CSS size times
//     the device pixel ratio, capped at kMaxPixelRatio, so it follows resizes and rotation;
//     Screen::width/height are the buffer's pixels.
//   - The finger is the first touch on the canvas until it lifts or is cancelled; a second finger is
//     ignored, as a second mouse button is on the desktop. The left mouse button is a finger too; a
//     release anywhere on the page arrives. Touches are not turned into mouse events by the browser.
//     SetMouseEnabled(false) (the bot drives the pointer) leaves Input alone.
//   - Escape, the backquote and F3 become Input::PressKey (pause, console, frame-rate readout).
//   - When the page is hidden (another tab, the phone's home screen: a phone may kill the tab next)
//     the onHidden hook runs; when it is shown again, onShown.
//   - RunThen never returns (see Backend): each browser frame runs Step; with Timing::WallClock once
//     with the real time since the last (capped at 0.25 s), with Timing::Fixed as many fixed frames
//     as fit in kFixedBudgetMs, drawing only the last one beforeTick lets draw. When the loop ends
//     the main loop is cancelled and `end` runs.

#include <functional>
#include <string>

#include "platform/backend/Backend.h"

namespace platform {

class WebBackend : public Backend {
public:
    static constexpr double kMaxPixelRatio = 2.0;
    static constexpr double kFixedBudgetMs = 12.0;

    WebBackend() = default;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    bool Open(std::string& error);
    int64_t Run(Engine& engine, const LoopOptions& options, const BeforeTick& beforeTick,
                const AfterTick& afterTick) override;
    void RunThen(Engine& engine, const LoopOptions& options, const BeforeTick& beforeTick,
                 const AfterTick& afterTick, const RunEnd& end) override;
    void SetMouseEnabled(bool enabled) { _mouse = enabled; }
    void OnVisibility(std::function<void()> onHidden, std::function<void()> onShown);
    // A screen point (drawing-buffer pixels, y up) in the page's CSS pixels (y down): where Pointer
    // would have to be told to land there.
    void ToCss(float x, float y, double& cssX, double& cssY) const;

    // Called by the page's event handlers (kept public for the C callbacks).
    void Pointer(double cssX, double cssY, bool pressed);
    void KeyDown(const char* code);
    void Visibility(bool hidden);
    bool TouchStarted(long id) {
        if (_touch >= 0) return false;
        _touch = id;
        return true;
    }
    bool IsFinger(long id) const { return _touch == id; }
    void TouchEnded() { _touch = -1; }

private:
    static void Frame(void* self);
    void FrameOnce();
    void UpdateSize();

    Engine* _engine = nullptr;
    LoopOptions _options;
    BeforeTick _beforeTick;
    AfterTick _afterTick;
    RunEnd _end;
    std::function<void()> _onHidden;
    std::function<void()> _onShown;
    int64_t _frame = 0;
    double _lastMs = -1.0;
    double _ratio = 1.0;
    long _touch = -1;
    bool _mouse = true;
};

}  // namespace platform
