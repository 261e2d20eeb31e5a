#pragma once
// StarsSettings: the star economy's authored numbers (Settings::Stars): the combo multiplier that
// each match on the later levels feeds and that drains over time, and the flying-star effect of the
// in-level stars counter.
//
// Contracts (checked when the content loads)
//   - maxMultiplier >= 2: the drain's curve position divides by maxMultiplier - 1.
//   - firstLevelWithStarsMultiplier >= 1 (1-based level number).
//   - Times are not negative; the drain speeds are not negative (a negative one would refill the
//     multiplier by itself); decreaseSpeedEase has at least one key.
//   - addStarsEffect: startScale, iconMaxScale > 0; moveEase has at least one key.

#include "platform/math/Math.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/UiBuilder.h"

namespace GAME {

struct StarsMultiplierSettings {
    float progressMaxAngle = 0.0f;     // degrees the multiplier dial turns at empty progress
    float decreaseStoppedTime = 0.0f;  // seconds of game time the drain pauses after each match
    platform::Vec2 decreaseSpeedRange{
        0.0f};              // progress units per second: x at multiplier 1, y at maxMultiplier
    int maxMultiplier = 2;  // where the speed curve ends; not a cap
    platform::AnimationCurve decreaseSpeedEase;  // t (0 at 1, 1 at maxMultiplier) -> blend of x and y
    int firstLevelWithStarsMultiplier = 1;       // 1-based level number
};

struct AddStarsEffectSettings {
    platform::UiIconTemplate starTemplate;  // "template" in content (a C++ keyword): one flying star
    float moveTime = 0.0f;                  // flight (and growth) seconds
    float delayBetweenStars = 0.0f;         // game seconds between two launches of one batch
    platform::AnimationCurve moveEase;      // easing of the flight over normalised time
    float startScale = 1.0f;                // a star's uniform scale at launch
    float iconMaxScale = 1.0f;              // the counter icon's bounce scale
    float iconBounceScaleTime = 0.0f;       // the whole bounce, half up and half down
};

struct StarsSettings {
    StarsMultiplierSettings starsMultiplier;
    AddStarsEffectSettings addStarsEffect;
};

template <class V>
void VisitFields(StarsMultiplierSettings& s, V& v) {
    v("progressMaxAngle", s.progressMaxAngle);
    v("decreaseStoppedTime", s.decreaseStoppedTime);
    v("decreaseSpeedRange", s.decreaseSpeedRange);
    v("maxMultiplier", s.maxMultiplier);
    v("decreaseSpeedEase", s.decreaseSpeedEase);
    v("firstLevelWithStarsMultiplier", s.firstLevelWithStarsMultiplier);
}

template <class V>
void VisitFields(AddStarsEffectSettings& s, V& v) {
    v("template", s.starTemplate);
    v("moveTime", s.moveTime);
    v("delayBetweenStars", s.delayBetweenStars);
    v("moveEase", s.moveEase);
    v("startScale", s.startScale);
    v("iconMaxScale", s.iconMaxScale);
    v("iconBounceScaleTime", s.iconBounceScaleTime);
}

template <class V>
void VisitFields(StarsSettings& s, V& v) {
    v("starsMultiplier", s.starsMultiplier);
    v("addStarsEffect", s.addStarsEffect);
}

}  // namespace GAME
