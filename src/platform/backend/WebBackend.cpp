/*
 * Runs the engine inside a browser page, where the page calls each frame and delivers input
 * through callbacks. Open creates the WebGL context and registers the handlers with this object as
 * their data, so the object has to outlive them. RunThen stores the loop's engine pointer, options
 * and hooks in members and hands control to the browser; FrameOnce then picks them up on every
 * browser frame until Step refuses one. UpdateSize sets the pixel ratio that Pointer and ToCss
 * convert with.
 */
#include "platform/backend/WebBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";

WebBackend* Self(void* data) {
    return static_cast<WebBackend*>(data);
}

// An event can list touches that did not change, hence the isChanged test. A start claims the
// finger only when none is held; later events count only for that finger, and lifting it frees the
// slot for the next touch.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    WebBackend* self = Self(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (self->TouchStarted(t.identifier)) self->Pointer(t.targetX, t.targetY, true);
        } else if (self->IsFinger(t.identifier)) {
            const bool lifted = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
            self->Pointer(t.targetX, t.targetY, !lifted);
            if (lifted) self->TouchEnded();
        }
    }
    return EM_TRUE;  // no emulated mouse events after the touch, no page scrolling
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    // A move does not report a changed button, so the held state comes from the buttons mask,
    // whose bit 0 is the left button: 3 (left and right) counts as pressed, 2 (right alone) does
    // not.
    const bool pressed =
        type == EMSCRIPTEN_EVENT_MOUSEDOWN || (type == EMSCRIPTEN_EVENT_MOUSEMOVE && (e->buttons & 1));
    Self(data)->Pointer(e->targetX, e->targetY, pressed);
    return EM_TRUE;
}

// Auto-repeat is dropped, so a held key acts once. Returning EM_FALSE leaves the browser's own
// handling of the key in place.
EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* data) {
    if (e->repeat) return EM_FALSE;
    Self(data)->KeyDown(e->code);
    return EM_FALSE;
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    Self(data)->Visibility(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

bool WebBackend::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.antialias = EM_TRUE;
    attributes.alpha = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        error = "this browser offers no WebGL 2 context";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &OnMouse);
    // Moves and the release anywhere on the page: a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &OnVisibilityChange);
    UpdateSize();
    return true;
}

void WebBackend::UpdateSize() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    // The lower bound of 1 also keeps ToCss from dividing by zero. On a 390x844 canvas, a device
    // ratio of 3 is capped to 2 and gives a 780x1688 buffer.
    _ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    const int width = std::max(1, static_cast<int>(cssWidth * _ratio + 0.5));
    const int height = std::max(1, static_cast<int>(cssHeight * _ratio + 0.5));
    // Setting a canvas's size clears it even when the size is the same, so this happens only on a
    // change.
    if (width != Screen::width || height != Screen::height) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
        Screen::width = width;
        Screen::height = height;
    }
}

// At ratio 2 and height 1688, CSS (100, 200) becomes (200, 1288), the y axis turning from down to
// up; ToCss does the reverse.
void WebBackend::Pointer(double cssX, double cssY, bool pressed) {
    if (!_mouse) return;
    const float x = static_cast<float>(cssX * _ratio);
    const float y = static_cast<float>(static_cast<double>(Screen::height) - cssY * _ratio);
    Input::SetPointer(Vec2(x, y), pressed);
}

void WebBackend::ToCss(float x, float y, double& cssX, double& cssY) const {
    cssX = static_cast<double>(x) / _ratio;
    cssY = (static_cast<double>(Screen::height) - static_cast<double>(y)) / _ratio;
}

void WebBackend::KeyDown(const char* code) {
    if (std::strcmp(code, "Escape") == 0) Input::PressKey(platform::Key::Escape);
    if (std::strcmp(code, "Backquote") == 0) Input::PressKey(platform::Key::Backquote);
    if (std::strcmp(code, "F3") == 0) Input::PressKey(platform::Key::F3);
}

void WebBackend::OnVisibility(std::function<void()> onHidden, std::function<void()> onShown) {
    _onHidden = std::move(onHidden);
    _onShown = std::move(onShown);
}

void WebBackend::Visibility(bool hidden) {
    const std::function<void()>& hook = hidden ? _onHidden : _onShown;
    if (hook) hook();
}

int64_t WebBackend::Run(Engine& engine, const LoopOptions& options, const BeforeTick& beforeTick,
                        const AfterTick& afterTick) {
    RunThen(engine, options, beforeTick, afterTick, nullptr);
    return _frame;  // not reached: the page calls the frames from here on
}

void WebBackend::RunThen(Engine& engine, const LoopOptions& options, const BeforeTick& beforeTick,
                         const AfterTick& afterTick, const RunEnd& end) {
    // Kept here, not on the caller's stack: the browser unwinds that stack once the loop is set.
    _engine = &engine;
    _options = options;
    _beforeTick = beforeTick;
    _afterTick = afterTick;
    _end = end;
    _frame = 0;
    // Must come last, as the final argument makes Emscripten leave this function by a throw, so
    // nothing after it runs. The 0 asks for the browser's own animation-frame rate.
    emscripten_set_main_loop_arg(&WebBackend::Frame, this, 0, EM_TRUE);
}

void WebBackend::Frame(void* self) {
    Self(self)->FrameOnce();
}

void WebBackend::FrameOnce() {
    UpdateSize();
    const double start = emscripten_get_now();
    bool running = true;
    if (_options.timing == LoopOptions::Timing::WallClock) {
        const double seconds = _lastMs < 0.0 ? 1.0 / 60.0 : (start - _lastMs) / 1000.0;
        _lastMs = start;
        running = Step(*_engine, _options, _frame, static_cast<float>(std::clamp(seconds, 0.0, 0.25)),
                       _beforeTick, _afterTick);
        if (running) ++_frame;
    } else {
        // Fixed frames as fast as the budget allows; of those beforeTick would draw, only the frame
        // that uses up the budget is drawn (the browser shows one picture per frame anyway).
        bool drawn = false;
        // Time is read before each tick. With 4 ms ticks the checks see 0, 4, 8 and 12 ms, so
        // three frames are skipped and the fourth may be drawn. If beforeTick skips that last
        // frame, the browser frame ends without a drawing.
        while (running && !drawn) {
            const bool last = emscripten_get_now() - start >= kFixedBudgetMs;
            const BeforeTick before = [this, last, &drawn](int64_t frame) {
                FrameStart s = _beforeTick ? _beforeTick(frame) : FrameStart::Draw;
                if (s == FrameStart::Draw && !last) s = FrameStart::Skip;
                drawn = s == FrameStart::Draw || last;
                return s;
            };
            running = Step(*_engine, _options, _frame, kFrameSeconds, before, _afterTick);
            if (running) ++_frame;
        }
    }
    if (running) return;
    // Cancelled before `end` runs, so a loop that `end` might start would not be the one
    // cancelled.
    emscripten_cancel_main_loop();
    if (_end) _end(_frame);
}

}  // namespace platform
