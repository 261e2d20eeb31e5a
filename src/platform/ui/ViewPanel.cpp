#include "platform/ui/ViewPanel.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"

namespace platform {

CanvasGroup& ViewPanel::Group() {
    if (!_group) {
        _group = GetObject().GetComponent<CanvasGroup>();
        if (!_group) _group = &GetObject().AddComponent<CanvasGroup>();
    }
    return *_group;
}

void ViewPanel::Awake() {
    // Starts hidden unless shown before it came alive (ShowInstant from the scene builder). Only the
    // activity changes here: adding the group can wait for the first Show, which starts from the
    // hidden pose anyway.
    if (!_shown) GetObject().SetActive(false);
}

void ViewPanel::StopAnimation() {
    _alphaTween.Kill();
    _scaleTween.Kill();
    _animating = false;
}

void ViewPanel::ShowInstant() {
    _shown = true;
    StopAnimation();
    CanvasGroup& g = Group();
    g.alpha = 1.0f;
    g.interactable = true;
    if (animateScale) GetTransform().localScale = Vec3(1.0f);
    GetObject().SetActive(true);
}

void ViewPanel::HideInstant() {
    _shown = false;
    StopAnimation();
    CanvasGroup& g = Group();
    g.alpha = 0.0f;
    if (animateScale) GetTransform().localScale = Vec3(hiddenScale);
    GetObject().SetActive(false);
}

void ViewPanel::Show() {
    const bool wasShown = _shown;
    _shown = true;
    CanvasGroup& g = Group();
    if (wasShown && !_animating && GetObject().IsActiveSelf() && g.alpha >= 1.0f)
        return;  // already fully shown
    StopAnimation();
    if (!GetObject().IsActiveSelf()) {
        // From hidden: start from the hidden pose.
        g.alpha = 0.0f;
        if (animateScale) GetTransform().localScale = Vec3(hiddenScale);
    }
    g.interactable = true;
    GetObject().SetActive(true);
    Animate(true);
}

void ViewPanel::Hide() {
    const bool wasShown = _shown;
    _shown = false;
    if (!wasShown && !_animating && !GetObject().IsActiveSelf()) return;  // already hidden
    StopAnimation();
    CanvasGroup& g = Group();
    g.interactable = false;  // the closing panel swallows touches but clicks nothing
    Animate(false);
}

void ViewPanel::Animate(bool show) {
    CanvasGroup& g = Group();
    TweenEngine& tweens = GetObject().GetEngine().Tweens();
    const float from = std::clamp(g.alpha, 0.0f, 1.0f);
    const float to = show ? 1.0f : 0.0f;
    // Take over from where the other animation left: only the remaining share of the time.
    const float duration = (show ? showTime : hideTime) * (show ? 1.0f - from : from);
    CanvasGroup* group = &g;
    _animating = true;
    _alphaTween = tweens.Float(this, from, to, duration, [group](float v) { group->alpha = v; })
                      .SetUnscaled()
                      .OnComplete([this, show] {
                          _animating = false;
                          _scaleTween.Complete();  // same length; make sure it ends on its end value
                          if (!show) GetObject().SetActive(false);
                      });
    if (animateScale) {
        const Vec3 scaleTo(show ? 1.0f : hiddenScale);
        _scaleTween = tweens.Scale(GetTransform(), scaleTo, duration)
                          .SetEase(show ? Ease::OutBack : kDefaultEase)
                          .SetUnscaled()
                          .SetTarget(this);
    }
}

}  // namespace platform
