#pragma once
// RewardViewSettings: the reward screen's chest opening (Settings::RewardView): the closed chest's
// shake and the cross-fade into the opened chest, which ends when the shake ends.
//
// Contract (checked by the content loader): 0 <= chestFadeTime <= closedShakeScaleTime; the burst comes
// closedShakeScaleTime - chestFadeTime after the open button.

namespace GAME {

struct RewardViewSettings {
    float closedShakeScaleTime = 0.0f;      // seconds; also when the opened chest has fully faded in
    float closedShakeScaleStrength = 0.0f;  // on each axis
    int closedShakeScaleVibrato = 0;        // oscillations
    float chestFadeTime = 0.0f;             // seconds of the cross-fade
    float closedShakeRotation = 0.0f;       // degrees the closed chest rattles by before its lid opens
};

template <class V>
void VisitFields(RewardViewSettings& s, V& v) {
    v("closedShakeScaleTime", s.closedShakeScaleTime);
    v("closedShakeScaleStrength", s.closedShakeScaleStrength);
    v("closedShakeScaleVibrato", s.closedShakeScaleVibrato);
    v("chestFadeTime", s.chestFadeTime);
    v("closedShakeRotation", s.closedShakeRotation);
}

}  // namespace GAME
