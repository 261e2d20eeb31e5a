#pragma once
// Button: a UI element that answers a press-and-release over it with onClick. The topmost hit
// element under the pointer wins; a button squashes a little while pressed. Click() performs a click
// from code (tests, the bot's scripted taps go through the pointer instead).
//
// Contracts
//   - Click raises onClick only while the button is live (active and enabled) and IsInteractable():
//     its own flag and every enabled CanvasGroup above it (a closing ViewPanel turns its group off).
//   - SetPressed(true) tweens the Transform's local scale to rest * pressedScale over pressDuration;
//     SetPressed(false) tweens it back to rest over releaseDuration (OutBack, a small bounce). Both run
//     on unscaled time, so buttons answer on pop-ups that stop game time. "Rest" is the scale when a
//     press begins on a button at rest; a press during the way back keeps the earlier rest, so quick
//     taps never shrink the button for good. Only these tweens are killed, never other tweens on the
//     Transform (the lobby's play-button pulse goes on).
//   - OnDisable (hidden, deactivated, destroyed) puts the scale back at once and drops the press, and
//     UiInput forgets it as the pressed button.
//   - ScreenCenter: where to tap it, in screen pixels (the centre of its rectangle).

#include "platform/Event.h"
#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/tween/TweenEngine.h"

namespace platform {

class Button : public Component {
public:
    Event<> onClick;
    // Raised for every click of any button, before its onClick (one place for a press sound).
    static inline Event<> onAnyClick;
    bool interactable = true;
    float pressedScale = 0.92f;
    float pressDuration = 0.08f;    // seconds, unscaled
    float releaseDuration = 0.16f;  // seconds, unscaled

    // Raises onClick if the button is live and interactable.
    void Click();
    void SetPressed(bool pressed);
    bool IsPressed() const { return _pressed; }
    bool IsInteractable() const;
    Vec2 ScreenCenter() const;

    void OnDisable() override;

private:
    bool _pressed = false;
    Vec3 _restScale{1.0f};
    Tween _scaleTween;
};

}  // namespace platform
