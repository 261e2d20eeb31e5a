#pragma once
// GameUiEconomy: the economy's widgets, built in code by BuildEconomyUi right after BuildGameUi:
//   - the lobby coin counter (a white pill with a coin and the number) in the top menu, right-aligned
//     beside the settings button, with its floating "+{0}" text below it (alpha 0 until the
//     fly-to-counter effect animates it); it lives on the top menu's panel, so it shows and hides with
//     the top menu, and carries a nested canvas that the coin view lifts above an offer;
//   - the in-level coin counter (view CoinsAtLevel) at the top-right of the level screen, on a canvas
//     above the pop-ups it comes with (sortingOrder overlaySortingOrder);
//   - the hint button (view Hints): a round button at the bottom-right, below the box, with the hint
//     icon, a badge with the count, a plus sign for none and a radial cool-down overlay, on a canvas
//     above the main UI and below the pop-ups (sortingOrder levelSortingOrder), so a pop-up's shade
//     covers it.
// It fills the init component's coinsViewRefs, coinsAtLevelViewRefs and hintsAtLevelViewRefs. The
// top menu (init.topMenuViewRefs) must already exist; without it no lobby counter is built.
//
// Layout numbers and colours are authored in content/ui/Economy.json (EconomyLayout below), read
// strictly; the safe bands come from content/ui/Layout.json. Lengths are reference pixels of the
// 1080 x 2340 canvas, colours linear RGBA 0..1. Both files are read and checked with the rest of the
// content at start-up; the builder takes the read layouts.

#include <filesystem>
#include <string>

#include "platform/math/Math.h"

namespace platform {
class Engine;
}  // namespace platform

namespace GAME {

struct Content;
class GameSceneInitSystem;

struct EconomyPalette {
    platform::Color panel{1.0f};
    platform::Color panelOutline{0.0f};
    platform::Color text{0.0f};
    platform::Color coin{1.0f};
    platform::Color coinsAdded{1.0f};
    platform::Color hintButton{1.0f};
    platform::Color hintIcon{1.0f};
    platform::Color badge{1.0f};
    platform::Color badgeText{1.0f};
    platform::Color plus{1.0f};
    platform::Color plusIcon{1.0f};
    platform::Color coolDown{0.0f};
};

// A pill counter: a coin at its left end, the number filling the rest.
struct EconomyCounterLayout {
    platform::Vec2 size{0.0f};
    float coinSize = 0.0f;
    float fontSize = 0.0f;
};

struct EconomyLobbyCoinsLayout {
    EconomyCounterLayout counter;
    float gapToSettings = 0.0f;  // between the counter's right end and the settings button
    float addedFontSize = 0.0f;
    float addedOffsetY = 0.0f;  // the "+{0}" text's centre below the counter's centre
};

struct EconomyLevelCoinsLayout {
    EconomyCounterLayout counter;
    float sideMargin = 0.0f;
    float topOffset = 0.0f;  // below the top safe band
};

struct EconomyHintButtonLayout {
    float size = 0.0f;          // diameter
    float rightMargin = 0.0f;   // from the screen's right edge to the button's
    float bottomOffset = 0.0f;  // from the bottom safe band to the button's lower edge
    float iconSize = 0.0f;
    float badgeSize = 0.0f;
    platform::Vec2 badgeOffset{0.0f};  // badge centre from the button centre
    float badgeFontSize = 0.0f;
    float plusIconSize = 0.0f;
};

struct EconomyLayout {
    int levelSortingOrder = 0;
    int overlaySortingOrder = 0;
    int liftedCoinsSortingOrder = 0;  // the lobby counter's canvas while lifted above an offer
    float matchWidthOrHeight = 0.0f;
    float outlineWidth = 0.0f;
    EconomyPalette palette;
    EconomyLobbyCoinsLayout lobbyCoins;
    EconomyLevelCoinsLayout levelCoins;
    EconomyHintButtonLayout hintButton;
};

template <class V>
void VisitFields(EconomyPalette& s, V& v) {
    v("panel", s.panel);
    v("panelOutline", s.panelOutline);
    v("text", s.text);
    v("coin", s.coin);
    v("coinsAdded", s.coinsAdded);
    v("hintButton", s.hintButton);
    v("hintIcon", s.hintIcon);
    v("badge", s.badge);
    v("badgeText", s.badgeText);
    v("plus", s.plus);
    v("plusIcon", s.plusIcon);
    v("coolDown", s.coolDown);
}
template <class V>
void VisitFields(EconomyCounterLayout& s, V& v) {
    v("size", s.size);
    v("coinSize", s.coinSize);
    v("fontSize", s.fontSize);
}
template <class V>
void VisitFields(EconomyLobbyCoinsLayout& s, V& v) {
    v("counter", s.counter);
    v("gapToSettings", s.gapToSettings);
    v("addedFontSize", s.addedFontSize);
    v("addedOffsetY", s.addedOffsetY);
}
template <class V>
void VisitFields(EconomyLevelCoinsLayout& s, V& v) {
    v("counter", s.counter);
    v("sideMargin", s.sideMargin);
    v("topOffset", s.topOffset);
}
template <class V>
void VisitFields(EconomyHintButtonLayout& s, V& v) {
    v("size", s.size);
    v("rightMargin", s.rightMargin);
    v("bottomOffset", s.bottomOffset);
    v("iconSize", s.iconSize);
    v("badgeSize", s.badgeSize);
    v("badgeOffset", s.badgeOffset);
    v("badgeFontSize", s.badgeFontSize);
    v("plusIconSize", s.plusIconSize);
}
template <class V>
void VisitFields(EconomyLayout& s, V& v) {
    v("levelSortingOrder", s.levelSortingOrder);
    v("overlaySortingOrder", s.overlaySortingOrder);
    v("liftedCoinsSortingOrder", s.liftedCoinsSortingOrder);
    v("matchWidthOrHeight", s.matchWidthOrHeight);
    v("outlineWidth", s.outlineWidth);
    v("palette", s.palette);
    v("lobbyCoins", s.lobbyCoins);
    v("levelCoins", s.levelCoins);
    v("hintButton", s.hintButton);
}

// Reads <contentDirectory>/ui/Economy.json; on failure returns false, leaves `out` as it was and puts
// one line naming the file and the field in `error`. Also checks what would break the screen: sizes
// and font sizes above 0, margins, offsets and the outline not below 0, matchWidthOrHeight and colour
// channels within 0..1, the overlay canvas above the level canvas.
bool LoadEconomyLayout(const std::filesystem::path& contentDirectory, EconomyLayout& out, std::string& error);

// Builds the widgets into the scene being built (see above).
void BuildEconomyUi(platform::Engine& engine, Content& content, GameSceneInitSystem& init);

}  // namespace GAME
