#pragma once
// GameUiResults: the game scene's pop-up canvas, built in code by BuildResultViews: the level-finished
// shade and the three views that stop or close a level — level complete (with its confetti), level
// failed and the time-is-up offer. It fills the init component's levelFinishedShadeView,
// levelCompleteViewRefs, levelFailedViewRefs, timeIsUpViewRefs, confetti and levelCompleteViewSettings
// (one empty static record); every panel starts hidden and the systems show them.
//
// Layout numbers and colours are authored in content/ui/Results.json (ResultsLayout below), read
// strictly through ContentReader: every field is required. Lengths are reference pixels of the
// 1080 x 2340 canvas, colours linear RGBA 0..1.
//
// Contracts
//   - The canvas draws at ResultsLayout::sortingOrder, above the main UI canvas. In it the shade comes
//     first (full screen, taking every touch), then the level-complete view, its confetti, the
//     level-failed view and the time-is-up pop-up. Anything that must appear over the shade or over
//     these views (the pause view, the get-more-lives offer opened from the failed view, the in-level
//     coin counter shown with the time-is-up pop-up) belongs on a canvas of a higher sortingOrder.
//   - The video button's GetMoreBtnRefs has no costText (it carries a video sign and a fixed "Watch"
//     label instead); the coin button's price follows a coin.
//   - The time-is-up pop-up sits in a holder that scales it down when the window is shorter than it
//     (timeIsUp.fitMargin kept free), so its close button stays on screen.
//   - Results.json is read and checked with the rest of the content at start-up (LoadContent), before
//     any engine exists; the builder takes the read layout.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {
class Engine;
}  // namespace platform

