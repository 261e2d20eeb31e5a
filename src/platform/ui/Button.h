#pragma once
// Button: a UI element that answers a press-and-release over it with onClick. The topmost hit
// element under the pointer wins; a button squashes a little while pressed. Click() performs a click
// from code (tests, the bot's scripted taps go through the pointer instead).

#include "platform/Event.h"
#include "platform/object/Component.h"

namespace platform {

class Button : public Component {
public:
    Event<> onClick;
    bool interactable = true;
    float pressedScale = 0.92f;

    // Raises onClick if the button is live and interactable.
    void Click();
    void SetPressed(bool pressed);
    bool IsPressed() const { return _pressed; }

private:
    bool _pressed = false;
};

}  // namespace platform
