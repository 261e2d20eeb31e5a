#pragma once
// GameUiAds: the full-screen card on which our simulated ad network plays its "video", built in code by
// BuildAdVideoCard on a canvas of its own above every other (a video covers the whole game). It fills
// the init component's adVideoCardRefs; the card starts hidden and AdVideoCardSystem shows it.
//
// In the card: the backdrop (it takes every touch: a tap is a click on the advert), a glow with the
// animated picture (a star with coins around it), a title and a call to action, the countdown badge at
// the top left, and at the top right the skip button (during the countdown) or the close button (after).
//
// Layout numbers and colours are authored in content/ui/AdCard.json (AdCardLayout below), read strictly
// through ContentReader with the rest of the content at start-up (Content::adCardUi): every field is
// required. Lengths are reference pixels of the 1080 x 2340 canvas, colours linear RGBA 0..1.

#include <filesystem>
#include <string>

#include "platform/math/Math.h"

namespace platform {
class Engine;
}  // namespace platform

namespace GAME {

struct Content;
class GameSceneInitSystem;

struct AdCardPalette {
    platform::Color backdrop{0.0f};
    platform::Color glow{1.0f};
    platform::Color picture{1.0f};
    platform::Color coin{1.0f};
    platform::Color title{1.0f};
    platform::Color text{1.0f};
    platform::Color badge{0.0f};
    platform::Color badgeText{1.0f};
    platform::Color skip{0.0f};
    platform::Color skipText{1.0f};
    platform::Color close{1.0f};
    platform::Color closeIcon{0.0f};
};

// A box at a top corner: `inset` from both edges of that corner (below the safe band at the top).
struct AdCardCornerLayout {
    platform::Vec2 size{0.0f};
    float inset = 0.0f;
    float fontSize = 0.0f;
};

struct AdCardLayout {
    int sortingOrder = 0;
    float matchWidthOrHeight = 0.0f;
    float safeTop = 0.0f;
    AdCardPalette palette;
    AdCardCornerLayout badge;  // the countdown
    AdCardCornerLayout skip;
    float closeSize = 0.0f;
    float closeIconSize = 0.0f;
    float pictureSize = 0.0f;
    float pictureY = 0.0f;  // from the screen centre
    float glowSize = 0.0f;
    float coinSize = 0.0f;
    float titleY = 0.0f;
    float titleFontSize = 0.0f;
    float textY = 0.0f;
    float textFontSize = 0.0f;
};

template <class V>
void VisitFields(AdCardPalette& s, V& v) {
    v("backdrop", s.backdrop);
    v("glow", s.glow);
    v("picture", s.picture);
    v("coin", s.coin);
    v("title", s.title);
    v("text", s.text);
    v("badge", s.badge);
    v("badgeText", s.badgeText);
    v("skip", s.skip);
    v("skipText", s.skipText);
    v("close", s.close);
    v("closeIcon", s.closeIcon);
}
template <class V>
void VisitFields(AdCardCornerLayout& s, V& v) {
    v("size", s.size);
    v("inset", s.inset);
    v("fontSize", s.fontSize);
}
template <class V>
void VisitFields(AdCardLayout& s, V& v) {
    v("sortingOrder", s.sortingOrder);
    v("matchWidthOrHeight", s.matchWidthOrHeight);
    v("safeTop", s.safeTop);
    v("palette", s.palette);
    v("badge", s.badge);
    v("skip", s.skip);
    v("closeSize", s.closeSize);
    v("closeIconSize", s.closeIconSize);
    v("pictureSize", s.pictureSize);
    v("pictureY", s.pictureY);
    v("glowSize", s.glowSize);
    v("coinSize", s.coinSize);
    v("titleY", s.titleY);
    v("titleFontSize", s.titleFontSize);
    v("textY", s.textY);
    v("textFontSize", s.textFontSize);
}

// The card's fixed texts (the countdown is AdVideoCardSystem's).
struct AdCardTexts {
    static constexpr const char* kTitle = "Treasure Box Deluxe";
    static constexpr const char* kText = "Tap to learn more";
    static constexpr const char* kSkip = "Skip";
};

// Reads <contentDirectory>/ui/AdCard.json; on failure returns false, leaves `out` as it was and puts one
// line naming the file and the field in `error`. Also checks what would break the card: sizes and font
// sizes above 0, insets and the safe band not below 0, matchWidthOrHeight and colours within 0..1.
bool LoadAdCardLayout(const std::filesystem::path& contentDirectory, AdCardLayout& out, std::string& error);

// Builds the card's canvas into the scene being built from content.adCardUi (see above).
void BuildAdVideoCard(platform::Engine& engine, Content& content, GameSceneInitSystem& init);

}  // namespace GAME
