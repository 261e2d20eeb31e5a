/*
 * Checks the authored UI layout and turns it into the game scene's canvas. LoadUiLayout reads the
 * file and passes it through Check; BuildGameUi later takes the loaded layout from the content and
 * calls one builder for each part of the screen. A builder creates its nodes, attaches a record of
 * pointers to them on its own root object and stores that record's address in the shared init
 * component, through which other code reaches the widgets. The records own nothing and stay valid
 * only while those objects exist. The camera and the level references must be in the init
 * component before BuildGameUi runs, because the tutorial copies them once.
 */
#include "scenes/GameUi.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/json/NlohmannJson.h"

#include "core/ContentReader.h"
#include "core/GameSceneInitSystem.h"
#include "economy/LivesViewRefs.h"
#include "levels/BottomMenuViewRefs.h"
#include "levels/LevelsRefs.h"
#include "levels/LobbyRefs.h"
#include "levels/TimerViewRefs.h"
#include "levels/TopMenuViewRefs.h"
#include "levels/TutorialViewRefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/ViewPanel.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"
#include "scenes/UiLayoutChecks.h"

namespace GAME {

namespace {

using platform::Color;
using platform::UiBuilder;
using platform::UiRect;
using platform::Vec2;
using platform::Vec3;

// The name used in error messages. The path that is opened is put together in LoadUiLayout from
// the content directory, so a move of the file means changing both.
constexpr const char* kLayoutFile = "content/ui/Layout.json";

// Owns the lobby's plain reference record for as long as the scene lives.
class LobbyRefsHolder : public platform::Component {
public:
    // init.lobby points straight at this member, so the component has to outlive every use of that
    // pointer. The other records in these builders are components themselves and need no holder.
    LobbyRefs refs;
};

// Keeps its object over the hole's place on screen: the camera may move and the screen may be resized
// after the scene is built. Allocates nothing.
class ScreenPointOfWorld : public platform::Component {
public:
    // Neither pointer is owned. Both are set by BuildTutorial, and with either one null Place does
    // nothing, which leaves the object where it was created.
    const platform::Camera* camera = nullptr;
    const platform::Transform* target = nullptr;

