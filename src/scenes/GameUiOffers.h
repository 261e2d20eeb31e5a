#pragma once
// GameUiOffers: the game scene's offers canvas and the pause button, built in code by BuildOffersUi
// after the results canvas: the pause view, the get-more-lives offer (with its own dim for when it
// opens over the pause or level-failed view) and the get-more-hints offer (with its shade), each in a
// holder that scales it down on a window too short for it; and the pause button on a level canvas of
// its own, in the top safe band at the right of the timer. It fills the init component's pauseViewRefs,
// pauseBtnViewRefs, getMoreLivesViewRefs and getMoreHintsViewRefs; every panel starts hidden.
//
// Placement numbers are authored in content/ui/Offers.json (OffersLayout below); the look (palette,
// outline, the offer buttons and the close cross) is the pop-ups' house style of content/ui/Results.json,
// and the safe bands come from content/ui/Layout.json. Lengths are reference pixels of the 1080 x 2340
// canvas, colours linear RGBA 0..1.
//
// Contracts
//   - The offers canvas draws above the results canvas (its sortingOrder must be above Results.json's)
//     and below the in-level coin counter that comes with the offers (Economy.json's
//     overlaySortingOrder); the pause button's canvas draws below the results canvas, so the shade
//     covers it.
//   - Offers.json is read and checked with the rest of the content at start-up (LoadContent), after
//     Results.json, before any engine exists; the builder takes the read layouts.

#include <filesystem>
#include <string>

#include "platform/math/Math.h"
#include "scenes/GameUiResults.h"

namespace platform {
class Engine;
}  // namespace platform

namespace GAME {

struct Content;
class GameSceneInitSystem;

struct OffersPauseLayout {
    ResultsPanelLayout panel;
    ResultsButtonLayout resumeBtn;
    ResultsButtonLayout restartBtn;
    ResultsButtonLayout homeBtn;
};

struct OffersLivesLayout {
    ResultsPanelLayout panel;
    float heartSize = 0.0f;
    float heartY = 0.0f;
    float livesFontSize = 0.0f;  // the number on the heart
    float timeY = 0.0f;
    float timeFontSize = 0.0f;
    float adBtnY = 0.0f;
    float coinBtnY = 0.0f;
};

struct OffersHintsLayout {
    ResultsPanelLayout panel;
    float iconSize = 0.0f;
    float iconY = 0.0f;
    float adBtnY = 0.0f;
    float coinBtnY = 0.0f;
};

// The pause button: a round button at the top right of the level screen, in the row of the timer.
struct OffersPauseButtonLayout {
    int sortingOrder = 0;
    float size = 0.0f;
    platform::Vec2 position{0.0f};  // its centre from the top-right corner of the safe area
    float iconSize = 0.0f;
};

struct OffersLayout {
    int sortingOrder = 0;
    float fitMargin = 0.0f;              // kept free around a pop-up; a window too short scales it down
    platform::Color stackedShade{0.0f};  // the lives offer's own dim over another pop-up
    OffersPauseLayout pause;
    OffersLivesLayout getMoreLives;
    OffersHintsLayout getMoreHints;
    OffersPauseButtonLayout pauseButton;
};

template <class V>
void VisitFields(OffersPauseLayout& s, V& v) {
    v("panel", s.panel);
    v("resumeBtn", s.resumeBtn);
    v("restartBtn", s.restartBtn);
    v("homeBtn", s.homeBtn);
}
template <class V>
void VisitFields(OffersLivesLayout& s, V& v) {
    v("panel", s.panel);
    v("heartSize", s.heartSize);
    v("heartY", s.heartY);
    v("livesFontSize", s.livesFontSize);
    v("timeY", s.timeY);
    v("timeFontSize", s.timeFontSize);
    v("adBtnY", s.adBtnY);
    v("coinBtnY", s.coinBtnY);
}
template <class V>
void VisitFields(OffersHintsLayout& s, V& v) {
    v("panel", s.panel);
    v("iconSize", s.iconSize);
    v("iconY", s.iconY);
    v("adBtnY", s.adBtnY);
    v("coinBtnY", s.coinBtnY);
}
template <class V>
void VisitFields(OffersPauseButtonLayout& s, V& v) {
    v("sortingOrder", s.sortingOrder);
    v("size", s.size);
    v("position", s.position);
    v("iconSize", s.iconSize);
}
template <class V>
void VisitFields(OffersLayout& s, V& v) {
    v("sortingOrder", s.sortingOrder);
    v("fitMargin", s.fitMargin);
    v("stackedShade", s.stackedShade);
    v("pause", s.pause);
    v("getMoreLives", s.getMoreLives);
    v("getMoreHints", s.getMoreHints);
    v("pauseButton", s.pauseButton);
}

// The short labels of the offers and the pause view.
struct OffersTexts {
    static constexpr const char* kPaused = "Paused";
    static constexpr const char* kResume = "Resume";
    static constexpr const char* kRestart = "Restart";
    static constexpr const char* kHome = "Home";
    static constexpr const char* kMoreLives = "More Lives";
    static constexpr const char* kMoreHints = "More Hints";
};

// Reads <contentDirectory>/ui/Offers.json; on failure returns false, leaves `out` as it was and puts
// one line naming the file and the field in `error`. Checks sizes and font sizes above 0, radii and
// margins not below 0, the colour within 0..1, that every button and picture lies inside its panel (a
// panel that hides its own close or resume button cannot be left), and the canvases' orders against
// `style` (the read Results.json).
bool LoadOffersLayout(const std::filesystem::path& contentDirectory, const ResultsLayout& style,
                      OffersLayout& out, std::string& error);

// Builds the canvases into the scene being built (see above).
void BuildOffersUi(platform::Engine& engine, Content& content, GameSceneInitSystem& init);

}  // namespace GAME
