#pragma once
// ViewPanel: a view's panel, shown and hidden with its animation (fade and scale), which runs on
// unscaled time so pop-ups that stop game time still animate. Show activates the object at once;
// Hide deactivates it when the animation ends. A Show during a Hide (or the reverse) takes over.

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {

class ViewPanel : public Component {
public:
    float showTime = 0.25f;
    float hideTime = 0.18f;
    float hiddenScale = 0.85f;  // scale the panel grows from / shrinks to
    bool animateScale = true;

    void Show();
    void Hide();
    void ShowInstant();
    void HideInstant();
    bool IsShown() const { return _shown; }    // the last request was Show
    bool IsAnimating() const { return _animating; }

private:
    bool _shown = false;
    bool _animating = false;
};

}  // namespace platform
