/*
 * Reads and range-checks the stars layout, then builds the star counter with its multiplier dial,
 * the player level badge, the flight path of the stars and the pool of match bursts. Check also
 * compares the layout with UiLayout, because the counter shares the top band with the timer, so
 * the general layout must be read first. BuildStarsUi runs the builders in a fixed order: it needs
 * the lobby view from GameSceneInitSystem, and it completes the StarsViewRefs from BuildCounter
 * once the path exists. The launch point serves two ends: stars take off from it, and the match
 * bursts hang on it.
 */
#include "scenes/GameUiStars.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/ContentReader.h"
#include "core/GameSceneInitSystem.h"
#include "economy/PlayerLevelViewRefs.h"
#include "economy/StarsMultiplierViewRefs.h"
#include "economy/StarsViewRefs.h"
#include "items/MatchBurstSystem.h"
#include "levels/LevelsRefs.h"
#include "levels/LobbyRefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/ViewPanel.h"
#include "scenes/Content.h"
#include "scenes/GameUi.h"
#include "scenes/UiLayoutChecks.h"

namespace GAME {

namespace {

using platform::Color;
using platform::RectTransform;
using platform::SpriteShape;
using platform::UiBuilder;
using platform::UiRect;
using platform::Vec2;
using platform::Vec3;

constexpr const char* kStarsFile = "content/ui/Stars.json";

// Keeps its object over a world point's place on screen (the hole, where stars take off): the camera
// may move and the screen may be resized after the scene is built. Allocates nothing.
class FollowWorldPointOnScreen : public platform::Component {
public:
    // Either pointer may be null; Place then leaves the object where it was built.
    const platform::Camera* camera = nullptr;
    const platform::Transform* target = nullptr;

