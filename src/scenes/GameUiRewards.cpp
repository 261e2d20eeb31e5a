#include "scenes/GameUiRewards.h"

#include "scenes/UiLayoutChecks.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ContentReader.h"
#include "core/GameSceneInitSystem.h"
#include "economy/LivesViewRefs.h"
#include "levels/LobbyRefs.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/ViewPanel.h"
#include "rewards/ChestsRefs.h"
#include "rewards/ChestsSettings.h"
#include "rewards/CollectStuffEffectRefs.h"
#include "rewards/CollectStuffEffectSettings.h"
#include "rewards/RewardViewRefs.h"
#include "rewards/RewardViewSettings.h"
#include "scenes/Content.h"
#include "scenes/PopupParts.h"
// The coin counter and the hint button are built by the economy UI (ConnectCollectDestinations).
#include "economy/CoinsViewRefs.h"
#include "economy/HintsAtLevelViewRefs.h"

namespace GAME {

namespace {

using platform::Color;
using platform::RectTransform;
using platform::SpriteShape;
using platform::UiBuilder;
using platform::UiRect;
using platform::Vec2;
using platform::Vec3;

// The name given to the checks and to the loader for their messages; the path that is opened is
// put together from the content directory in LoadRewardsLayout.
constexpr const char* kRewardsFile = "content/ui/Rewards.json";

// Owns the plain reference records of the rewards for as long as the scene lives.
class RewardsRefsHolder : public platform::Component {
public:
    // init.chestsRefs points at this member and init.collectStuffEffectRefs at the next one, so
    // both stay valid only while this component exists.
    ChestsRefs chests;
    CollectStuffEffectRefs collect;
};

// Keeps a picture's alpha at `share` of a source picture's: the opened chest's glow fades with
// the opened chest itself, whose colour alone the reward view animates. Allocates nothing.
class AlphaFollow : public platform::Component {
public:
    // While this is null, Follow leaves the picture's alpha alone.
    const platform::Image* source = nullptr;
    // BuildRewardScreen sets this to the glow's own palette alpha, so a fully opaque source brings
    // back exactly that alpha.
    float share = 1.0f;
    void Follow() {
        if (!_self) _self = GetObject().GetComponent<platform::Image>();
        // With a share of 0.8 and the source half faded in at 0.5, the picture gets an alpha of
        // 0.4. Only alpha is written; the picture keeps its own red, green and blue.
        if (_self && source) _self->color.a = source->color.a * share;
    }
    void Start() override { Follow(); }
    void Update() override { Follow(); }

private:
    platform::Image* _self = nullptr;  // components are never removed: the cache stays valid
};

// Shows the bar's fill up to where its sliding rectangle stands: the rectangle moves between the
// settings' x range (empty .. full) and this picture, fixed over the track, is filled from the left
// to the same share. The renderer has no clipping, so sliding the picture itself would overhang the
// track. Allocates nothing.
class BarFill : public platform::Component {
public:
    // A rectangle without a picture, laid over the same track. The chest view's fillImage
    // reference is this rectangle, so whatever moves it moves the visible bar.
    const RectTransform* slider = nullptr;
    // x is the slider's position for an empty bar and y the one for a full bar; x may be the
    // larger of the two, as the division in Follow works in either direction.
    Vec2 range{0.0f, 1.0f};
    void Follow() {
        if (!_image) _image = GetObject().GetComponent<platform::Image>();
        // Equal ends would divide by zero, so the fill then keeps its last amount.
        if (!_image || !slider || range.x == range.y) return;
        // With a range of -200 to 0 and the slider at -50, t is 150 / 200 = 0.75. A slider outside
        // the range, as from an overshooting tween, is clamped to an empty or full bar on the next
        // line.
        const float t = (slider->GetAnchoredPosition().x - range.x) / (range.y - range.x);
        _image->fillAmount = std::clamp(t, 0.0f, 1.0f);
    }
    void Start() override { Follow(); }
    void Update() override { Follow(); }

private:
    platform::Image* _image = nullptr;
};

struct RewardsChecks : UiLayoutChecks {
    RewardsChecks() : UiLayoutChecks(kRewardsFile) {}
};

// Runs the checks from top to bottom without an early return and hands back the text left in
// c.error. Positions such as cardY or linesY are not checked, since they may have either sign.
std::string Check(const RewardsLayout& l) {
    RewardsChecks c;
    c.Unit("matchWidthOrHeight", l.matchWidthOrHeight);
    c.NotNegative("outlineWidth", l.outlineWidth);
    const RewardsPalette& p = l.palette;
    // Pairs each colour with its full field path, so that a message can name it. The pointers lead
    // into the layout passed in and are used only within this call. A colour added to the palette
    // needs a row here as well as in VisitFields, else its channels go unchecked.
    const std::pair<const char*, const Color*> colours[] = {
        {"palette.card", &p.card},
        {"palette.cardOutline", &p.cardOutline},
        {"palette.starsChest", &p.starsChest},
        {"palette.levelsChest", &p.levelsChest},
        {"palette.starsBadge", &p.starsBadge},
        {"palette.levelsBadge", &p.levelsBadge},
        {"palette.barTrack", &p.barTrack},
        {"palette.starsFill", &p.starsFill},
        {"palette.levelsFill", &p.levelsFill},
        {"palette.counterText", &p.counterText},
        {"palette.openPill", &p.openPill},
        {"palette.openGlow", &p.openGlow},
        {"palette.openText", &p.openText},
        {"palette.shade", &p.shade},
        {"palette.rewardChest", &p.rewardChest},
        {"palette.rewardGlow", &p.rewardGlow},
        {"palette.lineText", &p.lineText},
        {"palette.coin", &p.coin},
        {"palette.heart", &p.heart},
        {"palette.bolt", &p.bolt},
        {"palette.button", &p.button},
        {"palette.buttonText", &p.buttonText},
        {"palette.buttonOutline", &p.buttonOutline},
    };
    for (const auto& [name, colour] : colours) c.Colour(name, *colour);
    c.Colours("palette.burstColors", p.burstColors);

    const RewardsChestWidgetLayout& w = l.chests;
    c.Positive("chests.cardSize", w.cardSize);
    c.NotNegative("chests.cardSpacing", w.cardSpacing);
    // Spacing is measured between card centres: cards 400 wide at a spacing of 430 leave a gap of
    // 30, and at 400 they just touch, which is accepted.
    if (w.cardSpacing < w.cardSize.x)
        c.Fail("chests.cardSpacing", "is below the card width; the two cards would overlap");
    c.NotNegative("chests.cornerRadius", w.cornerRadius);
    c.Positive("chests.chestSize", w.chestSize);
    c.Positive("chests.badgeSize", w.badgeSize);
    c.Positive("chests.barSize", w.barSize);
    c.Positive("chests.counterFontSize", w.counterFontSize);
    c.Positive("chests.openSize", w.openSize);
    c.Positive("chests.openFontSize", w.openFontSize);
    c.NotNegative("chests.glowGrow", w.glowGrow);
    c.Positive("chests.glowPulse", w.glowPulse);
    c.Positive("chests.glowPulseTime", w.glowPulseTime);

    const RewardsScreenLayout& r = l.reward;
    c.Positive("reward.chestSize", r.chestSize);
    c.Positive("reward.glowSize", r.glowSize);
    c.NotNegative("reward.fitMargin", r.fitMargin);
    c.Positive("reward.glowTurnTime", r.glowTurnTime);
    c.Positive("reward.lineSpacing", r.lineSpacing);
    c.Positive("reward.lineIconSize", r.lineIconSize);
    c.Positive("reward.lineFontSize", r.lineFontSize);
    c.Positive("reward.lineSize", r.lineSize);
    c.Positive("reward.buttonSize", r.buttonSize);
    c.Positive("reward.buttonFontSize", r.buttonFontSize);
    if (r.burst.count < 1) c.Fail("reward.burst.count", "must be at least 1");
    c.Positive("reward.burst.lifetime", r.burst.lifetime);
    c.Positive("reward.burst.size", r.burst.size);
    c.NotNegative("reward.burst.speed", r.burst.speed);
    c.Unit("reward.burst.speedRandomness", r.burst.speedRandomness);
    // Written as a negated range so that NaN fails too, since each comparison with NaN is false.
    if (!(r.burst.spreadDegrees >= 0.0f && r.burst.spreadDegrees <= 180.0f))
        c.Fail("reward.burst.spreadDegrees", "must lie within 0..180");

    const RewardsCollectLayout& k = l.collect;
    c.Positive("collect.textFontSize", k.textFontSize);
    c.Colour("collect.textOutline", k.textOutline);
    c.NotNegative("collect.textOutlineWidth", k.textOutlineWidth);
    for (const auto& [name, s] :
         {std::pair<const char*, const RewardsStandInLayout*>{"collect.coinsStandIn", &k.coinsStandIn},
          std::pair<const char*, const RewardsStandInLayout*>{"collect.hintsStandIn", &k.hintsStandIn}}) {
        c.Unit(std::string(name) + ".anchor", s->anchor);
        c.Positive(std::string(name) + ".size", s->size);
    }
    // Every kind that the overlay can show must appear in the list, because BuildCollectOverlay
    // makes a spawn zone and a text only for the entries it finds. EnumStuff::None is not asked
    // for.
    for (EnumStuff kind :
         {EnumStuff::CoinsAtLobby, EnumStuff::Lives, EnumStuff::Stars, EnumStuff::Hints, EnumStuff::Levels})
        if (std::none_of(k.stuffs.begin(), k.stuffs.end(),
                         [kind](const RewardsStuffLayout& s) { return s.type == kind; }))
            c.Fail("collect.stuffs", "needs one entry per kind (CoinsAtLobby, Lives, Stars, Hints, Levels)");
    for (std::size_t i = 0; i < k.stuffs.size(); ++i) {
        const RewardsStuffLayout& s = k.stuffs[i];
        // The index is part of the field name, so a message about the third entry begins with
        // collect.stuffs[2].
        const std::string f = "collect.stuffs[" + std::to_string(i) + "]";
        c.Unit(f + ".zoneAnchor", s.zoneAnchor);
        c.Unit(f + ".textAnchor", s.textAnchor);
        // The smaller side decides for both. A zone may have a side of zero, so 300 x 0 passes as
        // a line to spawn along, while 300 x -1 fails.
        c.NotNegative(f + ".zoneSize", std::min(s.zoneSize.x, s.zoneSize.y));
        c.Colour(f + ".textColor", s.textColor);
    }
    return c.error;
}

// Places a rectangle by its offset from the parent's centre; the vertical layout values of the
// widgets and the reward screen are measured this way, positive upwards.
UiRect Centred(const Vec2& at, const Vec2& size) {
    return UiRect::At(Vec2(0.5f), at, size);
}

// --- the lobby's chest widgets

ChestProgressViewRefs& BuildChestWidget(RectTransform& lobby, EnumChest chest, float x,
                                        const RewardsLayout& layout, const ChestsSettings& settings) {
    const RewardsPalette& p = layout.palette;
    const RewardsChestWidgetLayout& l = layout.chests;
    // This one flag picks the name, the colours and the badge; any chest other than Stars gets the
    // levels look.
    const bool stars = chest == EnumChest::Stars;
    const std::string name = stars ? "StarsChest" : "LevelsChest";
    platform::Image& card =
        UiBuilder::CreateImage(lobby, name + "Widget", Centred(Vec2(x, l.cardY), l.cardSize), p.card,
                               SpriteShape::RoundedRect, l.cornerRadius);
    card.outlineColor = p.cardOutline;
    card.outlineWidth = layout.outlineWidth;
    // The button sits on the card itself, the parent of all the other pieces, so the card as a
    // whole is the button and not only the "Open" pill.
    platform::Button& button = card.GetObject().AddComponent<platform::Button>();
    RectTransform& rect = UiBuilder::RectOf(card);

    platform::Image& picture =
        UiBuilder::CreatePicture(rect, name + "Picture", Centred(Vec2(0.0f, l.chestY), l.chestSize),
                                 stars ? p.starsChest : p.levelsChest, SpriteShape::Chest);
    picture.outlineColor = p.cardOutline;
    picture.outlineWidth = layout.outlineWidth;
    // The badge tells the two chests apart at a glance: a star, or a ring for the player's levels.
    UiBuilder::CreatePicture(UiBuilder::RectOf(picture), name + "Badge",
                             Centred(l.badgeOffset, Vec2(l.badgeSize)), stars ? p.starsBadge : p.levelsBadge,
                             stars ? SpriteShape::Star : SpriteShape::Ring);

    // This group and the Collect group below both fill the card and stand for its two states,
    // filling up and ready to open. The references expose each as an object, so a whole state can
    // be switched at once.
    RectTransform& inProgress = UiBuilder::CreateRect(rect, name + "InProgress", UiRect::Fill());
    // "0/0" is only the starting text; later values go in through refs.progressText. The box is
    // 1.3 times the font size high, so a font of 40 gets 52 and has room above and below the
    // glyphs.
    platform::Text& counter =
        UiBuilder::CreateText(inProgress, name + "Counter",
                              Centred(Vec2(0.0f, l.counterY), Vec2(l.cardSize.x, l.counterFontSize * 1.3f)),
                              "0/0", l.counterFontSize, p.counterText);
    // A corner radius of half the height rounds the ends fully: a bar 30 high gets a radius of 15.
    // The fill uses the same radius, so its ends match the track's.
    platform::Image& track =
        UiBuilder::CreatePicture(inProgress, name + "Bar", Centred(Vec2(0.0f, l.barY), l.barSize), p.barTrack,
                                 SpriteShape::RoundedRect, l.barSize.y * 0.5f);
    RectTransform& trackRect = UiBuilder::RectOf(track);
    platform::Image& fill = UiBuilder::CreatePicture(trackRect, name + "BarFill", UiRect::Fill(),
                                                     stars ? p.starsFill : p.levelsFill,
                                                     SpriteShape::RoundedRect, l.barSize.y * 0.5f);
    fill.fillMethod = platform::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    // Starts at the empty end of the range, which agrees with the fill amount of 0 set above, so
    // the first Follow changes nothing visible.
    RectTransform& slider =
        UiBuilder::CreateRect(trackRect, name + "BarFillRect",
                              Centred(Vec2(settings.progressImageAnchoredPosXRange.x, 0.0f), l.barSize));
    auto& follow = fill.GetObject().AddComponent<BarFill>();
    follow.slider = &slider;
    follow.range = settings.progressImageAnchoredPosXRange;

    RectTransform& collect = UiBuilder::CreateRect(rect, name + "Collect", UiRect::Fill());
    // The margin is added on both sides of each axis: a 200 x 80 pill with a glowGrow of 10 gets a
    // glow of 220 x 100. The radius is taken from this larger height, so the glow's ends stay
    // round as well.
    const Vec2 glowSize = l.openSize + Vec2(2.0f * l.glowGrow);
    platform::Image& glow =
        UiBuilder::CreatePicture(collect, name + "OpenGlow", Centred(Vec2(0.0f, l.openY), glowSize),
                                 p.openGlow, SpriteShape::RoundedRect, glowSize.y * 0.5f);
    platform::Image& pill =
        UiBuilder::CreatePicture(collect, name + "Open", Centred(Vec2(0.0f, l.openY), l.openSize), p.openPill,
                                 SpriteShape::RoundedRect, l.openSize.y * 0.5f);
    pill.outlineColor = p.buttonOutline;
    pill.outlineWidth = layout.outlineWidth;
    UiBuilder::CreateText(UiBuilder::RectOf(pill), name + "OpenLabel", UiRect::Fill(), RewardsTexts::kOpen,
                          l.openFontSize, p.openText);
    // The glow breathes, on unscaled time: it calls for a tap whenever the lobby is up.
    collect.GetObject()
        .GetEngine()
        .Tweens()
        .Scale(glow.GetTransform(), Vec3(l.glowPulse), l.glowPulseTime)
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetEase(platform::Ease::InOutSine)
        .SetUnscaled();
    // A new widget shows the counter and bar, the state that matches "0/0", until the chest view
    // switches it.
    collect.GetObject().SetActive(false);

    auto& refs = card.GetObject().AddComponent<ChestProgressViewRefs>();
    refs.chest = chest;
    refs.inProgressObj = &inProgress.GetObject();
    refs.progressText = &counter;
    // Despite the field's name this is the sliding rectangle and not the coloured picture; BarFill
    // turns its position into the visible fill.
    refs.fillImage = &slider;
    refs.collectObj = &collect.GetObject();
    refs.btn = &button;
    refs.chestImage = &UiBuilder::RectOf(picture);
    return refs;
}

// --- the reward screen

RewardStuffRefs& BuildRewardLine(RectTransform& panel, EnumStuff stuff, float y,
                                 const RewardsLayout& layout) {
    // The name, the colour and the icon are chosen by three separate conditions that must agree.
    // Anything other than CoinsAtLobby or Lives gets the hints look, so a new kind of line needs a
    // case in all three.
    const RewardsPalette& p = layout.palette;
    const RewardsScreenLayout& l = layout.reward;
    const char* name = stuff == EnumStuff::CoinsAtLobby ? "CoinsLine"
                       : stuff == EnumStuff::Lives      ? "LivesLine"
                                                        : "HintsLine";
    RectTransform& line = UiBuilder::CreateRect(panel, name, Centred(Vec2(0.0f, y), l.lineSize));
    const Color& colour = stuff == EnumStuff::CoinsAtLobby ? p.coin
                          : stuff == EnumStuff::Lives      ? p.heart
                                                           : p.bolt;
    const SpriteShape sprite = stuff == EnumStuff::CoinsAtLobby ? SpriteShape::Coin
                               : stuff == EnumStuff::Lives      ? SpriteShape::Heart
                                                                : SpriteShape::Bulb;
    // Icon on the left half's right edge, amount on the right half: the pair sits centred.
    UiBuilder::CreatePicture(line, std::string(name) + "Icon",
                             UiRect::At(Vec2(0.5f), Vec2(-l.lineIconSize * 0.6f, 0.0f), Vec2(l.lineIconSize)),
                             colour, sprite);
    // Covers the right half of the line at full height, with the text starting at the middle. An
    // icon of 60 is centred at -36 and ends at -6, which leaves a small gap before the text.
    UiRect textRect = UiRect::Stretch(Vec2(0.5f, 0.0f), Vec2(1.0f, 1.0f));
    platform::Text& amount = UiBuilder::CreateText(line, std::string(name) + "Amount", textRect, "+0",
                                                   l.lineFontSize, p.lineText, platform::TextAlign::Left);
    auto& refs = line.GetObject().AddComponent<RewardStuffRefs>();
    refs.stuff = stuff;
    refs.countText = &amount;
    return refs;
}

// The button fills its panel, and the corner radius comes from buttonSize, so the panel passed in
// must have that size for the ends to be fully round. BuildRewardScreen creates both button panels
// that way.
platform::Button& ScreenButton(RectTransform& panel, std::string name, const char* label,
                               const RewardsLayout& layout) {
    const RewardsScreenLayout& l = layout.reward;
    platform::UiButtonParts parts = UiBuilder::CreateButton(
        panel, std::move(name), UiRect::Fill(), layout.palette.button, label, l.buttonFontSize,
        layout.palette.buttonText, SpriteShape::RoundedRect, l.buttonSize.y * 0.5f);
    parts.image.outlineColor = layout.palette.buttonOutline;
    parts.image.outlineWidth = layout.outlineWidth;
    return parts.button;
}

void BuildRewardScreen(platform::Engine& engine, const RewardsLayout& layout, GameSceneInitSystem& init) {
    const RewardsPalette& p = layout.palette;
    const RewardsScreenLayout& l = layout.reward;
    platform::Canvas& canvas =
        UiBuilder::CreateCanvas(engine, "RewardUi", l.sortingOrder, layout.matchWidthOrHeight);
    RectTransform& root = UiBuilder::RectOf(canvas);
    // The dim backdrop is the view: it takes every touch while the screen is up.
    platform::ViewPanel& view = UiBuilder::CreateViewPanel(root, "RewardView", UiRect::Fill(), p.shade);
    view.animateScale = false;
    // Chest, lines and button scale down together on a window too short for them; the box from the
    // centre reaches the farther of the chest's top and the button's bottom.
    RectTransform& holder = FitHolder(UiBuilder::RectOf(view), "RewardView", l.fitMargin);
    // The box is centred, so the larger distance counts for both directions. With a chest at 300
    // and 400 high the top is at 500; with a button at -600 and 120 high the bottom is 660 away;
    // reach is 660 and the box 1320 high.
    const float reach =
        std::max(std::abs(l.chestY) + l.chestSize.y * 0.5f, std::abs(l.buttonY) + l.buttonSize.y * 0.5f);
    RectTransform& rect =
        UiBuilder::CreateRect(holder, "RewardContent", Centred(Vec2(0.0f), Vec2(l.lineSize.x, 2.0f * reach)));
    FitTo(holder, rect);

    const Vec2 chestAt(0.0f, l.chestY);
    // Soft light with rays behind the chest (turning slowly), and a brighter core.
    platform::Image& glow = UiBuilder::CreatePicture(
        rect, "OpenedChestGlow", Centred(chestAt, Vec2(l.glowSize)), p.rewardGlow, SpriteShape::Glow);
    platform::Image& innerGlow =
        UiBuilder::CreatePicture(rect, "OpenedChestGlowInner", Centred(chestAt, Vec2(l.glowSize * 0.6f)),
                                 p.rewardGlow, SpriteShape::Glow);
    platform::Transform* rays = &glow.GetTransform();
    // Linear easing and a restart at 0 degrees, which looks the same as 360, make the turning
    // seamless; an eased curve would slow down once per turn. The lambda keeps the transform's
    // pointer, so the glow must live as long as this endless tween.
    engine.Tweens()
        .Float(rays, 0.0f, 360.0f, l.glowTurnTime,
               [rays](float degrees) { rays->SetLocalEulerAngles(Vec3(0.0f, 0.0f, degrees)); })
        .SetEase(platform::Ease::Linear)
        .SetLoops(-1)
        .SetUnscaled();
    platform::Image& closed = UiBuilder::CreatePicture(rect, "ClosedChest", Centred(chestAt, l.chestSize),
                                                       p.rewardChest, SpriteShape::Chest);
    closed.outlineColor = p.buttonOutline;
    closed.outlineWidth = layout.outlineWidth;
    // Same place and size as the closed chest, so fading this one in looks like the lid opening.
    platform::Image& opened = UiBuilder::CreatePicture(rect, "OpenedChest", Centred(chestAt, l.chestSize),
                                                       p.rewardChest, SpriteShape::ChestOpen);
    opened.outlineColor = p.buttonOutline;
    opened.outlineWidth = layout.outlineWidth;
    // The opened chest begins invisible, and since both glows take their alpha from it, they stay
    // dark until the reward view fades it in.
    opened.color.a = 0.0f;
    for (platform::Image* follower : {&glow, &innerGlow}) {
        auto& f = follower->GetObject().AddComponent<AlphaFollow>();
        f.source = &opened;
        // The palette alpha has to be read before the next line clears it; in the other order the
        // share would be 0 and the glow would never show. Clearing it keeps the glow hidden even
        // before the first Follow.
        f.share = follower->color.a;
        follower->color.a = 0.0f;
    }

    // A 1 x 1 rectangle that only marks the chest's centre as the place the particles come from.
    RectTransform& burstAt = UiBuilder::CreateRect(rect, "CoinsBurst", Centred(chestAt, Vec2(1.0f)));
    auto& burst = burstAt.GetObject().AddComponent<platform::ParticleEffect>();
    burst.count = l.burst.count;
    burst.speed = l.burst.speed;
    burst.speedRandomness = l.burst.speedRandomness;
    burst.spreadDegrees = l.burst.spreadDegrees;
    burst.lifetime = l.burst.lifetime;
    burst.size = l.burst.size;
    // The layout gives gravity as a positive strength, negated here to pull down against the
    // upward direction of the burst.
    burst.gravity = Vec3(0.0f, -l.burst.gravity, 0.0f);
    burst.direction = Vec3(0.0f, 1.0f, 0.0f);
    burst.palette = p.burstColors;
    burst.worldSpace = false;
    // Added to a list, unlike rewardView below, which is a single pointer; calling the builder
    // twice would leave two entries here.
    init.coinsBurst.push_back(&burst);

    // Three lines have two spacings between their centres, plus half a line above and below: a
    // spacing of 100 and a line height of 80 give 280.
    const float linesHeight = l.lineSpacing * 2.0f + l.lineSize.y;
    platform::ViewPanel& lines = UiBuilder::CreateViewPanel(
        rect, "RewardStuffView",
        Centred(Vec2(0.0f, l.linesY - l.lineSpacing), Vec2(l.lineSize.x, linesHeight)));
    RectTransform& linesRect = UiBuilder::RectOf(lines);
    auto& refs = view.GetObject().AddComponent<RewardViewRefs>();
    // Counts the lines so that they are spaced around the panel's centre: with a spacing of 100
    // they land at 100, 0 and -100. The panel itself sits one spacing below linesY, which brings
    // the first line back to linesY.
    int index = 0;
    for (EnumStuff stuff : {EnumStuff::CoinsAtLobby, EnumStuff::Lives, EnumStuff::Hints})
        refs.rewardStuffs.push_back(
            &BuildRewardLine(linesRect, stuff, l.lineSpacing * (1.0f - static_cast<float>(index++)), layout));

    // The open and claim panels share one rectangle. Each button has a panel of its own, so the
    // reward view can show and hide them separately.
    platform::ViewPanel& openView =
        UiBuilder::CreateViewPanel(rect, "OpenBtnView", Centred(Vec2(0.0f, l.buttonY), l.buttonSize));
    platform::ViewPanel& claimView =
        UiBuilder::CreateViewPanel(rect, "ClaimBtnView", Centred(Vec2(0.0f, l.buttonY), l.buttonSize));
    refs.view = &view;
    refs.closedChest = &closed;
    refs.openedChest = &opened;
    refs.openBtn = &ScreenButton(UiBuilder::RectOf(openView), "OpenButton", RewardsTexts::kOpen, layout);
    refs.claimButton =
        &ScreenButton(UiBuilder::RectOf(claimView), "ClaimButton", RewardsTexts::kClaim, layout);
    refs.rewardStuffView = &lines;
    refs.openBtnView = &openView;
    refs.claimBtnView = &claimView;
    // The references live on the view's own object, so this pointer is valid as long as the reward
    // screen is.
    init.rewardView = &refs;
}

// --- the fly-to-counter overlay

void BuildCollectOverlay(platform::Engine& engine, const RewardsLayout& layout, GameSceneInitSystem& init,
                         CollectStuffEffectRefs& out, const ChestsRefs& chests) {
    const RewardsCollectLayout& l = layout.collect;
    platform::Canvas& canvas =
        UiBuilder::CreateCanvas(engine, "CollectUi", l.sortingOrder, layout.matchWidthOrHeight);
    RectTransform& root = UiBuilder::RectOf(canvas);
    // Stand-ins where the coin counter and the hint button go, until those are connected.
    RectTransform& coins = UiBuilder::CreateRect(
        root, "CoinsDestinationStandIn",
        UiRect::At(l.coinsStandIn.anchor, l.coinsStandIn.position, l.coinsStandIn.size));
    RectTransform& hints = UiBuilder::CreateRect(
        root, "HintsDestinationStandIn",
        UiRect::At(l.hintsStandIn.anchor, l.hintsStandIn.position, l.hintsStandIn.size));
    // The common parent for the flying icons of all kinds, filling the canvas so that they can
    // travel from any spawn zone to any counter.
    RectTransform& icons = UiBuilder::CreateRect(root, "CollectIcons", UiRect::Fill());
    for (const RewardsStuffLayout& s : l.stuffs) {
        // A plain record filled with pointers to scene objects and added to the list at the end of
        // the loop, so nothing depends on this local variable afterwards.
        StuffRefs refs;
        refs.type = s.type;
        const std::string name = "Collect" + std::to_string(static_cast<int>(s.type));
        refs.spawnZone = &UiBuilder::CreateRect(root, name + "SpawnZone",
                                                UiRect::At(s.zoneAnchor, s.zonePosition, s.zoneSize));
        // The box has a fixed width of 400, whatever the font size; only its height follows the
        // font.
        refs.coinsAddedText = &UiBuilder::CreateText(
            root, name + "AddedText",
            UiRect::At(s.textAnchor, s.textPosition, Vec2(400.0f, l.textFontSize * 1.3f)), "+0",
            l.textFontSize, s.textColor);
        // Outlined: it reads on the blue lobby and on the white counter it lands beside alike.
        refs.coinsAddedText->outlineColor = l.textOutline;
        refs.coinsAddedText->outlineWidth = l.textOutlineWidth;
        refs.parent = &icons.GetTransform();
        // Picks where the icons of this kind land. A destination may still be null after the
        // switch, and the fallback below then fills it in.
        switch (s.type) {
            case EnumStuff::CoinsAtLobby:
                refs.destination = &coins.GetTransform();
                break;
            case EnumStuff::Hints:
                refs.destination = &hints.GetTransform();
                break;
            case EnumStuff::Lives:
                refs.destination = init.livesViewRefs && init.livesViewRefs->btn
                                       ? &init.livesViewRefs->btn->GetTransform()
                                       : nullptr;
                break;
            case EnumStuff::Stars:
            case EnumStuff::Levels: {
                // Finds the widget among those already built, which is why BuildRewardsUi fills
                // the chest list before it calls this function.
                const ChestProgressViewRefs* w = FindChestWidget(
                    chests, s.type == EnumStuff::Stars ? EnumChest::Stars : EnumChest::Levels);
                refs.destination = w && w->chestImage ? &w->chestImage->GetTransform() : nullptr;
                break;
            }
            case EnumStuff::None:
                break;
        }
        // No counter of its own (a scene without that widget): the icons land on the stand-in.
        if (!refs.destination) refs.destination = &coins.GetTransform();
        out.stuffs.push_back(refs);
    }
}

}  // namespace

bool LoadRewardsLayout(const std::filesystem::path& contentDirectory, RewardsLayout& out,
                       std::string& error) {
    // The real path and the display name are passed separately, so messages read the same wherever
    // the content directory lies. Check is handed over as the test for the layout that was read.
    return ReadCheckedContentFile(contentDirectory / "ui" / "Rewards.json", kRewardsFile, out, error,
                                  [&](const RewardsLayout& layout) { return Check(layout); });
}

void ConnectCollectDestinations(const GameSceneInitSystem& init, CollectStuffEffectRefs& refs) {
    // The counters that the economy UI builds, when it has filled the init fields by the time
    // BuildRewardsUi runs (a scene without them keeps the stand-ins). Coins land on the lobby counter
    // and rise as its own "+N" text, so there is one such text per counter.
    if (StuffRefs* s = FindStuffRefs(refs, EnumStuff::CoinsAtLobby); s && init.coinsViewRefs) {
        // The destination and the text are taken over independently; a counter with only one of
        // them still supplies that one.
        if (init.coinsViewRefs->btn) s->destination = &init.coinsViewRefs->btn->GetTransform();
        if (platform::Text* text = init.coinsViewRefs->coinsAddedText) {
            // The overlay's own "+N" text is switched off once it is replaced, else an unused "+0"
            // could stay on screen. The comparison keeps a repeated call harmless: the counter's
            // text is then already in place and must not be switched off.
            if (s->coinsAddedText && s->coinsAddedText != text)
                s->coinsAddedText->GetObject().SetActive(false);
            s->coinsAddedText = text;
        }
    }
    // Only the destination changes for hints; their floating text remains the overlay's own.
    if (StuffRefs* s = FindStuffRefs(refs, EnumStuff::Hints);
        s && init.hintsAtLevelViewRefs && init.hintsAtLevelViewRefs->btn)
        s->destination = &init.hintsAtLevelViewRefs->btn->GetTransform();
}

void BuildRewardsUi(platform::Engine& engine, Content& content, GameSceneInitSystem& init) {
    // These three point straight into the content, which must therefore outlive every user of
    // init.
    init.chestsSettings = &content.chests;
    init.collectStuffEffectSettings = &content.collectStuffEffect;
    init.rewardViewSettings = &content.rewardView;

    const RewardsLayout& layout = content.rewardsUi;
    // The holder gets an object of its own, and the lists are filled inside it, so the addresses
    // handed to init never refer to local variables.
    auto& holder = engine.CreateObject("RewardsRefs").AddComponent<RewardsRefsHolder>();
    // The widgets live on the lobby's panel and come and go with it.
    RectTransform* lobby = init.lobby && init.lobby->view ? &UiBuilder::RectOf(*init.lobby->view) : nullptr;
    // A scene without a lobby view still gets its chest widgets, on a canvas of their own; nothing
    // then hides them along with a lobby panel.
    if (!lobby) {
        platform::Canvas& canvas = UiBuilder::CreateCanvas(engine, "ChestsUi", 15, layout.matchWidthOrHeight);
        lobby = &UiBuilder::RectOf(canvas);
    }
    // Half the spacing to either side of the centre: 430 puts the stars card at -215 and the
    // levels card at 215.
    const float half = layout.chests.cardSpacing * 0.5f;
    holder.chests.chestProgresses.push_back(
        &BuildChestWidget(*lobby, EnumChest::Stars, -half, layout, content.chests));
    holder.chests.chestProgresses.push_back(
        &BuildChestWidget(*lobby, EnumChest::Levels, half, layout, content.chests));
    init.chestsRefs = &holder.chests;

    BuildRewardScreen(engine, layout, init);
    BuildCollectOverlay(engine, layout, init, holder.collect, holder.chests);
    // Has to follow the overlay, because it looks up entries that BuildCollectOverlay has just
    // added; on an empty list it would have nothing to connect.
    ConnectCollectDestinations(init, holder.collect);
    init.collectStuffEffectRefs = &holder.collect;
}

}  // namespace GAME