    // Projects the target's world position through the camera and moves this object there.
    // BuildTutorial calls it once by hand so the position is right before the first Update; after
    // that it runs every frame.
    void Place() {
        if (!camera || !target) return;
        const Vec3 screen = camera->WorldToScreenPoint(target->GetPosition());
        // Screen coordinates are written directly as the object's position, which relies on the
        // canvas using screen pixels as its world units. The object's own z is kept, since the
        // projected z is a depth and not a place on the canvas.
        platform::Transform& t = GetTransform();
        t.SetPosition(Vec3(screen.x, screen.y, t.GetPosition().z));
    }
    void Update() override { Place(); }
};

// Runs each rule over the layout and returns the text gathered by the checker, which LoadUiLayout
// hands to the content reader. Four fields have no rule here: sortingOrder, lobby.playBtnY,
// lobby.logoY and tutorial.pointerOffset; the last three are offsets from a centre, where a
// negative value is a normal direction. A new layout field needs its own line here, since nothing
// derives the rules from the struct.
std::string Check(const UiLayout& l) {
    UiLayoutChecks c(kLayoutFile);
    c.Unit("matchWidthOrHeight", l.matchWidthOrHeight);
    c.NotNegative("safeTop", l.safeTop);
    c.NotNegative("safeBottom", l.safeBottom);
    c.NotNegative("outlineWidth", l.outlineWidth);
    const UiPalette& p = l.palette;
    c.Colour("palette.lobbyBackdrop", p.lobbyBackdrop);
    // Stricter than the general colour rule above: an alpha of 0.99 is a valid colour but is still
    // refused here.
    if (p.lobbyBackdrop.a < 1.0f)
        c.Fail("palette.lobbyBackdrop", "must be opaque (alpha 1): the box stays behind the lobby");
    c.Colour("palette.lobbyLight", p.lobbyLight);
    c.Colour("palette.panel", p.panel);
    c.Colour("palette.panelShadow", p.panelShadow);
    c.Colour("palette.accent", p.accent);
    c.Colour("palette.accentText", p.accentText);
    c.Colour("palette.text", p.text);
    c.Colour("palette.mutedText", p.mutedText);
    c.Colour("palette.heart", p.heart);
    c.Colour("palette.clock", p.clock);
    c.Colour("palette.icon", p.icon);
    c.Colour("palette.iconBold", p.iconBold);
    c.Colour("palette.hand", p.hand);
    c.Colour("palette.pointer", p.pointer);
    c.Positive("lobby.playBtnSize", l.lobby.playBtnSize);
    c.NotNegative("lobby.playBtnCornerRadius", l.lobby.playBtnCornerRadius);
    c.Positive("lobby.playFontSize", l.lobby.playFontSize);
    c.Positive("lobby.playLevelFontSize", l.lobby.playLevelFontSize);
    c.Positive("lobby.logoFontSize", l.lobby.logoFontSize);
    c.NotNegative("lobby.logoOutlineWidth", l.lobby.logoOutlineWidth);
    c.Positive("lobby.lightSize", l.lobby.lightSize);
    c.Positive("topMenu.height", l.topMenu.height);
    c.NotNegative("topMenu.sideMargin", l.topMenu.sideMargin);
    c.Positive("topMenu.settingsBtnSize", l.topMenu.settingsBtnSize);
    c.Positive("topMenu.livesSize", l.topMenu.livesSize);
    c.Positive("topMenu.livesHeartSize", l.topMenu.livesHeartSize);
    c.Positive("topMenu.livesFontSize", l.topMenu.livesFontSize);
    c.Positive("topMenu.livesTimeFontSize", l.topMenu.livesTimeFontSize);
    c.Positive("bottomMenu.height", l.bottomMenu.height);
    c.NotNegative("bottomMenu.sideMargin", l.bottomMenu.sideMargin);
    c.NotNegative("bottomMenu.cornerRadius", l.bottomMenu.cornerRadius);
    c.Positive("bottomMenu.iconSize", l.bottomMenu.iconSize);
    c.Positive("bottomMenu.boldIconSize", l.bottomMenu.boldIconSize);
    c.Positive("bottomMenu.labelFontSize", l.bottomMenu.labelFontSize);
    c.Positive("timer.size", l.timer.size);
    c.NotNegative("timer.topOffset", l.timer.topOffset);
    c.Positive("timer.iconSize", l.timer.iconSize);
    c.Positive("timer.fontSize", l.timer.fontSize);
    if (l.timer.warningSeconds < 0) c.Fail("timer.warningSeconds", "must not be below 0");
    c.Colour("timer.warningPill", l.timer.warningPill);
    c.Colour("timer.warningText", l.timer.warningText);
    // Written as a negated range so that NaN is refused too: comparisons with NaN are false, so a
    // plain "below 1 or above 1.5" test would let it through. Both ends pass, 1 and 1.5.
    if (!(l.timer.pulseScale >= 1.0f && l.timer.pulseScale <= 1.5f))
        c.Fail("timer.pulseScale", "must lie within 1..1.5 (1: no pulse)");
    c.Positive("timer.pulsePeriod", l.timer.pulsePeriod);
    c.Positive("tutorial.handSize", l.tutorial.handSize);
    c.Positive("tutorial.pointerSize", l.tutorial.pointerSize);
    return c.error;
}

// Creates the lobby from back to front: backdrop, light, logo, button. The light has to come
// before the logo, or it would be drawn over the name.
void BuildLobby(platform::RectTransform& root, const UiLayout& l, GameSceneInitSystem& init) {
    const UiPalette& p = l.palette;
    // Opaque: the lobby is its own screen, the box (and what a failed level left in it) stays behind.
    platform::ViewPanel& view =
        UiBuilder::CreateViewPanel(root, "LobbyView", UiRect::Fill(), p.lobbyBackdrop);
    platform::RectTransform& rect = UiBuilder::RectOf(view);
    const UiLobbyLayout& lobby = l.lobby;
    // A lighter pool of light round the logo and the play button.
    UiBuilder::CreatePicture(rect, "LobbyLight",
                             UiRect::At(Vec2(0.5f), Vec2(0.0f, lobby.logoY), Vec2(lobby.lightSize)),
                             p.lobbyLight, platform::SpriteShape::Glow);
    // The game's name: the title face in white, outlined in the buttons' outline colour.
    platform::Text& logo = UiBuilder::CreateText(
        rect, "Logo",
        UiRect::At(Vec2(0.5f), Vec2(0.0f, lobby.logoY), Vec2(1000.0f, lobby.logoFontSize * 1.4f)),
        LobbyTexts::kLogo, lobby.logoFontSize, p.accentText);
    logo.outlineColor = p.panelShadow;
    logo.outlineWidth = lobby.logoOutlineWidth;
    platform::UiButtonParts play = UiBuilder::CreateButton(
        rect, "PlayButton", UiRect::At(Vec2(0.5f), Vec2(0.0f, lobby.playBtnY), lobby.playBtnSize), p.accent,
        "Play", lobby.playFontSize, p.accentText, platform::SpriteShape::RoundedRect,
        lobby.playBtnCornerRadius);
    play.image.outlineColor = p.panelShadow;
    play.image.outlineWidth = l.outlineWidth;
    // "Play" over the level it starts.
    platform::RectTransform& label = UiBuilder::RectOf(play.label);
    label.anchorMin = Vec2(0.0f, 0.36f);
    label.anchorMax = Vec2(1.0f);
    // With stretched anchors the size is added to the anchored area, so zero makes the label fill
    // exactly that area, whatever size CreateButton gave it.
    label.sizeDelta = Vec2(0.0f);
    label.SetAnchoredPosition(Vec2(0.0f));
    platform::Text& level = UiBuilder::CreateText(UiBuilder::RectOf(play.image), "PlayLevel",
                                                  UiRect::Stretch(Vec2(0.0f, 0.08f), Vec2(1.0f, 0.42f)),
                                                  "Level 1", lobby.playLevelFontSize, p.accentText);
    // Attached to the view's own object, so the record lives exactly as long as the widgets it
    // points to.
    auto& holder = view.GetObject().AddComponent<LobbyRefsHolder>();
    holder.refs.view = &view;
    holder.refs.startLevelBtn = &play.button;
    holder.refs.levelText = &level;
    init.lobby = &holder.refs;
}

// Makes the lives pill, which is one large button, inside the top menu. It has no panel of its own
// and so appears and disappears with the menu, yet it is published separately as
// init.livesViewRefs.
void BuildLivesCounter(platform::RectTransform& parent, const UiLayout& l, GameSceneInitSystem& init) {
    const UiPalette& p = l.palette;
    const UiTopMenuLayout& m = l.topMenu;
    platform::Image& background =
        UiBuilder::CreateImage(parent, "LivesCounter", UiRect::At(Vec2(0.0f, 0.5f), Vec2(0.0f), m.livesSize),
                               p.panel, platform::SpriteShape::RoundedRect, m.livesSize.y * 0.5f);
    background.outlineColor = p.panelShadow;
    background.outlineWidth = l.outlineWidth;
    platform::Button& button = background.GetObject().AddComponent<platform::Button>();
    platform::RectTransform& rect = UiBuilder::RectOf(background);
    // Half the height the heart leaves over, reused as the side gap. With a pill 80 high and a
    // heart of 60 it is 10, so the time text starts at 10 * 2 + 60 = 80 from the left and ends 10
    // before the right edge.
    const float inset = (m.livesSize.y - m.livesHeartSize) * 0.5f;
    platform::Image& heart = UiBuilder::CreatePicture(
        rect, "Heart", UiRect::At(Vec2(0.0f, 0.5f), Vec2(inset, 0.0f), Vec2(m.livesHeartSize)), p.heart,
        platform::SpriteShape::Heart);
    // A child of the heart that fills it, so the number stays centred on the heart if the heart is
    // moved or resized. "0" and "Full" are only starting texts; both labels are published below
    // for updating.
    platform::Text& lives = UiBuilder::CreateText(UiBuilder::RectOf(heart), "LivesLeft", UiRect::Fill(), "0",
                                                  m.livesFontSize, p.accentText);
    platform::Text& time = UiBuilder::CreateText(
        rect, "TimeLeft", UiRect::Fill(inset * 2.0f + m.livesHeartSize, 0.0f, inset, 0.0f), "Full",
        m.livesTimeFontSize, p.text);
    auto& refs = background.GetObject().AddComponent<LivesViewRefs>();
    refs.btn = &button;
    refs.livesLeftText = &lives;
    refs.timeLeftText = &time;
    init.livesViewRefs = &refs;
}

void BuildTopMenu(platform::RectTransform& safe, const UiLayout& l, GameSceneInitSystem& init) {
    const UiPalette& p = l.palette;
    const UiTopMenuLayout& m = l.topMenu;
    UiRect band;
    band.anchorMin = Vec2(0.0f, 1.0f);
    band.anchorMax = Vec2(1.0f, 1.0f);
    band.pivot = Vec2(0.5f, 1.0f);
    // The anchors span the parent's width, so a negative width takes the margins off: with a
    // sideMargin of 40 a parent 1080 wide gives a band of 1000. Vertically the anchors coincide,
    // so the second number is the plain height, and the top pivot makes the band hang down from
    // the parent's upper edge.
    band.size = Vec2(-2.0f * m.sideMargin, m.height);
    // No background: touches pass between the settings button and the lives counter.
    platform::ViewPanel& view = UiBuilder::CreateViewPanel(safe, "TopMenuView", band);
    platform::RectTransform& rect = UiBuilder::RectOf(view);
    // The label is empty and the gear picture takes its place, so the font size passed here has no
    // visible effect.
    platform::UiButtonParts settings = UiBuilder::CreateButton(
        rect, "SettingsButton", UiRect::At(Vec2(1.0f, 0.5f), Vec2(0.0f), m.settingsBtnSize), p.panel, "",
        m.livesFontSize, p.text, platform::SpriteShape::Circle);
    settings.image.outlineColor = p.panelShadow;
    settings.image.outlineWidth = l.outlineWidth;
    UiBuilder::CreatePicture(UiBuilder::RectOf(settings.image), "SettingsIcon",
                             UiRect::At(Vec2(0.5f), Vec2(0.0f), m.settingsBtnSize * 0.5f), p.icon,
                             platform::SpriteShape::Gear);
    BuildLivesCounter(rect, l, init);
    auto& refs = view.GetObject().AddComponent<TopMenuViewRefs>();
    refs.view = &view;
    refs.openSettingsBtn = &settings.button;
    init.topMenuViewRefs = &refs;
}

// Makes one third of the bottom bar and returns the record attached to the button's own object, so
// callers may keep its address. The index must be 0, 1 or 2, counted from the left; the
// highlighted flag sets only the starting look.
BottomMenuBtnRefs& BuildBottomButton(platform::RectTransform& bar, int index, const char* name,
                                     const char* label, platform::SpriteShape sprite, bool highlighted,
                                     const UiLayout& l) {
    const UiPalette& p = l.palette;
    const UiBottomMenuLayout& m = l.bottomMenu;
    // Left edge as a fraction of the bar: index 1 gives a button from 1/3 to 2/3 of the width.
    const float x0 = static_cast<float>(index) / 3.0f;
    // A clear image as the hit area: the button takes touches over its third of the bar.
    platform::Image& hit =
        UiBuilder::CreateImage(bar, name, UiRect::Stretch(Vec2(x0, 0.0f), Vec2(x0 + 1.0f / 3.0f, 1.0f)),
                               Color(1.0f, 1.0f, 1.0f, 0.0f));
    platform::Button& button = hit.GetObject().AddComponent<platform::Button>();
    platform::RectTransform& rect = UiBuilder::RectOf(hit);
    const float labelHeight = m.labelFontSize * 1.4f;
    // Both icons are centred on the same point, raised by half the label's height to leave room
    // for the text below. A label font of 30 gives a label height of 42 and a lift of 21.
    platform::Image& normal = UiBuilder::CreatePicture(
        rect, "NormalIcon", UiRect::At(Vec2(0.5f), Vec2(0.0f, labelHeight * 0.5f), Vec2(m.iconSize)), p.icon,
        sprite);
    platform::Image& bold = UiBuilder::CreatePicture(
        rect, "BoldIcon", UiRect::At(Vec2(0.5f), Vec2(0.0f, labelHeight * 0.5f), Vec2(m.boldIconSize)),
        p.iconBold, sprite);
    // Exactly one of the two icons is active. Code that changes the highlight has to switch both,
    // and the label colour chosen below as well.
    normal.GetObject().SetActive(!highlighted);
    bold.GetObject().SetActive(highlighted);
    UiRect labelRect = UiRect::Stretch(Vec2(0.0f), Vec2(1.0f, 0.0f));
    labelRect.pivot = Vec2(0.5f, 0.0f);
    // Lifts the label off the bar's lower edge by 8 % of the bar height, 16 for a bar of 200.
    labelRect.position = Vec2(0.0f, m.height * 0.08f);
    labelRect.size = Vec2(0.0f, labelHeight);
    platform::Text& text = UiBuilder::CreateText(rect, std::string(name) + "Label", labelRect, label,
                                                 m.labelFontSize, highlighted ? p.text : p.mutedText);
    auto& refs = hit.GetObject().AddComponent<BottomMenuBtnRefs>();
    refs.normalIcon = &normal.GetObject();
    refs.boldIcon = &bold.GetObject();
    refs.text = &text;
    refs.btn = &button;
    return refs;
}

void BuildBottomMenu(platform::RectTransform& safe, const UiLayout& l, GameSceneInitSystem& init) {
    const UiBottomMenuLayout& m = l.bottomMenu;
    UiRect band;
    band.anchorMin = Vec2(0.0f, 0.0f);
    band.anchorMax = Vec2(1.0f, 0.0f);
    band.pivot = Vec2(0.5f, 0.0f);
    // Same margin arithmetic as the top menu's band, but anchored and pivoted at the lower edge,
    // so the bar grows upwards from there.
    band.size = Vec2(-2.0f * m.sideMargin, m.height);
    platform::ViewPanel& view = UiBuilder::CreateViewPanel(
        safe, "BottomMenuView", band, l.palette.panel, platform::SpriteShape::RoundedRect, m.cornerRadius);
    platform::RectTransform& rect = UiBuilder::RectOf(view);
    auto& refs = view.GetObject().AddComponent<BottomMenuViewRefs>();
    refs.view = &view;
    // The address is that of a component on the new button's object, not of a temporary, so it
    // stays good after the call.
    refs.shopBtn = &BuildBottomButton(rect, 0, "ShopButton", "Shop", platform::SpriteShape::Bag, false, l);
    // The only one of the three calls that passes true, so the bar starts with a single
    // highlighted button.
    refs.mainMenuBtn =
        &BuildBottomButton(rect, 1, "MainMenuButton", "Home", platform::SpriteShape::Star, true, l);
    refs.leaderboardBtn = &BuildBottomButton(rect, 2, "LeaderboardButton", "Leaderboard",
                                             platform::SpriteShape::Trophy, false, l);
    init.bottomMenuViewRefs = &refs;
}

// Splits the timer into a panel, which is shown and hidden, and a pill inside it, which holds the
// picture, the clock and the text and can be scaled on its own.
void BuildTimer(platform::RectTransform& safe, const UiLayout& l, GameSceneInitSystem& init) {
    const UiPalette& p = l.palette;
    const UiTimerLayout& m = l.timer;
    platform::ViewPanel& view = UiBuilder::CreateViewPanel(
        safe, "TimerView", UiRect::At(Vec2(0.5f, 1.0f), Vec2(0.0f, -m.topOffset), m.size));
    // The pill is a child of the panel: its last-seconds pulse must not fight the panel's show scale.
    UiRect pillRect = UiRect::Fill();
    // Scaling works about the pivot, so a centred one lets the pill pulse in place instead of
    // drifting to one side.
    pillRect.pivot = Vec2(0.5f);
    platform::Image& pill = UiBuilder::CreatePicture(UiBuilder::RectOf(view), "TimerPill", pillRect, p.panel,
                                                     platform::SpriteShape::RoundedRect, m.size.y * 0.5f);
    pill.raycastTarget = true;  // the pill keeps touches from what lies behind, as the panel did
    platform::RectTransform& rect = UiBuilder::RectOf(pill);
    // As in the lives counter: a pill 90 high with an icon of 60 gives a gap of 15, and the text
    // starts at 15 * 2 + 60 = 90.
    const float inset = (m.size.y - m.iconSize) * 0.5f;
    UiBuilder::CreatePicture(rect, "Clock", UiRect::At(Vec2(0.0f, 0.5f), Vec2(inset, 0.0f), Vec2(m.iconSize)),
                             p.clock, platform::SpriteShape::Clock);
    platform::Text& text =
        UiBuilder::CreateText(rect, "TimerText", UiRect::Fill(inset * 2.0f + m.iconSize, 0.0f, inset, 0.0f),
                              "00:00", m.fontSize, p.text);
    auto& refs = view.GetObject().AddComponent<TimerViewRefs>();
    refs.view = &view;
    refs.timerText = &text;
    refs.pill = &pill;
    refs.pulse = &pill.GetTransform();
    // The values are matched by position. The two colours share a type, as do the two floats at
    // the end, so swapping either pair would still compile and change the look.
    refs.warning =
        TimerWarningLook{m.warningSeconds, m.warningPill, m.warningText, m.pulseScale, m.pulsePeriod};
    init.timerViewRefs = &refs;
}

// Builds the overlay with two independent parts: the pointer hangs on an object that follows the
// hole, while the hand is a direct child of the view and is free to be moved anywhere on it.
void BuildTutorial(platform::RectTransform& root, const UiLayout& l, GameSceneInitSystem& init) {
    const UiPalette& p = l.palette;
    const UiTutorialLayout& m = l.tutorial;
    // No background and no touches: the player drags the items under the overlay.
    platform::ViewPanel& view = UiBuilder::CreateViewPanel(root, "TutorialView", UiRect::Fill());
    view.animateScale = false;  // the overlay maps screen points; it must not shrink while they are mapped
    // Set on the group, so it covers the hand and the pointer as well as the panel.
    view.Group().blocksRaycasts = false;
    platform::RectTransform& rect = UiBuilder::RectOf(view);

    platform::RectTransform& holeCenter =
        UiBuilder::CreateRect(rect, "HoleCenter", UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(8.0f)));
    auto& follow = holeCenter.GetObject().AddComponent<ScreenPointOfWorld>();
    follow.camera = init.mainCamera;
    // Read once, here: level references set later would not reach the follower. Without them the
    // target is null and the follower stays at the centre of the view.
    follow.target = init.levelsRefs ? init.levelsRefs->holeCenter : nullptr;
    follow.Place();

