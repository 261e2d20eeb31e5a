/*
 * Loads and checks the layout of the pause view, the two "get more" offers and the pause button,
 * and builds them. Colours, button styles and canvas scaling come from the ResultsLayout, so that
 * one must be loaded first, both for the checks and for building. BuildOffersUi puts the pause
 * button on a canvas of its own and the three pop-ups together on another, where the order of
 * creation decides what covers what. Each builder fills a refs component on its view and stores
 * its address in init for the code that runs the view.
 */
#include "scenes/GameUiOffers.h"

#include <cmath>
#include <utility>

#include "core/ContentReader.h"
#include "core/GameSceneInitSystem.h"
#include "economy/GetMoreBtnRefs.h"
#include "economy/GetMoreHintsViewRefs.h"
#include "economy/GetMoreLivesViewRefs.h"
#include "levels/PauseViewRefs.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/ViewPanel.h"
#include "scenes/Content.h"
#include "scenes/GameUi.h"
#include "scenes/PopupParts.h"
#include "scenes/UiLayoutChecks.h"

namespace GAME {

namespace {

using platform::Color;
using platform::RectTransform;
using platform::SpriteShape;
using platform::UiBuilder;
using platform::UiRect;
using platform::Vec2;

// Names the file in error messages; LoadOffersLayout puts together the path that is opened, so the
// two have to be changed together.
constexpr const char* kOffersFile = "content/ui/Offers.json";

// Range checks of what the reader cannot know: the first failure is kept.
struct OffersChecks : PopupChecks {
    // PanelLayout and ButtonLayout below hide the base versions of the same name and call them
    // first by their qualified names. The general checks thus run before the ones added here, and
    // their failure is the one kept.
    OffersChecks() : PopupChecks(kOffersFile) {}
    void PanelLayout(const std::string& field, const ResultsPanelLayout& p) {
        PopupChecks::PanelLayout(field, p);
        // The title's height is taken as its font size, so a title whose letters would cross the
        // panel's edge is refused.
        Inside(field + ".titleY", p.titleY, p.titleFontSize, p);
    }
    // Takes the panel as an extra argument because a button is judged against the panel it lies
    // on: no wider than it, and inside it from top to bottom. A button exactly as wide as the
    // panel passes.
    void ButtonLayout(const std::string& field, const ResultsButtonLayout& b,
                      const ResultsPanelLayout& panel) {
        PopupChecks::ButtonLayout(field, b);
        if (b.size.x > panel.size.x) Fail(field + ".size", "must not be wider than its panel");
        Inside(field + ".y", b.y, b.size.y, panel);
    }
    // Something `height` tall centred at `y` lies within the panel.
    void Inside(const std::string& field, float y, float height, const ResultsPanelLayout& panel) {
        // `y` counts from the panel's centre, so one test on its absolute value covers both the
        // top and the bottom edge. In a panel 800 high the limit is 400: a button 120 high at y =
        // -340 reaches 340 + 60 = 400 and passes, at -350 it reaches 410 and fails. Touching the
        // edge is allowed.
        if (std::abs(y) + height * 0.5f > panel.size.y * 0.5f) Fail(field, "must lie inside its panel");
    }
};

// Needs the results layout besides its own, because the offer buttons' height and the sorting
// orders are compared with values from there.
std::string Check(const OffersLayout& l, const ResultsLayout& style) {
    OffersChecks c;
    c.NotNegative("fitMargin", l.fitMargin);
    c.Colour("stackedShade", l.stackedShade);
    const OffersPauseLayout& pause = l.pause;
    c.PanelLayout("pause.panel", pause.panel);
    c.ButtonLayout("pause.resumeBtn", pause.resumeBtn, pause.panel);
    c.ButtonLayout("pause.restartBtn", pause.restartBtn, pause.panel);
    c.ButtonLayout("pause.homeBtn", pause.homeBtn, pause.panel);
    // Offers.json gives just the offer buttons' y; their height is read from the results layout.
    // Making timeIsUp.offerBtn taller in Results.json can therefore make a check of this file
    // fail.
    const float offerHeight = style.timeIsUp.offerBtn.size.y;
    const OffersLivesLayout& lives = l.getMoreLives;
    c.PanelLayout("getMoreLives.panel", lives.panel);
    c.Positive("getMoreLives.heartSize", lives.heartSize);
    c.Inside("getMoreLives.heartY", lives.heartY, lives.heartSize, lives.panel);
    // No position to check: the number fills the heart, which was checked against the panel above.
    c.Positive("getMoreLives.livesFontSize", lives.livesFontSize);
    c.Positive("getMoreLives.timeFontSize", lives.timeFontSize);
    c.Inside("getMoreLives.timeY", lives.timeY, lives.timeFontSize, lives.panel);
    c.Inside("getMoreLives.adBtnY", lives.adBtnY, offerHeight, lives.panel);
    c.Inside("getMoreLives.coinBtnY", lives.coinBtnY, offerHeight, lives.panel);
    const OffersHintsLayout& hints = l.getMoreHints;
    c.PanelLayout("getMoreHints.panel", hints.panel);
    c.Positive("getMoreHints.iconSize", hints.iconSize);
    c.Inside("getMoreHints.iconY", hints.iconY, hints.iconSize, hints.panel);
    c.Inside("getMoreHints.adBtnY", hints.adBtnY, offerHeight, hints.panel);
    c.Inside("getMoreHints.coinBtnY", hints.coinBtnY, offerHeight, hints.panel);
    const OffersPauseButtonLayout& b = l.pauseButton;
    // `position` is not checked; it is an offset from the safe area's top-right corner and so
    // normally has negative parts.
    c.Positive("pauseButton.size", b.size);
    c.Positive("pauseButton.iconSize", b.iconSize);
    if (b.iconSize > b.size) c.Fail("pauseButton.iconSize", "must fit the button");
    // The pop-ups over the results canvas; the pause button under its shade.
    if (l.sortingOrder <= style.sortingOrder)
        c.Fail("sortingOrder", "must be above the sortingOrder of Results.json");
    if (b.sortingOrder >= style.sortingOrder)
        c.Fail("pauseButton.sortingOrder", "must be below the sortingOrder of Results.json");
    return c.error;
}

// A full-screen dim that takes every touch and fades (it does not shrink away from the edges).
platform::ViewPanel& Shade(RectTransform& root, std::string name, const Color& colour) {
    platform::ViewPanel& shade = UiBuilder::CreateViewPanel(root, std::move(name), UiRect::Fill(), colour);
    shade.animateScale = false;
    return shade;
}

// Adds this layout's fitMargin to the shared pop-up helper, so the three views below treat the
// screen's edge alike.
platform::ViewPanel& FittedPanel(RectTransform& root, const std::string& name,
                                 const ResultsPanelLayout& panel, const OffersLayout& l,
                                 const ResultsLayout& style, const char* title) {
    return FittedPopupPanel(root, name, panel, style, title, l.fitMargin);
}

// Makes no shade of its own, unlike the two offers, so its refs get a view and three buttons.
void BuildPause(RectTransform& root, const OffersLayout& l, const ResultsLayout& style,
                GameSceneInitSystem& init) {
    const ResultsPalette& p = style.palette;
    const OffersPauseLayout& m = l.pause;
    platform::ViewPanel& view = FittedPanel(root, "PauseView", m.panel, l, style, OffersTexts::kPaused);
    RectTransform& rect = UiBuilder::RectOf(view);
    auto& refs = view.GetObject().AddComponent<PauseViewRefs>();
    refs.view = &view;
    // Resuming is the same as closing this view, hence the resume button goes into closeBtn. It
    // alone has the primary colours; restart and home share the secondary ones.
    refs.closeBtn = &LabelledButton(rect, "ResumeButton", m.resumeBtn, p.primary, OffersTexts::kResume,
                                    p.primaryText, style);
    refs.restartBtn = &LabelledButton(rect, "RestartButton", m.restartBtn, p.secondary, OffersTexts::kRestart,
                                      p.secondaryText, style);
    refs.lobbyBtn = &LabelledButton(rect, "HomeButton", m.homeBtn, p.secondary, OffersTexts::kHome,
                                    p.secondaryText, style);
    init.pauseViewRefs = &refs;
}

// Takes the main UI layout as well, since the heart and its number are coloured from that palette
// while the rest follows the results style.
void BuildGetMoreLives(RectTransform& root, const OffersLayout& l, const ResultsLayout& style,
                       const UiLayout& ui, GameSceneInitSystem& init) {
    const ResultsPalette& p = style.palette;
    const OffersLivesLayout& m = l.getMoreLives;
    // Created before the panel, so it is drawn behind it. The shade has its own colour,
    // stackedShade, because this offer can lie over another pop-up; the hints offer uses the
    // results style's shade.
    platform::ViewPanel& shade = Shade(root, "GetMoreLivesShade", l.stackedShade);
    platform::ViewPanel& view =
        FittedPanel(root, "GetMoreLivesView", m.panel, l, style, OffersTexts::kMoreLives);
    RectTransform& rect = UiBuilder::RectOf(view);
    platform::Image& heart = UiBuilder::CreatePicture(rect, "Heart", Centred(m.heartY, Vec2(m.heartSize)),
                                                      ui.palette.heart, SpriteShape::Heart);
    // A child of the heart that fills it, so the number stays on the heart wherever heartY puts
    // it.
    platform::Text& count = UiBuilder::CreateText(UiBuilder::RectOf(heart), "LivesLeft", UiRect::Fill(), "0",
                                                  m.livesFontSize, ui.palette.accentText);
    // As wide as the panel and 1.4 times the font size high (50 gives 70). "Full" and the "0"
    // above are starting texts; both labels are handed out through the refs.
    platform::Text& time =
        UiBuilder::CreateText(rect, "TimeLeft", Centred(m.timeY, Vec2(m.panel.size.x, m.timeFontSize * 1.4f)),
                              "Full", m.timeFontSize, p.title);
    // The refs sit on the view's object, and the shade is a sibling of the view and not its
    // parent. Hiding the view does not hide the shade, so whoever opens or closes the offer has to
    // handle both.
    auto& refs = view.GetObject().AddComponent<GetMoreLivesViewRefs>();
    refs.view = &view;
    refs.shade = &shade;
    refs.livesLeftCountText = &count;
    refs.timeLeftForNextLifeText = &time;
    refs.closeBtn = &CloseButton(rect, style);
    refs.getMoreBtnByAds = &OfferButton(rect, "VideoOfferButton", m.adBtnY, p.adOffer, false, style);
    refs.getMoreBtnByPurchase = &OfferButton(rect, "CoinOfferButton", m.coinBtnY, p.coinOffer, true, style);
    init.getMoreLivesViewRefs = &refs;
}

// Built like the lives offer, with a bulb in place of the heart and no labels in its refs. Shade
// and view are siblings here too and have to be shown and hidden together.
void BuildGetMoreHints(RectTransform& root, const OffersLayout& l, const ResultsLayout& style,
                       GameSceneInitSystem& init) {
    const ResultsPalette& p = style.palette;
    const OffersHintsLayout& m = l.getMoreHints;
    platform::ViewPanel& shade = Shade(root, "GetMoreHintsShade", p.shade);
    platform::ViewPanel& view =
        FittedPanel(root, "GetMoreHintsView", m.panel, l, style, OffersTexts::kMoreHints);
    RectTransform& rect = UiBuilder::RectOf(view);
    // The bulb takes the star colour of the results palette, so recolouring the stars there
    // changes it as well.
    UiBuilder::CreatePicture(rect, "Bulb", Centred(m.iconY, Vec2(m.iconSize)), p.star, SpriteShape::Bulb);
    auto& refs = view.GetObject().AddComponent<GetMoreHintsViewRefs>();
    refs.view = &view;
    refs.shade = &shade;
    refs.closeBtn = &CloseButton(rect, style);
    refs.getMoreBtnByAd = &OfferButton(rect, "VideoOfferButton", m.adBtnY, p.adOffer, false, style);
    refs.getMoreBtnByPurchase = &OfferButton(rect, "CoinOfferButton", m.coinBtnY, p.coinOffer, true, style);
    init.getMoreHintsViewRefs = &refs;
}

// Has its own canvas because it must sort below the results canvas, while the pop-ups sort above
// it.
void BuildPauseButton(platform::Engine& engine, const OffersLayout& l, const ResultsLayout& style,
                      const UiLayout& ui, GameSceneInitSystem& init) {
    const ResultsPalette& p = style.palette;
    const OffersPauseButtonLayout& m = l.pauseButton;
    platform::Canvas& canvas =
        UiBuilder::CreateCanvas(engine, "PauseButtonUi", m.sortingOrder, style.matchWidthOrHeight);
    // The margins are left, bottom, right, top, so the button's corner lies below the top safe
    // band.
    RectTransform& safe = UiBuilder::CreateRect(UiBuilder::RectOf(canvas), "SafeArea",
                                                UiRect::Fill(0.0f, ui.safeBottom, 0.0f, ui.safeTop));
    // No background: the panel is the button's place; the round image takes the touches.
    UiRect place = UiRect::At(Vec2(1.0f), m.position, Vec2(m.size));
    // Set before the view is created from `place`, so the panel gets the changed pivot. With size
    // 100 and position (-90, -90) the button reaches from 140 to 40 left of the safe area's right
    // edge, and likewise below its top.
    place.pivot = Vec2(0.5f);  // the position is the button's centre
    platform::ViewPanel& view = UiBuilder::CreateViewPanel(safe, "PauseBtnView", place);
    platform::Image& circle = UiBuilder::CreateImage(UiBuilder::RectOf(view), "PauseButton", UiRect::Fill(),
                                                     p.panel, SpriteShape::Circle);
    circle.outlineColor = p.panelOutline;
    circle.outlineWidth = style.outlineWidth;
    platform::Button& button = circle.GetObject().AddComponent<platform::Button>();
    UiBuilder::CreatePicture(UiBuilder::RectOf(circle), "PauseIcon", Centred(0.0f, Vec2(m.iconSize)), p.title,
                             SpriteShape::Pause);
    // The refs are on the view and the button is on the circle inside it, so hiding the view takes
    // the button and its icon away together.
    auto& refs = view.GetObject().AddComponent<PauseBtnViewRefs>();
    refs.view = &view;
    refs.btn = &button;
    init.pauseBtnViewRefs = &refs;
}

}  // namespace

// `style` has to be the loaded results layout: the checks compare with its values, so default
// values there would give wrong verdicts on a good file.
bool LoadOffersLayout(const std::filesystem::path& contentDirectory, const ResultsLayout& style,
                      OffersLayout& out, std::string& error) {
    return ReadCheckedContentFile(contentDirectory / "ui" / "Offers.json", kOffersFile, out, error,
                                  [&](const OffersLayout& layout) { return Check(layout, style); });
}

// Expects offersUi, resultsUi and ui in `content` to be loaded already.
void BuildOffersUi(platform::Engine& engine, Content& content, GameSceneInitSystem& init) {
    const OffersLayout& layout = content.offersUi;
    const ResultsLayout& style = content.resultsUi;
    const UiLayout& ui = content.ui;
    // Its place in this sequence does not matter for drawing: it has its own canvas, and
    // sortingOrder ranks that against the others.
    BuildPauseButton(engine, layout, style, ui, init);
    // Uses the results layout's matchWidthOrHeight, as the pause button's canvas does, so the
    // panels scale with the screen in the same way as that style expects.
    platform::Canvas& canvas =
        UiBuilder::CreateCanvas(engine, "OffersUi", layout.sortingOrder, style.matchWidthOrHeight);
    RectTransform& root = UiBuilder::RectOf(canvas);
    // Drawing order is creation order: the lives offer comes over the pause view it can open from.
    BuildPause(root, layout, style, init);
    // Built before the lives offer, so the shade and panel of that one would cover this view as
    // well.
    BuildGetMoreHints(root, layout, style, init);
    BuildGetMoreLives(root, layout, style, ui, init);
}

}  // namespace GAME