    // Takes x and y from the projected point and keeps the object's own z, so following the target
    // does not change its depth.
    void Place() {
        if (!camera || !target) return;
        const Vec3 screen = camera->WorldToScreenPoint(target->GetPosition());
        platform::Transform& t = GetTransform();
        t.SetPosition(Vec3(screen.x, screen.y, t.GetPosition().z));
    }
    // Repeated every frame. If the camera moves after this has run, the object catches up in the
    // next frame.
    void Update() override { Place(); }
};

// Range checks of what the reader cannot know: the first failure is kept.
struct StarsChecks : UiLayoutChecks {
    StarsChecks() : UiLayoutChecks(kStarsFile) {}
};

// No check returns early, so the later lines also run with values that have already failed; they
// must not rely on the earlier ones having passed.
std::string Check(const StarsLayout& l, const UiLayout& ui) {
    StarsChecks c;
    c.Unit("matchWidthOrHeight", l.matchWidthOrHeight);
    c.NotNegative("outlineWidth", l.outlineWidth);
    const StarsPalette& p = l.palette;
    // One loop checks all these colours by name. A colour added to StarsPalette needs a row here,
    // or it goes unchecked.
    const std::pair<const char*, const Color*> colours[] = {
        {"palette.panel", &p.panel},
        {"palette.panelOutline", &p.panelOutline},
        {"palette.text", &p.text},
        {"palette.mutedText", &p.mutedText},
        {"palette.star", &p.star},
        {"palette.starOutline", &p.starOutline},
        {"palette.dialTrack", &p.dialTrack},
        {"palette.dialMarker", &p.dialMarker},
        {"palette.multiplierText", &p.multiplierText},
        {"palette.badge", &p.badge},
        {"palette.badgeText", &p.badgeText},
        {"palette.barTrack", &p.barTrack},
        {"palette.barFill", &p.barFill},
    };
    for (const auto& [name, colour] : colours) c.Colour(name, *colour);

    const StarsCounterLayout& k = l.counter;
    c.NotNegative("counter.topOffset", k.topOffset);
    c.Positive("counter.size", k.size);
    c.Positive("counter.iconSize", k.iconSize);
    // An icon as high as the counter passes and gives an inset of 0 in BuildCounter. A larger one
    // would make the inset negative and push the star out of the pill.
    if (k.iconSize > k.size.y) c.Fail("counter.iconSize", "must fit the counter's height");
    c.Positive("counter.levelFontSize", k.levelFontSize);
    c.Positive("counter.starsFontSize", k.starsFontSize);
    // The timer pill sits at the top centre of the same band.
    const float timerLeft = 540.0f - ui.timer.size.x * 0.5f;
    // Touching counts as reaching: with a sideMargin of 40 and the timer at 390, a counter 350
    // wide is refused and one of 349 passes.
    if (ui.topMenu.sideMargin + k.size.x >= timerLeft)
        c.Fail("counter.size",
               "reaches the timer pill at the top centre (content/ui/Layout.json timer.size)");

    const StarsMultiplierLayout& m = l.multiplier;
    c.NotNegative("multiplier.gap", m.gap);
    c.Positive("multiplier.dialSize", m.dialSize);
    c.Positive("multiplier.trackSize", m.trackSize);
    // The track is centred on the dial's face, so a larger one would stick out on every side.
    if (m.trackSize > m.dialSize) c.Fail("multiplier.trackSize", "must fit the dial");
    c.Positive("multiplier.markerSize", m.markerSize);
    c.Positive("multiplier.fontSize", m.fontSize);
    // The dial hangs below the counter from the same left edge, but its width is authored
    // separately, so it needs its own test against the timer's column.
    if (ui.topMenu.sideMargin + m.dialSize >= timerLeft)
        c.Fail("multiplier.dialSize", "reaches the timer pill's column");

    // The negated comparisons, here and below, refuse NaN as well as values out of range.
    if (!(m.growPerStep >= 0.0f)) c.Fail("multiplier.growPerStep", "must not be below 0");
    if (!(m.maxScale >= 1.0f && m.maxScale <= 1.6f))
        c.Fail("multiplier.maxScale", "must lie within 1..1.6 (the dial would cover the box)");
    // BuildCounter takes the first of these colours for the drain ring, so building needs at least
    // one in the list.
    c.Colours("multiplier.stepColors", m.stepColors);
    // A scale of exactly 1 passes and means that the counter does not grow when a star lands.
    if (!(k.popScale >= 1.0f && k.popScale <= 1.5f)) c.Fail("counter.popScale", "must lie within 1..1.5");

    const MatchBurstLayout& b = l.matchBurst;
    // This number sets both the slots built by BuildMatchBurst and the sparkle effect's maxBursts,
    // so raising it adds objects to the scene.
    c.Count("matchBurst.maxAtOnce", b.maxAtOnce, 1, 8);
    c.Count("matchBurst.sparkleCount", b.sparkleCount, 0, 200);
    c.Positive("matchBurst.sparkleLifetime", b.sparkleLifetime);
    c.NotNegative("matchBurst.sparkleSpeed", b.sparkleSpeed);
    if (!(b.sparkleSpread >= 0.0f && b.sparkleSpread <= 180.0f))
        c.Fail("matchBurst.sparkleSpread", "must lie within 0..180 degrees");
    c.NotNegative("matchBurst.sparkleGravity", b.sparkleGravity);
    c.Positive("matchBurst.sparkleSize", b.sparkleSize);
    c.Colours("matchBurst.sparkleColors", b.sparkleColors);
    c.Positive("matchBurst.ringStartSize", b.ringStartSize);
    // Equal sizes pass, and the ring then starts and ends at the same size.
    if (!(b.ringEndSize >= b.ringStartSize))
        c.Fail("matchBurst.ringEndSize", "must not be below ringStartSize");
    c.Positive("matchBurst.ringTime", b.ringTime);
    c.Colour("matchBurst.ringColor", b.ringColor);
    c.NotNegative("matchBurst.labelRise", b.labelRise);
    c.Positive("matchBurst.labelTime", b.labelTime);
    c.Positive("matchBurst.labelFontSize", b.labelFontSize);
    c.Colour("matchBurst.labelColor", b.labelColor);
    c.Positive("matchBurst.timesFontSize", b.timesFontSize);
    c.Colour("matchBurst.timesColor", b.timesColor);

    const PlayerLevelLayout& pl = l.playerLevel;
    c.NotNegative("playerLevel.gap", pl.gap);
    c.Positive("playerLevel.badgeSize", pl.badgeSize);
    c.Positive("playerLevel.fontSize", pl.fontSize);
    c.Positive("playerLevel.barSize", pl.barSize);
    c.NotNegative("playerLevel.barOverlap", pl.barOverlap);
    // The overlap may take less than half of the bar: with a bar 400 wide, 200 fails and 199
    // passes.
    if (pl.barOverlap * 2.0f >= pl.barSize.x) c.Fail("playerLevel.barOverlap", "hides most of the bar");
    // The left side is the same sum as width in BuildPlayerLevel, so change them together. A badge
    // of 120, a bar of 400 and an overlap of 60 make 460; with a sideMargin of 40 the limit is
    // 1000.
    if (pl.badgeSize + pl.barSize.x - pl.barOverlap > 1080.0f - 2.0f * ui.topMenu.sideMargin)
        c.Fail("playerLevel.barSize", "the badge and the bar are wider than the screen within its margins");
    return c.error;
}

void Outline(platform::Image& image, const Color& color, float width) {
    image.outlineColor = color;
    image.outlineWidth = width;
}

// The counter and, inside its panel, the multiplier dial; returns the counter's panel refs.
StarsViewRefs& BuildCounter(RectTransform& safe, const StarsLayout& l, const UiLayout& ui,
                            GameSceneInitSystem& init) {
    const StarsPalette& p = l.palette;
    const StarsCounterLayout& k = l.counter;
    const StarsMultiplierLayout& m = l.multiplier;
    // As wide as the wider part and as tall as both with their gap: a 340 x 100 counter, a gap of
    // 20 and a dial of 200 give 340 x 320.
    const Vec2 panelSize(std::max(k.size.x, m.dialSize), k.size.y + m.gap + m.dialSize);
    // No background: touches pass between the counter and the dial.
    platform::ViewPanel& view = UiBuilder::CreateViewPanel(
        safe, "StarsView",
        UiRect::At(Vec2(0.0f, 1.0f), Vec2(ui.topMenu.sideMargin, -k.topOffset), panelSize));
    RectTransform& rect = UiBuilder::RectOf(view);

    // Pivoted on its centre: the pop as a star lands grows it evenly.
    UiRect pillAt = UiRect::At(Vec2(0.0f, 1.0f), Vec2(k.size.x * 0.5f, -k.size.y * 0.5f), k.size);
    // With the pivot in the middle, the position names the pill's centre. That is why it is half
    // the size in from the corner: a 340 x 100 pill sits at (170, -50) and still fills the panel's
    // top left.
    pillAt.pivot = Vec2(0.5f);
    platform::Image& pill = UiBuilder::CreatePicture(rect, "StarsCounter", pillAt, p.panel,
                                                     SpriteShape::RoundedRect, k.size.y * 0.5f);
    Outline(pill, p.panelOutline, l.outlineWidth);
    RectTransform& pillRect = UiBuilder::RectOf(pill);
    // Leaves the same space to the left of the star as above and below it. A pill 100 high with an
    // icon of 80 gives an inset of 10, and the texts then start at 2 * 10 + 80 = 100.
    const float inset = (k.size.y - k.iconSize) * 0.5f;
    platform::Image& icon = UiBuilder::CreatePicture(
        pillRect, "StarIcon", UiRect::At(Vec2(0.0f, 0.5f), Vec2(inset, 0.0f), Vec2(k.iconSize)), p.star,
        SpriteShape::Star);
    Outline(icon, p.starOutline, l.outlineWidth);
    const float textLeft = inset * 2.0f + k.iconSize;
    // The two text boxes overlap slightly in height. In a pill 100 high, the level's box runs from
    // 55 to 94 and the stars' box from 4 to 62, measured from the bottom.
    platform::Text& level = UiBuilder::CreateText(
        pillRect, "LevelText", UiRect::Stretch(Vec2(0.0f, 0.55f), Vec2(1.0f), textLeft, 0.0f, inset, 6.0f),
        "Level 1", k.levelFontSize, p.mutedText, platform::TextAlign::Left);
    platform::Text& stars = UiBuilder::CreateText(
        pillRect, "StarsText", UiRect::Stretch(Vec2(0.0f), Vec2(1.0f, 0.62f), textLeft, 4.0f, inset, 0.0f),
        "0", k.starsFontSize, p.text, platform::TextAlign::Left);

    // The multiplier: a dial whose star marker travels round the track as the multiplier drains.
    platform::ViewPanel& dial = UiBuilder::CreateViewPanel(
        rect, "StarsMultiplierView",
        UiRect::At(Vec2(0.0f, 1.0f), Vec2(0.0f, -(k.size.y + m.gap)), Vec2(m.dialSize)));
    // The face and its parts grow with the multiplier, apart from the panel's own show scale.
    platform::Image& face = UiBuilder::CreatePicture(UiBuilder::RectOf(dial), "DialFace", UiRect::Fill(),
                                                     p.panel, SpriteShape::Circle);
    face.raycastTarget = true;  // the dial keeps touches from the box behind it
    Outline(face, p.panelOutline, l.outlineWidth);
    // The track, drain, marker and text hang on the face because refs.body points at it; a part
    // put directly under the dial panel would be left behind when the face scales.
    RectTransform& dialRect = UiBuilder::RectOf(face);
    UiBuilder::CreatePicture(dialRect, "DialTrack", UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(m.trackSize)),
                             p.dialTrack, SpriteShape::Ring);
    platform::Image& drain =
        UiBuilder::CreatePicture(dialRect, "DialDrain", UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(m.trackSize)),
                                 m.stepColors.front(), SpriteShape::Ring);
    // The drain ring lies over a track of the same size, so the track shows wherever the drain is
    // not filled. At 0 only the track is seen.
    drain.fillMethod = platform::FillMethod::Radial360;
    drain.fillAmount = 0.0f;
    // An empty rect as large as the track, centred on it. Turning it carries the marker round the
    // ring, while the text and the face stay upright.
    RectTransform& turning =
        UiBuilder::CreateRect(dialRect, "DialTurning", UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(m.trackSize)));
    // The marker's centre sits 0.15 of its own size inside the track's top edge: a marker of 40 is
    // 6 units in. Its centred pivot keeps that point fixed whatever its size.
    UiRect markerRect = UiRect::At(Vec2(0.5f, 1.0f), Vec2(0.0f, -m.markerSize * 0.15f), Vec2(m.markerSize));
    markerRect.pivot = Vec2(0.5f);
    platform::Image& marker =
        UiBuilder::CreatePicture(turning, "DialMarker", markerRect, p.dialMarker, SpriteShape::Star);
    Outline(marker, p.starOutline, l.outlineWidth * 0.6f);
    platform::Text& multiplier =
        UiBuilder::CreateText(dialRect, "MultiplierText", UiRect::Fill(), "1X", m.fontSize, p.multiplierText);
    auto& multiplierRefs = dial.GetObject().AddComponent<StarsMultiplierViewRefs>();
    multiplierRefs.view = &dial;
    multiplierRefs.imageToRotate = &turning.GetTransform();
    multiplierRefs.multiplierText = &multiplier;
    multiplierRefs.body = &face.GetTransform();
    multiplierRefs.drainRing = &drain;
    multiplierRefs.look = MultiplierDialLook{m.growPerStep, m.maxScale, m.stepColors, p.multiplierText};
    init.starsMultiplierViewRefs = &multiplierRefs;

    auto& refs = view.GetObject().AddComponent<StarsViewRefs>();
    refs.view = &view;
    refs.starsText = &stars;
    refs.levelText = &level;
    refs.icon = &icon.GetTransform();
    refs.counter = &pill.GetTransform();
    refs.counterPopScale = k.popScale;
    // The refs are published here before they are complete: starsPath and starsParent are filled
    // in by BuildStarsUi through the returned reference.
    init.starsViewRefs = &refs;
    return refs;
}

