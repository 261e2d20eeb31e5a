/*
 * Raw pointer, key and text input collects in one set of fields, and BeginFrame moves it into a
 * second set that the getters read, so input arriving during a frame waits for the next one.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace platform {

bool Input::GetKeyDown(Key k) {
    return std::find(_keys.begin(), _keys.end(), k) != _keys.end();
}

void Input::SetPointer(const Vec2& screen, bool pressed) {
    _rawPointer = screen;
    // Edges come from comparing with the last raw state, so repeating the same state while held
    // adds none.
    if (pressed && !_rawPressed) _rawDown = true;
    if (!pressed && _rawPressed) _rawUp = true;
    _rawPressed = pressed;
}

void Input::PressKey(Key k) {
    _rawKeys.push_back(k);
}

void Input::TypeChar(char32_t c) {
    _rawChars.push_back(c);
}

void Input::BeginFrame() {
    _prevPressed = _pressed;
    _pointer = _rawPointer;
    _pressed = _rawPressed;
    _wentDown = _rawDown;
    _wentUp = _rawUp;
    _rawDown = false;
    _rawUp = false;
    _keys.swap(_rawKeys);  // both keep their capacity
    // The swap left the previous frame's keys here; uncleared, they would return next frame.
    _rawKeys.clear();
    _chars.swap(_rawChars);
    _rawChars.clear();
    _capturedThisFrame = _textCaptured;
}

void Input::Reset() {
    _pointer = Vec2(0.0f);
    _pressed = false;
    _wentDown = false;
    _wentUp = false;
    _prevPressed = false;
    _rawPointer = Vec2(0.0f);
    _rawPressed = false;
    _rawDown = false;
    _rawUp = false;
    _keys.clear();
    _rawKeys.clear();
    _chars.clear();
    _rawChars.clear();
    _textCaptured = false;
    _capturedThisFrame = false;
}

}  // namespace platform
