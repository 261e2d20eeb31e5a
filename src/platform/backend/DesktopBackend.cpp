/*
 * Opens a GLFW window with an OpenGL context, turns its mouse and keyboard events into Input calls
 * and runs the frame loop on the caller's stack. Open must succeed before Run has anything to do,
 * since a missing window counts as closed. GLFW's static callbacks reach the instance through the
 * window's user pointer and fire while PollEvents runs, so a frame's input is in place before Step
 * ticks the engine. The framebuffer size is kept both here and in Screen, and pointer positions
 * are scaled by it.
 */
#include "platform/backend/DesktopBackend.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>

#include "platform/input/Camera.h"
#include "platform/input/Input.h"

namespace platform {

namespace {

std::string g_glfwError;  // the last GLFW error, for the one-line report

// Copies the text, because GLFW's string is valid only until the callback returns. Open appends it
// to its own error line.
void OnGlfwError(int, const char* description) {
    g_glfwError = description ? description : "unknown error";
}

// Keys are matched by GLFW's layout-independent key tokens. Keypad Enter and digits share a value
// with their main-block keys, and a key not listed gives None, which OnKey drops.
Key MapKey(int key) {
    switch (key) {
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
        case GLFW_KEY_SPACE:
            return Key::Space;
        case GLFW_KEY_ENTER:
            return Key::Enter;
        case GLFW_KEY_KP_ENTER:
            return Key::Enter;
        case GLFW_KEY_GRAVE_ACCENT:
            return Key::Backquote;
        case GLFW_KEY_F1:
            return Key::F1;
        case GLFW_KEY_F3:
            return Key::F3;
        case GLFW_KEY_F12:
            return Key::F12;
        case GLFW_KEY_UP:
            return Key::Up;
        case GLFW_KEY_DOWN:
            return Key::Down;
        case GLFW_KEY_LEFT:
            return Key::Left;
        case GLFW_KEY_RIGHT:
            return Key::Right;
        case GLFW_KEY_A:
            return Key::A;
        case GLFW_KEY_D:
            return Key::D;
        case GLFW_KEY_H:
            return Key::H;
        case GLFW_KEY_P:
            return Key::P;
        case GLFW_KEY_R:
            return Key::R;
        case GLFW_KEY_S:
            return Key::S;
        case GLFW_KEY_W:
            return Key::W;
        case GLFW_KEY_BACKSPACE:
            return Key::Backspace;
        case GLFW_KEY_T:
            return Key::T;
        case GLFW_KEY_0:
            return Key::Num0;
        case GLFW_KEY_KP_0:
            return Key::Num0;
        case GLFW_KEY_5:
            return Key::Num5;
        case GLFW_KEY_KP_5:
            return Key::Num5;
        case GLFW_KEY_9:
            return Key::Num9;
        case GLFW_KEY_KP_9:
            return Key::Num9;
        default:
            return Key::None;
    }
}

DesktopBackend* Self(GLFWwindow* window) {
    return static_cast<DesktopBackend*>(glfwGetWindowUserPointer(window));
}

}  // namespace

// The window goes before glfwTerminate, which would destroy it itself and leave _window dangling.
DesktopBackend::~DesktopBackend() {
    if (_window) glfwDestroyWindow(_window);
#ifndef __SANITIZE_ADDRESS__
    if (_glfwInitialised) glfwTerminate();
#else
    // glfwTerminate unloads the GL driver, whose own small leaks LeakSanitizer then reports from an
    // unknown module (failing every sanitized run); the process ends right after, so it stays loaded.
    (void)_glfwInitialised;
#endif
}

bool DesktopBackend::Open(const Options& options, std::string& error) {
    // Installed before glfwInit, which GLFW allows, so that a failed initialisation already has
    // its text in g_glfwError.
    glfwSetErrorCallback(&OnGlfwError);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        error = "no display to open a window on (DISPLAY is not set)";
        return false;
    }
    if (!glfwInit()) {
        error = "cannot open the display: " + g_glfwError;
        return false;
    }
    // Recorded here rather than at the end, so the destructor knows GLFW is running even if a
    // later step of Open fails.
    _glfwInitialised = true;

    int width = options.width;
    int height = options.height;
    // One missing dimension discards both. A 1920x1080 monitor gives height 950 and width 438; a
    // 400x1000 one starts at 880, finds 406 wider than the 360 allowed and ends at 360x780.
    // Without a monitor it is 720x1560.
    if (width <= 0 || height <= 0) {
        // Portrait 9:19.5 filling most of the monitor's height, narrowed if the monitor is too narrow.
        height = 1560;
        if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
            if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
                height = static_cast<int>(static_cast<float>(mode->height) * 0.88f);
                const int maxWidth = static_cast<int>(static_cast<float>(mode->width) * 0.9f);
                if (static_cast<float>(height) * 9.0f / 19.5f > static_cast<float>(maxWidth))
                    height = static_cast<int>(static_cast<float>(maxWidth) * 19.5f / 9.0f);
            }
        }
        width = std::max(90, static_cast<int>(static_cast<float>(height) * 9.0f / 19.5f + 0.5f));
        height = std::max(195, height);
    }

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // The renderer draws its 3D pass (depth, anti-aliasing) into a target of its own and only the
    // finished picture into the window: the window's framebuffer needs no samples and no depth (a
    // multisampled window made a software driver keep four samples of every pixel, the UI's too).
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    _window = glfwCreateWindow(width, height, "Pairdrop", nullptr, nullptr);
    if (!_window) {
        error = "cannot create an OpenGL 3.3 core context: " + g_glfwError;
        return false;
    }
    // glewInit and glfwSwapInterval both act on the current context, so this must come first.
    glfwMakeContextCurrent(_window);
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // GLEW on a core context may report GLEW_ERROR_NO_GLX_DISPLAY on Wayland; only a missing GL fails.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
        error = std::string("cannot load the OpenGL functions: ") +
                reinterpret_cast<const char*>(glewGetErrorString(glew));
        glfwDestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    glGetError();  // glewInit on a core profile leaves GL_INVALID_ENUM behind
    glfwSwapInterval(options.vsync ? 1 : 0);
    glfwSetWindowUserPointer(_window, this);
    glfwSetFramebufferSizeCallback(_window, &OnFramebufferSize);
    glfwSetCursorPosCallback(_window, &OnCursor);
    glfwSetMouseButtonCallback(_window, &OnMouseButton);
    glfwSetKeyCallback(_window, &OnKey);
    glfwSetCharCallback(_window, &OnChar);
    // No size event has fired yet, so Screen is filled here for code that runs before the first
    // PollEvents.
    UpdateSize();
    return true;
}

