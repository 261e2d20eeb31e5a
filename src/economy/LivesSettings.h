#pragma once
// LivesSettings: the lives cap and refill period, and the lives offer's prices and amounts.

namespace GAME {

struct LivesSettings {
    int maxLives = 0;
    int secondsForNextLife = 0;
    int livesCost = 0;
    int livesFroAd = 0;  // spelled as the saved settings have it
    int livesForPurchase = 0;
};

template <class V>
void VisitFields(LivesSettings& s, V& v) {
    v("maxLives", s.maxLives);
    v("secondsForNextLife", s.secondsForNextLife);
    v("livesCost", s.livesCost);
    v("livesFroAd", s.livesFroAd);
    v("livesForPurchase", s.livesForPurchase);
}

}  // namespace GAME