    // Being a child of holeCenter, the pointer keeps its offset from the hole without any code of
    // its own. It is created before the hand, so the hand is drawn over it where they meet.
    platform::Image& pointer = UiBuilder::CreatePicture(
        holeCenter, "Pointer", UiRect::At(Vec2(0.5f), m.pointerOffset, m.pointerSize), p.pointer,
        platform::SpriteShape::Pointer);
    // The fingertip (top centre of the sprite) is the point the hand is moved to.
    UiRect handRect = UiRect::At(Vec2(0.5f), Vec2(0.0f), m.handSize);
    // Code that positions the hand therefore needs no offset for its size, and changing handSize
    // does not shift the spot it points at.
    handRect.pivot = Vec2(0.5f, 1.0f);
    platform::Image& hand =
        UiBuilder::CreatePicture(rect, "Hand", handRect, p.hand, platform::SpriteShape::Hand);
    // Outlined: the light hand must read on the light floor.
    hand.outlineColor = p.text;
    hand.outlineWidth = l.outlineWidth;
    pointer.outlineColor = p.text;
    pointer.outlineWidth = l.outlineWidth;

    auto& refs = view.GetObject().AddComponent<TutorialViewRefs>();
    refs.view = &view;
    refs.viewRect = &rect;
    refs.handImage = &hand;
    refs.pointerImage = &pointer;
    refs.holeCenter = &holeCenter.GetTransform();
    init.tutorialViewRefs = &refs;
}

}  // namespace