void DesktopBackend::UpdateSize() {
    int w = 0;
    int h = 0;
    glfwGetFramebufferSize(_window, &w, &h);
    _fbWidth = w;
    _fbHeight = h;
    // A minimised window reports 0; the engine keeps a 1-pixel screen rather than dividing by zero.
    Screen::width = std::max(1, w);
    Screen::height = std::max(1, h);
}

// Converts the cursor from window units with y down to framebuffer pixels with y up. With a
// 400x800 window over an 800x1600 framebuffer, cursor (100, 200) becomes (200, 1200). Nothing is
// clamped, so a drag outside the window can give negative coordinates.
void DesktopBackend::SendPointer() {
    if (!_mouse) return;
    int ww = 0;
    int wh = 0;
    glfwGetWindowSize(_window, &ww, &wh);
    const double sx = ww > 0 ? static_cast<double>(_fbWidth) / ww : 1.0;
    const double sy = wh > 0 ? static_cast<double>(_fbHeight) / wh : 1.0;
    const float x = static_cast<float>(_cursorX * sx);
    const float y = static_cast<float>(static_cast<double>(_fbHeight) - _cursorY * sy);
    Input::SetPointer(Vec2(x, y), _pressed);
}

void DesktopBackend::OnFramebufferSize(GLFWwindow* window, int, int) {
    if (DesktopBackend* self = Self(window)) self->UpdateSize();
}

void DesktopBackend::OnCursor(GLFWwindow* window, double x, double y) {
    DesktopBackend* self = Self(window);
    if (!self) return;
    self->_cursorX = x;
    self->_cursorY = y;
    self->SendPointer();
}

void DesktopBackend::OnMouseButton(GLFWwindow* window, int button, int action, int) {
    DesktopBackend* self = Self(window);
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    // Asks for the position again, so a click before any cursor event does not land at the initial
    // (0, 0).
    glfwGetCursorPos(window, &self->_cursorX, &self->_cursorY);
    self->_pressed = action == GLFW_PRESS;
    self->SendPointer();
}

// Separate from OnKey: pressing A reaches Input both as a key and, through here, as a typed
// character.
void DesktopBackend::OnChar(GLFWwindow*, unsigned int codepoint) {
    Input::TypeChar(static_cast<char32_t>(codepoint));
}

void DesktopBackend::OnKey(GLFWwindow*, int key, int, int action, int) {
    // Held Backspace repeats, as in any text field; the other keys act once per press.
    if (action == GLFW_REPEAT && key == GLFW_KEY_BACKSPACE) action = GLFW_PRESS;
    if (action != GLFW_PRESS) return;
    const Key k = MapKey(key);
    if (k != Key::None) Input::PressKey(k);
}

void DesktopBackend::PollEvents() {
    if (!_window) return;
    glfwPollEvents();
    UpdateSize();
}

void DesktopBackend::SwapBuffers() {
    if (_window) glfwSwapBuffers(_window);
}

// The window is polled before the close test, so a close request ends the loop without another
// tick. The index grows only after a completed frame, which makes it the number ticked when the
// loop breaks.
int64_t DesktopBackend::Run(Engine& engine, const LoopOptions& options, const BeforeTick& beforeTick,
                            const AfterTick& afterTick) {
    int64_t frame = 0;
    while (true) {
        PollEvents();
        if (ShouldClose()) break;
        // FrameSeconds moves its own time mark, so it is called once per frame and only for real
        // time.
        const float seconds = options.timing == LoopOptions::Timing::Fixed ? kFrameSeconds : FrameSeconds();
        if (!Step(engine, options, frame, seconds, beforeTick, afterTick)) break;
        if (DrawsThisFrame()) SwapBuffers();
        ++frame;
    }
    return frame;
}

bool DesktopBackend::ShouldClose() const {
    return !_window || glfwWindowShouldClose(_window);
}

// A negative _lastTime marks the first call. The mark moves to now even when the result is capped,
// so a 2 s stall ticks 0.25 s and the other 1.75 s are dropped, not caught up later.
float DesktopBackend::FrameSeconds() {
    const double now = glfwGetTime();
    const double dt = _lastTime < 0.0 ? 1.0 / 60.0 : now - _lastTime;
    _lastTime = now;
    return static_cast<float>(std::clamp(dt, 0.0, 0.25));
}

}  // namespace platform
