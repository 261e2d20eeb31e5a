#pragma once
// GameUiRewards: the rewards' UI, built in code by BuildRewardsUi after the other UI builders:
//   - the two chest widgets on the lobby's panel (they come and go with it), side by side between
//     +100 and +500 reference px above the screen centre: a card (the chest button) with a chest
//     picture and badge, the "{0}/{1}" counter over a bar whose fill slides, and a glowing "Open" pill
//     instead of the bar when full (ChestsRefs, ChestProgressViewRefs);
//   - the reward screen on its own canvas above every other UI: dim backdrop, big closed chest, the
//     opened chest (chest, lighter lid and glow, faded in together), a coin burst, the reward lines
//     (coin / heart / bolt with "+N") and the "Open" and "Claim" buttons (RewardViewRefs, coinsBurst);
//   - the fly-to-counter overlay canvas above that: per kind a spawn zone, the floating "+N" text and
//     the destination (CollectStuffEffectRefs).
// It fills init.chestsRefs, rewardView, coinsBurst and collectStuffEffectRefs and the three settings
// pointers of the content (chestsSettings, collectStuffEffectSettings, rewardViewSettings).
//
// Destinations: lives fly to the lives counter (init.livesViewRefs), stars and levels to their chest
// widget's picture. Coins and hints fly to counters built elsewhere: ConnectCollectDestinations takes
// them from init.coinsViewRefs / init.hintsAtLevelViewRefs when those are set (and their types are in
// the build), else they land on stand-in rectangles where those counters go (coins: the top menu right
// of centre; hints: bottom right).
//
// Layout and palette: content/ui/Rewards.json (RewardsLayout below), read strictly; lengths are
// reference pixels of the 1080 x 2340 canvas, colours linear RGBA. It is read and checked with the
// rest of the content at start-up; the builder takes the read layout.

#include <filesystem>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/math/Math.h"

namespace platform {
class Engine;
}  // namespace platform

