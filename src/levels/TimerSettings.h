#pragma once
// TimerSettings: the level countdown and the prices and amounts of extra time.

namespace GAME {

struct TimerSettings {
    float delayBeforeStartTimer = 0.0f;
    float secondsPerItemPair = 0.0f;
    int additionalTimeCost = 0;
    int additionalTimeAmountFromAd = 0;
    int additionalTimeAmountFromPurchase = 0;
};

template <class V>
void VisitFields(TimerSettings& s, V& v) {
    v("delayBeforeStartTimer", s.delayBeforeStartTimer);
    v("secondsPerItemPair", s.secondsPerItemPair);
    v("additionalTimeCost", s.additionalTimeCost);
    v("additionalTimeAmountFromAd", s.additionalTimeAmountFromAd);
    v("additionalTimeAmountFromPurchase", s.additionalTimeAmountFromPurchase);
}

}  // namespace GAME