void BuildPlayerLevel(RectTransform& lobby, const StarsLayout& l, const UiLayout& ui,
                      GameSceneInitSystem& init) {
    const StarsPalette& p = l.palette;
    const PlayerLevelLayout& pl = l.playerLevel;
    // The bar is tucked under the badge by barOverlap. With a badge of 120, a bar of 400 and an
    // overlap of 60, the whole is 460 wide and the bar runs from 60 to 460.
    const float width = pl.badgeSize + pl.barSize.x - pl.barOverlap;
    const float height = std::max(pl.badgeSize, pl.barSize.y);
    // Hangs from the lobby's top edge, below the top menu: a safeTop of 100, a menu height of 120
    // and a gap of 20 put it 240 down.
    RectTransform& rect = UiBuilder::CreateRect(
        lobby, "PlayerLevelView",
        UiRect::At(Vec2(0.5f, 1.0f), Vec2(0.0f, -(ui.safeTop + ui.topMenu.height + pl.gap)),
                   Vec2(width, height)));
    platform::Image& track =
        UiBuilder::CreatePicture(rect, "ExperienceBar", UiRect::At(Vec2(1.0f, 0.5f), Vec2(0.0f), pl.barSize),
                                 p.barTrack, SpriteShape::RoundedRect, pl.barSize.y * 0.5f);
    Outline(track, p.panelOutline, l.outlineWidth);
    // Keeps the outline and 4 more units of track visible round the fill. The corner radius
    // shrinks by the same amount, so the curves run in parallel: an outline of 4 and a bar 60 high
    // give a pad of 8 and a radius of 22.
    const float pad = l.outlineWidth + 4.0f;
    // The fill starts at the badge's edge: a little experience must not hide under the badge.
    platform::Image& fill = UiBuilder::CreatePicture(UiBuilder::RectOf(track), "ExperienceFill",
                                                     UiRect::Fill(pl.barOverlap, pad, pad, pad), p.barFill,
                                                     SpriteShape::RoundedRect, pl.barSize.y * 0.5f - pad);
    fill.fillMethod = platform::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    // Created after the bar so that it draws over the bar's tucked-in end.
    platform::Image& badge = UiBuilder::CreatePicture(
        rect, "LevelBadge", UiRect::At(Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(pl.badgeSize)), p.badge,
        SpriteShape::Circle);
    Outline(badge, p.panelOutline, l.outlineWidth);
    platform::Text& number = UiBuilder::CreateText(UiBuilder::RectOf(badge), "PlayerLevelText",
                                                   UiRect::Fill(), "1", pl.fontSize, p.badgeText);
    auto& refs = rect.GetObject().AddComponent<PlayerLevelViewRefs>();
    refs.levelText = &number;
    refs.fillImage = &fill;
    init.playerLevelViewRefs = &refs;
}

