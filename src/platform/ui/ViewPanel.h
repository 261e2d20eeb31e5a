#pragma once
// ViewPanel: a view's panel, shown and hidden with its animation (fade and scale), which runs on
// unscaled time so pop-ups that stop game time still animate. Show activates the object at once;
// Hide deactivates it when the animation ends. A Show during a Hide (or the reverse) takes over.
//
// Contracts
//   - The fade is the alpha of a CanvasGroup on the panel's object (added on first use); the scale is
//     the Transform's local scale, uniform, between hiddenScale and 1.
//   - Show: from hidden, alpha 0 -> 1 (OutQuad) and scale hiddenScale -> 1 (OutBack) over showTime.
//     Hide: alpha -> 0 and scale -> hiddenScale (OutQuad) over hideTime, then the object is
//     deactivated. A Show during a Hide (or the reverse) kills the running animation and goes on
//     from the current alpha and scale, for the matching share of its time (alpha 0.4 shows in
//     60 % of showTime), so nothing jumps. Show on a panel fully shown, or Hide on one hidden, does
//     nothing. IsShown() is the last request.
//   - While hiding, the group is made non-interactable: the closing panel still swallows touches but
//     its buttons no longer click (no double clicks on a closing pop-up). Every show makes it
//     interactable again.
//   - The panel starts hidden: Awake deactivates an object whose panel was not shown (by ShowInstant
//     or Show) before it came alive. UiBuilder::CreateViewPanel creates the object inactive already;
//     prefer it: when Awake deactivates the object, the engine still enables the components added
//     after the ViewPanel on that object (GameObject::RefreshLiveness does not re-check activity
//     after a hook), so a hand-built panel should have its ViewPanel as its last component.
//   - Destroying the panel stops its animation (its tweens target the ViewPanel).

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/tween/TweenEngine.h"

namespace platform {

class CanvasGroup;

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
    bool IsShown() const { return _shown; }  // the last request was Show
    bool IsAnimating() const { return _animating; }

    void Awake() override;
    // The CanvasGroup the panel fades (added on first use).
    CanvasGroup& Group();

private:
    void StopAnimation();
    void Animate(bool show);

    bool _shown = false;
    bool _animating = false;
    CanvasGroup* _group = nullptr;
    Tween _alphaTween;
    Tween _scaleTween;
};

}  // namespace platform