bool LoadUiLayout(const std::filesystem::path& contentDirectory, UiLayout& out, std::string& error) {
    const std::filesystem::path file = contentDirectory / "ui" / "Layout.json";
    // Check is passed in as the last step, so a file that parses well but holds an unusable value
    // is refused by the same route as a broken one.
    return ReadCheckedContentFile(file, kLayoutFile, out, error,
                                  [&](const UiLayout& layout) { return Check(layout); });
}

// Must run after init.mainCamera and init.levelsRefs are filled; BuildGameScene calls
// BuildGameWorld first. The content is only read here.
void BuildGameUi(platform::Engine& engine, Content& content, GameSceneInitSystem& init) {
    const UiLayout& layout = content.ui;
    platform::Canvas& canvas =
        UiBuilder::CreateCanvas(engine, "GameUi", layout.sortingOrder, layout.matchWidthOrHeight);
    platform::RectTransform& root = UiBuilder::RectOf(canvas);
    // Drawing order is creation order: the full-screen lobby first, the menus on it, the timer, the
    // overlay on top.
    BuildLobby(root, layout, init);
    // Phones from 9:16 to 9:21: the notch and the home indicator keep their bands free.
    platform::RectTransform& safe =
        UiBuilder::CreateRect(root, "SafeArea", UiRect::Fill(0.0f, layout.safeBottom, 0.0f, layout.safeTop));
    // These three sit in the safe area and measure from its edges, not the screen's. On a canvas
    // 2340 high with safeTop 100 and safeBottom 60 the area is 2180 high, and the timer's
    // topOffset counts from 100 below the top.
    BuildTopMenu(safe, layout, init);
    BuildBottomMenu(safe, layout, init);
    BuildTimer(safe, layout, init);
    // Placed under the root rather than the safe area, so the overlay spans the whole screen,
    // including the bands kept free for the menus.
    BuildTutorial(root, layout, init);
}

}  // namespace GAME