// The match bursts on the hole's place: a pool of ring-and-label slots and one sparkle effect.
void BuildMatchBurst(RectTransform& hole, const MatchBurstLayout& b) {
    // BuildStarsUi passes the launch point as hole, so the slots and sparkles hang on the object
    // that FollowWorldPointOnScreen moves and go along with it.
    auto& system = hole.GetObject().AddComponent<MatchBurstSystem>();
    system.look = MatchBurstLook{b.ringStartSize, b.ringEndSize, b.ringTime, b.ringColor,
                                 b.labelStart,    b.labelRise,   b.labelTime};
    system.slots.reserve(static_cast<std::size_t>(b.maxAtOnce));
    for (int i = 0; i < b.maxAtOnce; ++i) {
        // The root serves as a centre point for a slot; the ring and the label have sizes of their
        // own and may reach far beyond its 8 x 8.
        RectTransform& root = UiBuilder::CreateRect(hole, "MatchBurst" + std::to_string(i + 1),
                                                    UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(8.0f)));
        MatchBurstSlot slot;
        slot.root = &root.GetObject();
        slot.ring =
            &UiBuilder::CreatePicture(root, "Ring", UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(b.ringStartSize)),
                                      b.ringColor, SpriteShape::Ring);
        // "+1" and "x{n}" side by side, the pair centred on the label's place.
        const Vec2 plusSize(b.labelFontSize * 1.3f, b.labelFontSize * 1.2f);
        // Both boxes take their height from labelFontSize, so they line up, and their widths are
        // estimates from the font sizes. With fonts of 50 and 40 they are 65 x 60 and 64 x 60, and
        // the label's rect is 65 + 64 + 8 = 137 wide.
        const Vec2 timesSize(b.timesFontSize * 1.6f, b.labelFontSize * 1.2f);
        RectTransform& label = UiBuilder::CreateRect(
            root, "Label",
            UiRect::At(Vec2(0.5f), b.labelStart,
                       Vec2(plusSize.x + timesSize.x + b.timesFontSize * 0.2f, plusSize.y)));
        slot.label = &label;
        // Aligned right at the left end, while the times text is aligned left at the right end, so
        // the two face each other across the gap between their boxes.
        slot.plus = &UiBuilder::CreateText(label, "Plus", UiRect::At(Vec2(0.0f, 0.5f), Vec2(0.0f), plusSize),
                                           "+1", b.labelFontSize, b.labelColor, platform::TextAlign::Right);
        slot.times =
            &UiBuilder::CreateText(label, "Times", UiRect::At(Vec2(1.0f, 0.5f), Vec2(0.0f), timesSize), "",
                                   b.timesFontSize, b.timesColor, platform::TextAlign::Left);
        slot.times->text.reserve(8);  // "x{n}" is rewritten per match without allocating
        // All slots are built up front and start hidden, so a match needs no new objects, only a
        // slot to be activated.
        slot.root->SetActive(false);
        system.slots.push_back(slot);
    }
    auto& sparkles = hole.GetObject().AddComponent<platform::ParticleEffect>();
    sparkles.count = b.sparkleCount;
    // As many bursts as there are slots, so every slot in use can have its sparkles.
    sparkles.maxBursts = b.maxAtOnce;
    sparkles.lifetime = b.sparkleLifetime;
    sparkles.speed = b.sparkleSpeed;
    sparkles.spreadDegrees = b.sparkleSpread;
    sparkles.direction = Vec3(0.0f, 1.0f, 0.0f);
    // The strength is authored as a number not below 0 and negated here, so sparkles thrown
    // upwards are pulled back down.
    sparkles.gravity = Vec3(0.0f, -b.sparkleGravity, 0.0f);
    sparkles.size = b.sparkleSize;
    sparkles.palette = b.sparkleColors;
    sparkles.shape = SpriteShape::Star;
    sparkles.gameTime = true;
    sparkles.maxSpinDegrees = 180.0f;
    system.sparkles = &sparkles;
}

}  // namespace

