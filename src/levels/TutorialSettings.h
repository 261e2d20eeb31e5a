#pragma once
// TutorialSettings: timings of the tutorial's hand hint (seconds; the speed in overlay units per second).

namespace GAME {

struct TutorialSettings {
    float handFadeTime = 0.0f;
    float pointerFadeInDelay = 0.0f;
    float pointerFadeTime = 0.0f;
    float handMoveDelay = 0.0f;
    float handMoveSpeed = 1.0f;
    float pointerFadeOutDelay = 0.0f;
    float handFadeOutDelay = 0.0f;
    float delayBetweenTutorials = 0.0f;
};

template <class V>
void VisitFields(TutorialSettings& s, V& v) {
    v("handFadeTime", s.handFadeTime);
    v("pointerFadeInDelay", s.pointerFadeInDelay);
    v("pointerFadeTime", s.pointerFadeTime);
    v("handMoveDelay", s.handMoveDelay);
    v("handMoveSpeed", s.handMoveSpeed);
    v("pointerFadeOutDelay", s.pointerFadeOutDelay);
    v("handFadeOutDelay", s.handFadeOutDelay);
    v("delayBetweenTutorials", s.delayBetweenTutorials);
}

}  // namespace GAME
