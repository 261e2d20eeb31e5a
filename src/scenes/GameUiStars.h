#pragma once
// GameUiStars: the star economy's widgets, built in code by BuildStarsUi after BuildGameUi:
//   - on a canvas of its own (StarsLayout::sortingOrder, above the main UI, below the pop-ups): the
//     in-level stars counter (StarsViewRefs: "Level {0}", the bouncing star icon and the count) at the
//     top left inside the top safe band, clear of the timer pill at the top centre; the multiplier
//     widget (StarsMultiplierViewRefs: a dial whose star marker turns with the drain, and "{n}X")
//     inside the counter's panel, under the count, so it leaves with it when the lobby shows; the
//     flying stars' parent over both, and their path: the hole's place on screen (kept there every
//     frame), a point up the left side, the counter's icon; on the hole's place, the match bursts
//     (MatchBurstSystem: sparkles, a ring flash, "+1" and "x{n}"), under the flying stars;
//   - inside the lobby's panel, under the top menu: the player-level widget (PlayerLevelViewRefs: a
//     badge with the level number and the experience bar, a horizontal fill), which comes and goes
//     with the lobby.
// It fills init.starsViewRefs, init.starsMultiplierViewRefs and init.playerLevelViewRefs; the panels
// start hidden and the systems show them.
//
// Layout numbers and colours are authored in content/ui/Stars.json (StarsLayout below), read strictly
// through ContentReader: every field is required. Lengths are reference pixels of the 1080 x 2340
// canvas, colours linear RGBA 0..1. The safe band, the side margin and the top menu's height come from
// content/ui/Layout.json, so the two files cannot drift apart.
//
// Contracts
//   - The counter panel stays left of the timer pill (a check of the two files names the field).
//   - The player-level widget needs the lobby (init.lobby): BuildGameUi runs first. Without it one
//     error line is logged, the quit is requested and nothing is built. Stars.json is read and checked
//     with the rest of the content at start-up; the builder takes the read layout.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {
class Engine;
}  // namespace platform