// For callers that already hold the general layout. The lambda refers to ui only during this call,
// so ui need not outlive it.
bool LoadStarsLayout(const std::filesystem::path& contentDirectory, const UiLayout& ui, StarsLayout& out,
                     std::string& error) {
    return ReadCheckedContentFile(contentDirectory / "ui" / "Stars.json", kStarsFile, out, error,
                                  [&](const StarsLayout& layout) { return Check(layout, ui); });
}

// Reads the general layout first, since the checks compare against it. If that fails, the && stops
// there: out is untouched and Stars.json is not opened.
bool LoadStarsLayout(const std::filesystem::path& contentDirectory, StarsLayout& out, std::string& error) {
    UiLayout ui;
    return LoadUiLayout(contentDirectory, ui, error) && LoadStarsLayout(contentDirectory, ui, out, error);
}

void BuildStarsUi(platform::Engine& engine, Content& content, GameSceneInitSystem& init) {
    const StarsLayout& layout = content.starsUi;
    const UiLayout& ui = content.ui;
    // The player level hangs on the lobby's view, so without it nothing is built: the error is
    // logged, a quit is requested and the refs in init stay as they were.
    if (!init.lobby || !init.lobby->view) {
        platform::Log::Error("BuildStarsUi: the lobby is not built (BuildGameUi runs first)");
        engine.RequestQuit();
        return;
    }
    // Goes under the lobby's view rather than on the StarsUi canvas created below, so it belongs
    // to the lobby.
    BuildPlayerLevel(UiBuilder::RectOf(*init.lobby->view), layout, ui, init);

    platform::Canvas& canvas =
        UiBuilder::CreateCanvas(engine, "StarsUi", layout.sortingOrder, layout.matchWidthOrHeight);
    RectTransform& root = UiBuilder::RectOf(canvas);
    // Only the counter and its dial keep inside this area. The launch point, the path's middle and
    // the flying stars hang on root, which covers the whole canvas.
    RectTransform& safe =
        UiBuilder::CreateRect(root, "StarsSafeArea", UiRect::Fill(0.0f, ui.safeBottom, 0.0f, ui.safeTop));
    StarsViewRefs& refs = BuildCounter(safe, layout, ui, init);

    // The flight path: from the hole, up the left side, onto the counter's star.
    RectTransform& launch =
        UiBuilder::CreateRect(root, "StarsLaunchPoint", UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(8.0f)));
    auto& follow = launch.GetObject().AddComponent<FollowWorldPointOnScreen>();
    follow.camera = init.mainCamera;
    // Without levelsRefs the target is null, and the launch point then stays at the centre of the
    // canvas.
    follow.target = init.levelsRefs ? init.levelsRefs->holeCenter : nullptr;
    // Placed at once rather than at the first Update, so the point is already right when building
    // ends.
    follow.Place();
    RectTransform& middle = UiBuilder::CreateRect(
        root, "StarsPathMiddle", UiRect::At(Vec2(0.5f), layout.counter.pathMidPoint, Vec2(8.0f)));
    // Three transforms and not fixed positions, so the path's ends can move with the hole and the
    // counter. The order is that of the flight: launch, middle, icon.
    refs.starsPath = {&launch.GetTransform(), &middle.GetTransform(), refs.icon};
    BuildMatchBurst(launch, layout.matchBurst);
    // Created last: flying stars draw over the counter and the dial.
    refs.starsParent = &UiBuilder::CreateRect(root, "FlyingStars", UiRect::Fill());
}

}  // namespace GAME