namespace GAME {

struct Content;
class GameSceneInitSystem;

struct ResultsPalette {
    platform::Color shade{0.0f};  // the full-screen dim behind the pop-ups
    platform::Color panel{1.0f};
    platform::Color panelOutline{0.0f};
    platform::Color title{0.0f};
    platform::Color primary{1.0f};  // next level, restart
    platform::Color primaryText{1.0f};
    platform::Color secondary{1.0f};  // home
    platform::Color secondaryText{0.0f};
    platform::Color adOffer{1.0f};    // the video button
    platform::Color coinOffer{1.0f};  // the coin button
    platform::Color offerText{1.0f};
    platform::Color star{1.0f};
    platform::Color coin{1.0f};
    platform::Color clock{1.0f};
    platform::Color lostLife{1.0f};  // the level-failed card's broken heart and its "-1"
    platform::Color close{1.0f};
    platform::Color closeIcon{0.0f};
};

// A centred panel: its size, its centre's height from the screen centre, its title's height from the
// panel centre.
struct ResultsPanelLayout {
    platform::Vec2 size{0.0f};
    float y = 0.0f;
    float cornerRadius = 0.0f;
    float titleY = 0.0f;
    float titleFontSize = 0.0f;
};

// A button centred horizontally in its panel, `y` from the panel centre.
struct ResultsButtonLayout {
    platform::Vec2 size{0.0f};
    float y = 0.0f;
    float cornerRadius = 0.0f;
    float fontSize = 0.0f;
};

// One confetti burst: where it sits (anchor in the canvas, offset from it) and how it flies.
struct ResultsConfettiLayout {
    platform::Vec2 anchor{0.0f};
    platform::Vec2 position{0.0f};
    platform::Vec2 direction{0.0f, 1.0f};
    float spreadDegrees = 0.0f;
    int count = 0;
    float speed = 0.0f;
    float speedRandomness = 0.0f;
    float lifetime = 0.0f;
    float size = 0.0f;
    float gravity = 0.0f;  // downwards, reference pixels per second squared
};

struct ResultsLevelCompleteLayout {
    ResultsPanelLayout panel;
    float starSize = 0.0f;
    float starsY = 0.0f;  // from the panel centre
    float starSpacing = 0.0f;
    ResultsButtonLayout nextLevelBtn;
    ResultsButtonLayout lobbyBtn;
    std::vector<platform::Color> confettiColors;
    std::vector<ResultsConfettiLayout> confetti;
};

struct ResultsLevelFailedLayout {
    ResultsPanelLayout panel;
    float iconSize = 0.0f;
    float iconY = 0.0f;
    float lostLifeFontSize = 0.0f;
    ResultsButtonLayout restartBtn;
    ResultsButtonLayout homeBtn;
};

// The look shared by the two offer buttons: reward on the left, price (or "Watch") on the right.
struct ResultsOfferButtonLayout {
    platform::Vec2 size{0.0f};
    float cornerRadius = 0.0f;
    float split = 0.5f;  // share of the width taken by the reward, 0..1
    float rewardFontSize = 0.0f;
    float costFontSize = 0.0f;
    float iconSize = 0.0f;  // the coin before the price
};

struct ResultsTimeIsUpLayout {
    ResultsPanelLayout panel;
    float iconSize = 0.0f;
    float iconY = 0.0f;
    float closeBtnSize = 0.0f;
    float closeBtnInset = 0.0f;  // from the panel's top-right corner
    float closeIconSize = 0.0f;
    ResultsOfferButtonLayout offerBtn;
    float adBtnY = 0.0f;
    float coinBtnY = 0.0f;
    float fitMargin = 0.0f;  // kept free around the pop-up; a window too short scales it down
};

struct ResultsLayout {
    int sortingOrder = 0;
    float matchWidthOrHeight = 0.0f;
    float outlineWidth = 0.0f;
    ResultsPalette palette;
    ResultsLevelCompleteLayout levelComplete;
    ResultsLevelFailedLayout levelFailed;
    ResultsTimeIsUpLayout timeIsUp;
};

template <class V>
void VisitFields(ResultsPalette& s, V& v) {
    v("shade", s.shade);
    v("panel", s.panel);
    v("panelOutline", s.panelOutline);
    v("title", s.title);
    v("primary", s.primary);
    v("primaryText", s.primaryText);
    v("secondary", s.secondary);
    v("secondaryText", s.secondaryText);
    v("adOffer", s.adOffer);
    v("coinOffer", s.coinOffer);
    v("offerText", s.offerText);
    v("star", s.star);
    v("coin", s.coin);
    v("clock", s.clock);
    v("lostLife", s.lostLife);
    v("close", s.close);
    v("closeIcon", s.closeIcon);
}
template <class V>
void VisitFields(ResultsPanelLayout& s, V& v) {
    v("size", s.size);
    v("y", s.y);
    v("cornerRadius", s.cornerRadius);
    v("titleY", s.titleY);
    v("titleFontSize", s.titleFontSize);
}
template <class V>
void VisitFields(ResultsButtonLayout& s, V& v) {
    v("size", s.size);
    v("y", s.y);
    v("cornerRadius", s.cornerRadius);
    v("fontSize", s.fontSize);
}
template <class V>
void VisitFields(ResultsConfettiLayout& s, V& v) {
    v("anchor", s.anchor);
    v("position", s.position);
    v("direction", s.direction);
    v("spreadDegrees", s.spreadDegrees);
    v("count", s.count);
    v("speed", s.speed);
    v("speedRandomness", s.speedRandomness);
    v("lifetime", s.lifetime);
    v("size", s.size);
    v("gravity", s.gravity);
}
template <class V>
void VisitFields(ResultsLevelCompleteLayout& s, V& v) {
    v("panel", s.panel);
    v("starSize", s.starSize);
    v("starsY", s.starsY);
    v("starSpacing", s.starSpacing);
    v("nextLevelBtn", s.nextLevelBtn);
    v("lobbyBtn", s.lobbyBtn);
    v("confettiColors", s.confettiColors);
    v("confetti", s.confetti);
}
template <class V>
void VisitFields(ResultsLevelFailedLayout& s, V& v) {
    v("panel", s.panel);
    v("iconSize", s.iconSize);
    v("iconY", s.iconY);
    v("lostLifeFontSize", s.lostLifeFontSize);
    v("restartBtn", s.restartBtn);
    v("homeBtn", s.homeBtn);
}
template <class V>
void VisitFields(ResultsOfferButtonLayout& s, V& v) {
    v("size", s.size);
    v("cornerRadius", s.cornerRadius);
    v("split", s.split);
    v("rewardFontSize", s.rewardFontSize);
    v("costFontSize", s.costFontSize);
    v("iconSize", s.iconSize);
}
template <class V>
void VisitFields(ResultsTimeIsUpLayout& s, V& v) {
    v("panel", s.panel);
    v("iconSize", s.iconSize);
    v("iconY", s.iconY);
    v("closeBtnSize", s.closeBtnSize);
    v("closeBtnInset", s.closeBtnInset);
    v("closeIconSize", s.closeIconSize);
    v("offerBtn", s.offerBtn);
    v("adBtnY", s.adBtnY);
    v("coinBtnY", s.coinBtnY);
    v("fitMargin", s.fitMargin);
}
template <class V>
void VisitFields(ResultsLayout& s, V& v) {
    v("sortingOrder", s.sortingOrder);
    v("matchWidthOrHeight", s.matchWidthOrHeight);
    v("outlineWidth", s.outlineWidth);
    v("palette", s.palette);
    v("levelComplete", s.levelComplete);
    v("levelFailed", s.levelFailed);
    v("timeIsUp", s.timeIsUp);
}

// The short labels of the result views (the level-complete title is the view system's own format).
struct ResultsTexts {
    static constexpr const char* kNext = "Next";
    static constexpr const char* kHome = "Home";
    static constexpr const char* kRestart = "Restart";
    static constexpr const char* kLevelFailed = "Level Failed";
    static constexpr const char* kLifeLost = "-1";
    static constexpr const char* kTimeIsUp = "Time's up!";
    static constexpr const char* kWatch = "Watch";
};

// Reads <contentDirectory>/ui/Results.json; on failure returns false, leaves `out` as it was and puts
// one line naming the file and the field in `error`. Also checks what would break the screen: sizes
// and font sizes above 0, radii, margins and the outline not below 0, matchWidthOrHeight, split and
// colour channels within 0..1, at least one confetti burst and colour, each burst emitting at least
// one particle for a positive lifetime in a cone of 0..180 degrees around a non-zero direction.
bool LoadResultsLayout(const std::filesystem::path& contentDirectory, ResultsLayout& out, std::string& error);

// Builds the pop-up canvas into the scene being built (see above).
void BuildResultViews(platform::Engine& engine, Content& content, GameSceneInitSystem& init);

}  // namespace GAME