namespace GAME {

struct Content;
struct UiLayout;
class GameSceneInitSystem;

struct StarsPalette {
    platform::Color panel{1.0f};
    platform::Color panelOutline{0.0f};
    platform::Color text{0.0f};
    platform::Color mutedText{0.0f};
    platform::Color star{1.0f};
    platform::Color starOutline{0.0f};
    platform::Color dialTrack{1.0f};
    platform::Color dialMarker{1.0f};
    platform::Color multiplierText{1.0f};
    platform::Color badge{1.0f};
    platform::Color badgeText{1.0f};
    platform::Color barTrack{1.0f};
    platform::Color barFill{1.0f};
};

struct StarsCounterLayout {
    float topOffset = 0.0f;  // below the top safe margin
    platform::Vec2 size{0.0f};
    float iconSize = 0.0f;
    float levelFontSize = 0.0f;
    float starsFontSize = 0.0f;
    platform::Vec2 pathMidPoint{0.0f};  // the flight's middle point, from the screen centre
    float popScale = 1.0f;              // the counter's pop as a star lands (1: none)
};

struct StarsMultiplierLayout {
    float gap = 0.0f;  // between the counter and the dial
    float dialSize = 0.0f;
    float trackSize = 0.0f;
    float markerSize = 0.0f;
    float fontSize = 0.0f;
    // The dial grows by growPerStep for each step above 1X, up to maxScale; its draining ring and
    // number take stepColors[n - 2] at nX (the last colour from there on).
    float growPerStep = 0.0f;
    float maxScale = 1.0f;
    std::vector<platform::Color> stepColors;
};

// The payoff of a match at the hole (see MatchBurstSystem): sparkles, a ring flash, "+1" and "x{n}".
struct MatchBurstLayout {
    int maxAtOnce = 1;  // bursts in flight at once (the pool)
    int sparkleCount = 0;
    float sparkleLifetime = 0.0f;
    float sparkleSpeed = 0.0f;
    float sparkleSpread = 0.0f;  // cone half-angle around straight up, degrees
    float sparkleGravity = 0.0f;
    float sparkleSize = 0.0f;
    std::vector<platform::Color> sparkleColors;
    float ringStartSize = 0.0f;
    float ringEndSize = 0.0f;
    float ringTime = 0.0f;
    platform::Color ringColor{1.0f};
    platform::Vec2 labelStart{0.0f};  // from the hole's centre
    float labelRise = 0.0f;
    float labelTime = 0.0f;
    float labelFontSize = 0.0f;
    platform::Color labelColor{1.0f};
    float timesFontSize = 0.0f;
    platform::Color timesColor{1.0f};
};

struct PlayerLevelLayout {
    float gap = 0.0f;  // below the top menu
    float badgeSize = 0.0f;
    float fontSize = 0.0f;
    platform::Vec2 barSize{0.0f};
    float barOverlap = 0.0f;  // how far the bar reaches under the badge
};

struct StarsLayout {
    int sortingOrder = 0;
    float matchWidthOrHeight = 0.0f;
    float outlineWidth = 0.0f;
    StarsPalette palette;
    StarsCounterLayout counter;
    StarsMultiplierLayout multiplier;
    PlayerLevelLayout playerLevel;
    MatchBurstLayout matchBurst;
};

template <class V>
void VisitFields(StarsPalette& s, V& v) {
    v("panel", s.panel);
    v("panelOutline", s.panelOutline);
    v("text", s.text);
    v("mutedText", s.mutedText);
    v("star", s.star);
    v("starOutline", s.starOutline);
    v("dialTrack", s.dialTrack);
    v("dialMarker", s.dialMarker);
    v("multiplierText", s.multiplierText);
    v("badge", s.badge);
    v("badgeText", s.badgeText);
    v("barTrack", s.barTrack);
    v("barFill", s.barFill);
}
template <class V>
void VisitFields(StarsCounterLayout& s, V& v) {
    v("topOffset", s.topOffset);
    v("size", s.size);
    v("iconSize", s.iconSize);
    v("levelFontSize", s.levelFontSize);
    v("starsFontSize", s.starsFontSize);
    v("pathMidPoint", s.pathMidPoint);
    v("popScale", s.popScale);
}
template <class V>
void VisitFields(StarsMultiplierLayout& s, V& v) {
    v("gap", s.gap);
    v("dialSize", s.dialSize);
    v("trackSize", s.trackSize);
    v("markerSize", s.markerSize);
    v("fontSize", s.fontSize);
    v("growPerStep", s.growPerStep);
    v("maxScale", s.maxScale);
    v("stepColors", s.stepColors);
}
template <class V>
void VisitFields(MatchBurstLayout& s, V& v) {
    v("maxAtOnce", s.maxAtOnce);
    v("sparkleCount", s.sparkleCount);
    v("sparkleLifetime", s.sparkleLifetime);
    v("sparkleSpeed", s.sparkleSpeed);
    v("sparkleSpread", s.sparkleSpread);
    v("sparkleGravity", s.sparkleGravity);
    v("sparkleSize", s.sparkleSize);
    v("sparkleColors", s.sparkleColors);
    v("ringStartSize", s.ringStartSize);
    v("ringEndSize", s.ringEndSize);
    v("ringTime", s.ringTime);
    v("ringColor", s.ringColor);
    v("labelStart", s.labelStart);
    v("labelRise", s.labelRise);
    v("labelTime", s.labelTime);
    v("labelFontSize", s.labelFontSize);
    v("labelColor", s.labelColor);
    v("timesFontSize", s.timesFontSize);
    v("timesColor", s.timesColor);
}
template <class V>
void VisitFields(PlayerLevelLayout& s, V& v) {
    v("gap", s.gap);
    v("badgeSize", s.badgeSize);
    v("fontSize", s.fontSize);
    v("barSize", s.barSize);
    v("barOverlap", s.barOverlap);
}
template <class V>
void VisitFields(StarsLayout& s, V& v) {
    v("sortingOrder", s.sortingOrder);
    v("matchWidthOrHeight", s.matchWidthOrHeight);
    v("outlineWidth", s.outlineWidth);
    v("palette", s.palette);
    v("counter", s.counter);
    v("multiplier", s.multiplier);
    v("playerLevel", s.playerLevel);
    v("matchBurst", s.matchBurst);
}

// Reads <contentDirectory>/ui/Stars.json; on failure returns false, leaves `out` as it was and puts one
// line naming the file and the field in `error`. Also checks sizes and font sizes above 0, gaps and
// offsets not below 0, matchWidthOrHeight and colour channels within 0..1, the dial's parts within
// the dial, and (with Layout.json) that the counter keeps left of the timer pill.
bool LoadStarsLayout(const std::filesystem::path& contentDirectory, StarsLayout& out, std::string& error);
// The same against the main layout `ui`, already read.
bool LoadStarsLayout(const std::filesystem::path& contentDirectory, const UiLayout& ui, StarsLayout& out,
                     std::string& error);

// Builds the widgets into the scene being built (see above).
void BuildStarsUi(platform::Engine& engine, Content& content, GameSceneInitSystem& init);

}  // namespace GAME
