#pragma once
// DesktopBackend: a GLFW window ("Pairdrop") with an OpenGL 3.3 core context (GLEW), portrait 9:19.5
// sized to fit the monitor unless a size is given, resizable, vsync, 4x multisampling.
//
// Contracts
//   - Open returns false with one line naming the problem (no display, no GL 3.3 context) and opens
//     nothing; the caller prints it and suggests --headless. It never aborts the program.
//   - Screen::width/height follow the framebuffer size (HiDPI pixels) at every event and frame.
//   - The left mouse button is the finger: Input::SetPointer in framebuffer pixels with the origin at
//     the bottom-left; a release outside the window still arrives. SetMouseEnabled(false) (the bot
//     drives the pointer) leaves Input alone.
//   - Keys become Input::PressKey of the engine's Key set (Escape, Space, Enter, `, F1, F12, arrows,
//     A D H P R S W, Backspace); typed characters (GLFW's char callback) become Input::TypeChar.
//   - Run owns the frame loop (see Backend): PollEvents, the hooks around Engine::Tick, SwapBuffers
//     of the frames drawn; closing the window ends it (the caller then runs Engine::Quit, the saving
//     quit path). Timing::WallClock ticks FrameSeconds.

#include <string>

#include "platform/backend/Backend.h"

struct GLFWwindow;

namespace platform {

class DesktopBackend : public Backend {
public:
    struct Options {
        int width = 0;  // 0: fit the monitor at 9:19.5
        int height = 0;
        bool vsync = true;
        bool visible = true;  // false: a hidden window (its context still draws; for benchmarks)
    };

    DesktopBackend() = default;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;
    ~DesktopBackend() override;

    bool Open(const Options& options, std::string& error);
    bool IsOpen() const { return _window != nullptr; }
    int64_t Run(Engine& engine, const LoopOptions& options, const BeforeTick& beforeTick,
                const AfterTick& afterTick) override;
    void PollEvents();
    void SwapBuffers();
    bool ShouldClose() const;
    // Seconds of wall time since the previous call (the first call: 1/60), capped at 0.25 s.
    float FrameSeconds();
    void SetMouseEnabled(bool enabled) { _mouse = enabled; }
    int FramebufferWidth() const { return _fbWidth; }
    int FramebufferHeight() const { return _fbHeight; }

private:
    static void OnFramebufferSize(GLFWwindow* window, int width, int height);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnChar(GLFWwindow* window, unsigned int codepoint);
    void UpdateSize();
    void SendPointer();

    GLFWwindow* _window = nullptr;
    bool _glfwInitialised = false;
    bool _mouse = true;
    bool _pressed = false;
    double _cursorX = 0.0;
    double _cursorY = 0.0;
    int _fbWidth = 0;
    int _fbHeight = 0;
    double _lastTime = -1.0;
};

}  // namespace platform
