#pragma once
// HintsSettings: the hints granted at the very first start, the cool-down after a use, the hints
// offer's price and amounts, and the first level on which the hint button is shown.

namespace GAME {

struct HintsSettings {
    int hintsAmountAtGameStart = 0;
    float hintsDisabledTimeAfterUse = 0.0f;  // seconds of game time
    int hintsCostInCoins = 0;
    int additionalHintsForAds = 0;
    int additionalHintsForPurchase = 0;
    int firstLevelWithHints = 1;  // 1-based level number
};

template <class V>
void VisitFields(HintsSettings& s, V& v) {
    v("hintsAmountAtGameStart", s.hintsAmountAtGameStart);
    v("hintsDisabledTimeAfterUse", s.hintsDisabledTimeAfterUse);
    v("hintsCostInCoins", s.hintsCostInCoins);
    v("additionalHintsForAds", s.additionalHintsForAds);
    v("additionalHintsForPurchase", s.additionalHintsForPurchase);
    v("firstLevelWithHints", s.firstLevelWithHints);
}

}  // namespace GAME
