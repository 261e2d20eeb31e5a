/*
 * Gates clicks on the button's state and shows presses by tweening the local scale down and back
 * around a remembered rest scale, which disabling restores at once.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

namespace platform {

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onAnyClick.Raise();
    onClick.Raise();
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::GroupsInteractable(GetTransform());
}

void Button::SetPressed(bool pressed) {
    if (pressed == _pressed) return;
    _pressed = pressed;
    Transform& t = GetTransform();
    TweenEngine& tweens = GetObject().GetEngine().Tweens();
    if (pressed) {
        // At rest (no squash or bounce of ours running): this is the scale to come back to.
        if (!_scaleTween.IsActive()) _restScale = t.localScale;
        // Stops the old tween where it is, so the new one starts from the current scale. A press
        // halfway through a bounce keeps the earlier rest scale, so repeated presses don't shrink
        // the button further.
        _scaleTween.Kill();
        _scaleTween = tweens.Scale(t, _restScale * pressedScale, pressDuration).SetUnscaled().SetTarget(this);
    } else {
        _scaleTween.Kill();
        _scaleTween =
            tweens.Scale(t, _restScale, releaseDuration).SetEase(Ease::OutBack).SetUnscaled().SetTarget(this);
    }
}

Vec2 Button::ScreenCenter() const {
    if (const RectTransform* rt = GetObject().GetComponent<RectTransform>()) return rt->GetScreenCenter();
    return Vec2(GetTransform().GetPosition());
}

void Button::OnDisable() {
    UiInput::Forget(*this);
    // A held button whose press tween has ended is still squashed, hence both tests. Kill writes
    // no end value, so the scale is set here.
    if (_pressed || _scaleTween.IsActive()) {
        _scaleTween.Kill();
        GetTransform().localScale = _restScale;
    }
    _pressed = false;
}

}  // namespace platform
