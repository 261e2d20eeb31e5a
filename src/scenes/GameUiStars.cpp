#include "scenes/GameUiStars.h"

#include <algorithm>
#include <utility>

#include "core/ContentReader.h"
#include "core/GameSceneInitSystem.h"
#include "economy/PlayerLevelViewRefs.h"
#include "economy/StarsMultiplierViewRefs.h"
#include "economy/StarsViewRefs.h"
#include "levels/LevelsRefs.h"
#include "levels/LobbyRefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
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
    const platform::Camera* camera = nullptr;
    const platform::Transform* target = nullptr;

    void Place() {
        if (!camera || !target) return;
        const Vec3 screen = camera->WorldToScreenPoint(target->GetPosition());
        platform::Transform& t = GetTransform();
        t.SetPosition(Vec3(screen.x, screen.y, t.GetPosition().z));
    }
    void Update() override { Place(); }
};

// Range checks of what the reader cannot know: the first failure is kept.
struct StarsChecks : UiLayoutChecks {
    StarsChecks() : UiLayoutChecks(kStarsFile) {}
};

std::string Check(const StarsLayout& l, const UiLayout& ui) {
    StarsChecks c;
    c.Unit("matchWidthOrHeight", l.matchWidthOrHeight);
    c.NotNegative("outlineWidth", l.outlineWidth);
    const StarsPalette& p = l.palette;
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
    if (k.iconSize > k.size.y) c.Fail("counter.iconSize", "must fit the counter's height");
    c.Positive("counter.levelFontSize", k.levelFontSize);
    c.Positive("counter.starsFontSize", k.starsFontSize);
    // The timer pill sits at the top centre of the same band.
    const float timerLeft = 540.0f - ui.timer.size.x * 0.5f;
    if (ui.topMenu.sideMargin + k.size.x >= timerLeft)
        c.Fail("counter.size",
               "reaches the timer pill at the top centre (content/ui/Layout.json timer.size)");

    const StarsMultiplierLayout& m = l.multiplier;
    c.NotNegative("multiplier.gap", m.gap);
    c.Positive("multiplier.dialSize", m.dialSize);
    c.Positive("multiplier.trackSize", m.trackSize);
    if (m.trackSize > m.dialSize) c.Fail("multiplier.trackSize", "must fit the dial");
    c.Positive("multiplier.markerSize", m.markerSize);
    c.Positive("multiplier.fontSize", m.fontSize);
    if (ui.topMenu.sideMargin + m.dialSize >= timerLeft)
        c.Fail("multiplier.dialSize", "reaches the timer pill's column");

    const PlayerLevelLayout& pl = l.playerLevel;
    c.NotNegative("playerLevel.gap", pl.gap);
    c.Positive("playerLevel.badgeSize", pl.badgeSize);
    c.Positive("playerLevel.fontSize", pl.fontSize);
    c.Positive("playerLevel.barSize", pl.barSize);
    c.NotNegative("playerLevel.barOverlap", pl.barOverlap);
    if (pl.barOverlap * 2.0f >= pl.barSize.x) c.Fail("playerLevel.barOverlap", "hides most of the bar");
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
    const Vec2 panelSize(std::max(k.size.x, m.dialSize), k.size.y + m.gap + m.dialSize);
    // No background: touches pass between the counter and the dial.
    platform::ViewPanel& view = UiBuilder::CreateViewPanel(
        safe, "StarsView",
        UiRect::At(Vec2(0.0f, 1.0f), Vec2(ui.topMenu.sideMargin, -k.topOffset), panelSize));
    RectTransform& rect = UiBuilder::RectOf(view);

    platform::Image& pill =
        UiBuilder::CreatePicture(rect, "StarsCounter", UiRect::At(Vec2(0.0f, 1.0f), Vec2(0.0f), k.size),
                                 p.panel, SpriteShape::RoundedRect, k.size.y * 0.5f);
    Outline(pill, p.panelOutline, l.outlineWidth);
    RectTransform& pillRect = UiBuilder::RectOf(pill);
    const float inset = (k.size.y - k.iconSize) * 0.5f;
    platform::Image& icon = UiBuilder::CreatePicture(
        pillRect, "StarIcon", UiRect::At(Vec2(0.0f, 0.5f), Vec2(inset, 0.0f), Vec2(k.iconSize)), p.star,
        SpriteShape::Star);
    Outline(icon, p.starOutline, l.outlineWidth);
    const float textLeft = inset * 2.0f + k.iconSize;
    platform::Text& level = UiBuilder::CreateText(
        pillRect, "LevelText", UiRect::Stretch(Vec2(0.0f, 0.55f), Vec2(1.0f), textLeft, 0.0f, inset, 6.0f),
        "Level 1", k.levelFontSize, p.mutedText, platform::TextAlign::Left);
    platform::Text& stars = UiBuilder::CreateText(
        pillRect, "StarsText", UiRect::Stretch(Vec2(0.0f), Vec2(1.0f, 0.62f), textLeft, 4.0f, inset, 0.0f),
        "0", k.starsFontSize, p.text, platform::TextAlign::Left);

    // The multiplier: a dial whose star marker travels round the track as the multiplier drains.
    platform::ViewPanel& dial = UiBuilder::CreateViewPanel(
        rect, "StarsMultiplierView",
        UiRect::At(Vec2(0.0f, 1.0f), Vec2(0.0f, -(k.size.y + m.gap)), Vec2(m.dialSize)), p.panel,
        SpriteShape::Circle);
    if (auto* background = dial.GetObject().GetComponent<platform::Image>())
        Outline(*background, p.panelOutline, l.outlineWidth);
    RectTransform& dialRect = UiBuilder::RectOf(dial);
    UiBuilder::CreatePicture(dialRect, "DialTrack", UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(m.trackSize)),
                             p.dialTrack, SpriteShape::Ring);
    RectTransform& turning =
        UiBuilder::CreateRect(dialRect, "DialTurning", UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(m.trackSize)));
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
    init.starsMultiplierViewRefs = &multiplierRefs;

    auto& refs = view.GetObject().AddComponent<StarsViewRefs>();
    refs.view = &view;
    refs.starsText = &stars;
    refs.levelText = &level;
    refs.icon = &icon.GetTransform();
    init.starsViewRefs = &refs;
    return refs;
}

