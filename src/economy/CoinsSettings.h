#pragma once
// CoinsSettings: the balance set at the very first start of the game.

namespace GAME {

struct CoinsSettings {
    int coinsAtStart = 0;
};

template <class V>
void VisitFields(CoinsSettings& s, V& v) {
    v("coinsAtStart", s.coinsAtStart);
}

}  // namespace GAME
