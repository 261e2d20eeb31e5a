#pragma once
// LobbySettings: the play button's pulse.

namespace GAME {

struct LobbySettings {
    float playBtnPunchPower = 0.0f;
    float playBtnPunchDuration = 0.0f;
};

template <class V>
void VisitFields(LobbySettings& s, V& v) {
    v("playBtnPunchPower", s.playBtnPunchPower);
    v("playBtnPunchDuration", s.playBtnPunchDuration);
}

}  // namespace GAME
