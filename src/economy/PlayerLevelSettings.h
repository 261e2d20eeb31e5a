#pragma once
// PlayerLevelSettings: the lobby's experience bar (Settings::PlayerLevel).
//
// Contracts (checked when the content loads)
//   - experienceFillSpeed > 0: it divides the bar's durations.
//   - addExperienceDelay >= 0.

#include "platform/math/Math.h"

namespace GAME {

struct PlayerLevelSettings {
    float addExperienceDelay = 0.0f;   // game seconds from the lobby's showing to the bar's animation
    float experienceFillSpeed = 1.0f;  // fill-amount units per second
    platform::Vec2 fillAmountRange{0.0f, 1.0f};  // fill at experience 0 (x) and at 100 (y)
};

template <class V>
void VisitFields(PlayerLevelSettings& s, V& v) {
    v("addExperienceDelay", s.addExperienceDelay);
    v("experienceFillSpeed", s.experienceFillSpeed);
    v("fillAmountRange", s.fillAmountRange);
}

}  // namespace GAME
