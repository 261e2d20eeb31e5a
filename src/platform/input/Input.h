#pragma once
// Input: the pointer (mouse or one finger) and keys as the frame sees them. A backend, the bot or a
// test writes the raw state with the Set... calls before a frame; the engine's input phase (the
// InputRouter) turns changes into UI presses and object pointer events.
//
// Contracts
//   - SetPointer records edges: a press and a release between two BeginFrame calls both show in that
//     frame (PointerWentDown and PointerWentUp true, IsPointerPressed false); so does a release
//     followed by a new press. PointerWasPressed tells the state before this frame's edges, so the
//     router can order them.
//   - Keys pressed with PressKey show in GetKeyDown for the next frame only; so do the characters
//   typed with TypeChar (Unicode code points, in typing order) in TypedChars.
//   - While something takes typing (the developer console), IsTextCaptured is true: keys still arrive
//     for the one that types, and shortcuts of the game leave them alone. It stays true to the end of
//     the frame in which the capture ends, so the Escape that closes the console pauses nothing.
//   - Main thread only; BeginFrame keeps the capacity of its key lists (no allocation per frame).

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

enum class Key : int {
    None = 0,
    Escape,
    Space,
    Enter,
    Backquote,
    F1,
    F3,
    F12,
    Up,
    Down,
    Left,
    Right,
    A,
    D,
    H,
    P,
    R,
    S,
    W,
    Backspace,
    T,
    Num0,
    Num5,
    Num9
};

class Input {
public:
    static Vec2 PointerPosition() { return _pointer; }
    static bool IsPointerPressed() { return _pressed; }
    static bool PointerWentDown() { return _wentDown; }
    static bool PointerWentUp() { return _wentUp; }
    static bool PointerWasPressed() { return _prevPressed; }  // at the end of the previous frame
    static bool GetKeyDown(Key k);                            // pressed during this frame
    // Characters typed during this frame (text input: a developer console line), valid until the next
    // BeginFrame.
    static const std::vector<char32_t>& TypedChars() { return _chars; }

    // Set by whoever takes typed text while it does (see the contracts); Reset clears it.
    static void SetTextCaptured(bool captured) {
        _textCaptured = captured;
        _capturedThisFrame = _capturedThisFrame || captured;
    }
    static bool IsTextCaptured() { return _capturedThisFrame; }

    // Raw state, from the backend / bot / tests.
    static void SetPointer(const Vec2& screen, bool pressed);
    static void PressKey(Key k);
    static void TypeChar(char32_t c);
    // Called by the input phase at the start of a frame: latches the raw state into this frame's view.
    static void BeginFrame();
    static void Reset();

private:
    static inline Vec2 _pointer{0.0f};
    static inline bool _pressed = false;
    static inline bool _wentDown = false;
    static inline bool _wentUp = false;
    static inline bool _prevPressed = false;
    static inline Vec2 _rawPointer{0.0f};
    static inline bool _rawPressed = false;
    static inline bool _rawDown = false;  // a press and release within one frame still counts
    static inline bool _rawUp = false;
    static inline std::vector<Key> _keys;
    static inline std::vector<Key> _rawKeys;
    static inline std::vector<char32_t> _chars;
    static inline std::vector<char32_t> _rawChars;
    static inline bool _textCaptured = false;
    static inline bool _capturedThisFrame = false;  // captured at any moment of this frame
};

}  // namespace platform