void BuildPlayerLevel(RectTransform& lobby, const StarsLayout& l, const UiLayout& ui,
                      GameSceneInitSystem& init) {
    const StarsPalette& p = l.palette;
    const PlayerLevelLayout& pl = l.playerLevel;
    const float width = pl.badgeSize + pl.barSize.x - pl.barOverlap;
    const float height = std::max(pl.badgeSize, pl.barSize.y);
    RectTransform& rect = UiBuilder::CreateRect(
        lobby, "PlayerLevelView",
        UiRect::At(Vec2(0.5f, 1.0f), Vec2(0.0f, -(ui.safeTop + ui.topMenu.height + pl.gap)),
                   Vec2(width, height)));
    platform::Image& track =
        UiBuilder::CreatePicture(rect, "ExperienceBar", UiRect::At(Vec2(1.0f, 0.5f), Vec2(0.0f), pl.barSize),
                                 p.barTrack, SpriteShape::RoundedRect, pl.barSize.y * 0.5f);
    Outline(track, p.panelOutline, l.outlineWidth);
    const float pad = l.outlineWidth + 4.0f;
    // The fill starts at the badge's edge: a little experience must not hide under the badge.
    platform::Image& fill = UiBuilder::CreatePicture(UiBuilder::RectOf(track), "ExperienceFill",
                                                     UiRect::Fill(pl.barOverlap, pad, pad, pad), p.barFill,
                                                     SpriteShape::RoundedRect, pl.barSize.y * 0.5f - pad);
    fill.fillMethod = platform::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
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

}  // namespace

bool LoadStarsLayout(const std::filesystem::path& contentDirectory, const UiLayout& ui, StarsLayout& out,
                     std::string& error) {
    return ReadCheckedContentFile(contentDirectory / "ui" / "Stars.json", kStarsFile, out, error,
                                  [&](const StarsLayout& layout) { return Check(layout, ui); });
}

bool LoadStarsLayout(const std::filesystem::path& contentDirectory, StarsLayout& out, std::string& error) {
    UiLayout ui;
    return LoadUiLayout(contentDirectory, ui, error) && LoadStarsLayout(contentDirectory, ui, out, error);
}

void BuildStarsUi(platform::Engine& engine, Content& content, GameSceneInitSystem& init) {
    const StarsLayout& layout = content.starsUi;
    const UiLayout& ui = content.ui;
    if (!init.lobby || !init.lobby->view) {
        platform::Log::Error("BuildStarsUi: the lobby is not built (BuildGameUi runs first)");
        engine.RequestQuit();
        return;
    }
    BuildPlayerLevel(UiBuilder::RectOf(*init.lobby->view), layout, ui, init);

    platform::Canvas& canvas =
        UiBuilder::CreateCanvas(engine, "StarsUi", layout.sortingOrder, layout.matchWidthOrHeight);
    RectTransform& root = UiBuilder::RectOf(canvas);
    RectTransform& safe =
        UiBuilder::CreateRect(root, "StarsSafeArea", UiRect::Fill(0.0f, ui.safeBottom, 0.0f, ui.safeTop));
    StarsViewRefs& refs = BuildCounter(safe, layout, ui, init);

    // The flight path: from the hole, up the left side, onto the counter's star.
    RectTransform& launch =
        UiBuilder::CreateRect(root, "StarsLaunchPoint", UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(8.0f)));
    auto& follow = launch.GetObject().AddComponent<FollowWorldPointOnScreen>();
    follow.camera = init.mainCamera;
    follow.target = init.levelsRefs ? init.levelsRefs->holeCenter : nullptr;
    follow.Place();
    RectTransform& middle = UiBuilder::CreateRect(
        root, "StarsPathMiddle", UiRect::At(Vec2(0.5f), layout.counter.pathMidPoint, Vec2(8.0f)));
    refs.starsPath = {&launch.GetTransform(), &middle.GetTransform(), refs.icon};
    // Created last: flying stars draw over the counter and the dial.
    refs.starsParent = &UiBuilder::CreateRect(root, "FlyingStars", UiRect::Fill());
}

}  // namespace GAME