namespace GAME {

struct Content;
class GameSceneInitSystem;
struct CollectStuffEffectRefs;

struct RewardsPalette {
    platform::Color card{1.0f};
    platform::Color cardOutline{0.0f};
    platform::Color starsChest{1.0f};   // gold-orange
    platform::Color levelsChest{1.0f};  // purple-blue
    platform::Color starsBadge{1.0f};
    platform::Color levelsBadge{1.0f};
    platform::Color barTrack{0.0f};
    platform::Color starsFill{1.0f};
    platform::Color levelsFill{1.0f};
    platform::Color counterText{0.0f};
    platform::Color openPill{1.0f};
    platform::Color openGlow{1.0f};
    platform::Color openText{1.0f};
    platform::Color shade{0.0f};
    platform::Color rewardChest{1.0f};
    platform::Color rewardGlow{1.0f};
    platform::Color lineText{1.0f};
    platform::Color coin{1.0f};
    platform::Color heart{1.0f};
    platform::Color bolt{1.0f};
    platform::Color button{1.0f};
    platform::Color buttonText{1.0f};
    platform::Color buttonOutline{0.0f};
    std::vector<platform::Color> burstColors;
};

struct RewardsChestWidgetLayout {
    platform::Vec2 cardSize{0.0f};
    float cardY = 0.0f;        // card centre above the screen centre
    float cardSpacing = 0.0f;  // horizontal distance between the two card centres
    float cornerRadius = 0.0f;
    platform::Vec2 chestSize{0.0f};
    float chestY = 0.0f;  // from the card centre
    float badgeSize = 0.0f;
    platform::Vec2 badgeOffset{0.0f};  // from the chest centre
    platform::Vec2 barSize{0.0f};
    float barY = 0.0f;
    float counterY = 0.0f;
    float counterFontSize = 0.0f;
    platform::Vec2 openSize{0.0f};
    float openY = 0.0f;
    float openFontSize = 0.0f;
    float glowGrow = 0.0f;   // the glow's margin around the pill
    float glowPulse = 1.0f;  // scale the glow breathes up to
    float glowPulseTime = 0.0f;
};

struct RewardsBurstLayout {
    int count = 0;
    float speed = 0.0f;
    float speedRandomness = 0.0f;
    float spreadDegrees = 0.0f;
    float lifetime = 0.0f;
    float size = 0.0f;
    float gravity = 0.0f;
};

struct RewardsScreenLayout {
    int sortingOrder = 0;
    platform::Vec2 chestSize{0.0f};
    float chestY = 0.0f;
    float glowSize = 0.0f;
    float linesY = 0.0f;  // first line's centre
    float lineSpacing = 0.0f;
    float lineIconSize = 0.0f;
    float lineFontSize = 0.0f;
    platform::Vec2 lineSize{0.0f};
    platform::Vec2 buttonSize{0.0f};
    float buttonY = 0.0f;
    float buttonFontSize = 0.0f;
    float fitMargin = 0.0f;     // kept from the window's edges when the screen is scaled down to fit
    float glowTurnTime = 0.0f;  // seconds for one turn of the opened chest's rays
    RewardsBurstLayout burst;
};

// One kind of the fly-to-counter effect: its spawn zone and floating text (each an anchor of the
// screen and a position from it).
struct RewardsStuffLayout {
    EnumStuff type = EnumStuff::None;
    platform::Vec2 zoneAnchor{0.5f};
    platform::Vec2 zonePosition{0.0f};
    platform::Vec2 zoneSize{0.0f};
    platform::Vec2 textAnchor{0.5f};
    platform::Vec2 textPosition{0.0f};
    platform::Color textColor{1.0f};
};

// A stand-in destination for a counter built elsewhere.
struct RewardsStandInLayout {
    platform::Vec2 anchor{0.5f};
    platform::Vec2 position{0.0f};
    platform::Vec2 size{0.0f};
};

struct RewardsCollectLayout {
    int sortingOrder = 0;
    float textFontSize = 0.0f;
    platform::Color textOutline{0.0f};  // round the "+N" texts
    float textOutlineWidth = 0.0f;
    RewardsStandInLayout coinsStandIn;
    RewardsStandInLayout hintsStandIn;
    std::vector<RewardsStuffLayout> stuffs;
};

struct RewardsLayout {
    float matchWidthOrHeight = 0.0f;
    float outlineWidth = 0.0f;
    RewardsPalette palette;
    RewardsChestWidgetLayout chests;
    RewardsScreenLayout reward;
    RewardsCollectLayout collect;
};

template <class V>
void VisitFields(RewardsPalette& s, V& v) {
    v("card", s.card);
    v("cardOutline", s.cardOutline);
    v("starsChest", s.starsChest);
    v("levelsChest", s.levelsChest);
    v("starsBadge", s.starsBadge);
    v("levelsBadge", s.levelsBadge);
    v("barTrack", s.barTrack);
    v("starsFill", s.starsFill);
    v("levelsFill", s.levelsFill);
    v("counterText", s.counterText);
    v("openPill", s.openPill);
    v("openGlow", s.openGlow);
    v("openText", s.openText);
    v("shade", s.shade);
    v("rewardChest", s.rewardChest);
    v("rewardGlow", s.rewardGlow);
    v("lineText", s.lineText);
    v("coin", s.coin);
    v("heart", s.heart);
    v("bolt", s.bolt);
    v("button", s.button);
    v("buttonText", s.buttonText);
    v("buttonOutline", s.buttonOutline);
    v("burstColors", s.burstColors);
}
template <class V>
void VisitFields(RewardsChestWidgetLayout& s, V& v) {
    v("cardSize", s.cardSize);
    v("cardY", s.cardY);
    v("cardSpacing", s.cardSpacing);
    v("cornerRadius", s.cornerRadius);
    v("chestSize", s.chestSize);
    v("chestY", s.chestY);
    v("badgeSize", s.badgeSize);
    v("badgeOffset", s.badgeOffset);
    v("barSize", s.barSize);
    v("barY", s.barY);
    v("counterY", s.counterY);
    v("counterFontSize", s.counterFontSize);
    v("openSize", s.openSize);
    v("openY", s.openY);
    v("openFontSize", s.openFontSize);
    v("glowGrow", s.glowGrow);
    v("glowPulse", s.glowPulse);
    v("glowPulseTime", s.glowPulseTime);
}
template <class V>
void VisitFields(RewardsBurstLayout& s, V& v) {
    v("count", s.count);
    v("speed", s.speed);
    v("speedRandomness", s.speedRandomness);
    v("spreadDegrees", s.spreadDegrees);
    v("lifetime", s.lifetime);
    v("size", s.size);
    v("gravity", s.gravity);
}
template <class V>
void VisitFields(RewardsScreenLayout& s, V& v) {
    v("sortingOrder", s.sortingOrder);
    v("chestSize", s.chestSize);
    v("chestY", s.chestY);
    v("glowSize", s.glowSize);
    v("fitMargin", s.fitMargin);
    v("glowTurnTime", s.glowTurnTime);
    v("linesY", s.linesY);
    v("lineSpacing", s.lineSpacing);
    v("lineIconSize", s.lineIconSize);
    v("lineFontSize", s.lineFontSize);
    v("lineSize", s.lineSize);
    v("buttonSize", s.buttonSize);
    v("buttonY", s.buttonY);
    v("buttonFontSize", s.buttonFontSize);
    v("burst", s.burst);
}
template <class V>
void VisitFields(RewardsStuffLayout& s, V& v) {
    v("type", s.type);
    v("zoneAnchor", s.zoneAnchor);
    v("zonePosition", s.zonePosition);
    v("zoneSize", s.zoneSize);
    v("textAnchor", s.textAnchor);
    v("textPosition", s.textPosition);
    v("textColor", s.textColor);
}
template <class V>
void VisitFields(RewardsStandInLayout& s, V& v) {
    v("anchor", s.anchor);
    v("position", s.position);
    v("size", s.size);
}
template <class V>
void VisitFields(RewardsCollectLayout& s, V& v) {
    v("sortingOrder", s.sortingOrder);
    v("textFontSize", s.textFontSize);
    v("textOutline", s.textOutline);
    v("textOutlineWidth", s.textOutlineWidth);
    v("coinsStandIn", s.coinsStandIn);
    v("hintsStandIn", s.hintsStandIn);
    v("stuffs", s.stuffs);
}
template <class V>
void VisitFields(RewardsLayout& s, V& v) {
    v("matchWidthOrHeight", s.matchWidthOrHeight);
    v("outlineWidth", s.outlineWidth);
    v("palette", s.palette);
    v("chests", s.chests);
    v("reward", s.reward);
    v("collect", s.collect);
}

// The labels of the reward widgets.
struct RewardsTexts {
    static constexpr const char* kOpen = "Open";
    static constexpr const char* kClaim = "Claim";
};

// Reads <contentDirectory>/ui/Rewards.json; on failure returns false, leaves `out` as it was and puts
// one line naming the file and the field in `error`. Also checks sizes and font sizes above 0, colour
// channels and anchors within 0..1, a burst of at least one particle, one collect entry per kind.
bool LoadRewardsLayout(const std::filesystem::path& contentDirectory, RewardsLayout& out, std::string& error);

// Builds the rewards' UI into the scene being built (see above).
void BuildRewardsUi(platform::Engine& engine, Content& content, GameSceneInitSystem& init);

// The one place where the coin counter (CoinsViewRefs::btn) and the hint button
// (HintsAtLevelViewRefs::btn), built by other parts of the UI, become the destinations of CoinsAtLobby
// and Hints: each is taken from `init` when it is set there, else the stand-in already in `refs` stays.
void ConnectCollectDestinations(const GameSceneInitSystem& init, CollectStuffEffectRefs& refs);

}  // namespace GAME
