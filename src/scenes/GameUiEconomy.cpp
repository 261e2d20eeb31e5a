/*
 * Loads and checks the economy layout and builds three widgets from it: the lobby coin counter,
 * the in-level coin counter and the hint button. BuildEconomyUi takes its numbers from
 * content.economyUi and the safe bands from content.ui, so both must be loaded first. The lobby
 * counter is attached to the existing top menu, while the other two get a canvas each because they
 * sort at different heights. Each builder ends by filling a refs component on its widget and
 * storing its address in init, which is how other code reaches the widget.
 */
#include "scenes/GameUiEconomy.h"

#include <utility>

#include "core/ContentReader.h"
#include "core/GameSceneInitSystem.h"
#include "economy/CoinsAtLevelViewRefs.h"
#include "economy/CoinsViewRefs.h"
#include "economy/HintsAtLevelViewRefs.h"
#include "levels/TopMenuViewRefs.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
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

// Names the file in error messages; LoadEconomyLayout puts together the path that is opened, so
// the two have to be changed together.
constexpr const char* kEconomyFile = "content/ui/Economy.json";

// Range checks of what the reader cannot know: the first failure is kept.
struct EconomyChecks : UiLayoutChecks {
    EconomyChecks() : UiLayoutChecks(kEconomyFile) {}
    // Shared by the lobby and in-level counters; `field` is the JSON path of the counter, to which
    // the member's name is added for the message.
    void Counter(const std::string& field, const EconomyCounterLayout& c) {
        Positive(field + ".size", c.size);
        Positive(field + ".coinSize", c.coinSize);
        Positive(field + ".fontSize", c.fontSize);
        // CounterContents derives the coin's inset from this difference. A coin of 80 in a pill 64
        // high would give (64 - 80) / 2 = -8 and stick out past the left end; equal sizes pass
        // with an inset of 0.
        if (c.coinSize > c.size.y) Fail(field + ".coinSize", "must fit the counter's height");
    }
};

// Runs the checks in the order below; as the first failure is the one kept, this order decides
// which message is reported when several fields are wrong.
std::string Check(const EconomyLayout& l) {
    EconomyChecks c;
    // Equal orders are refused as well: level 5 with overlay 5 fails, overlay 6 passes.
    if (l.overlaySortingOrder <= l.levelSortingOrder)
        c.Fail("overlaySortingOrder",
               "must be above levelSortingOrder (the in-level counter shows over the offers)");
    c.Unit("matchWidthOrHeight", l.matchWidthOrHeight);
    c.NotNegative("outlineWidth", l.outlineWidth);
    const EconomyPalette& p = l.palette;
    // Pairs each colour with its JSON path for the message. A colour added to EconomyPalette needs
    // a row here too, or its range goes unchecked.
    const std::pair<const char*, const Color*> colours[] = {
        {"palette.panel", &p.panel},
        {"palette.panelOutline", &p.panelOutline},
        {"palette.text", &p.text},
        {"palette.coin", &p.coin},
        {"palette.coinsAdded", &p.coinsAdded},
        {"palette.hintButton", &p.hintButton},
        {"palette.hintIcon", &p.hintIcon},
        {"palette.badge", &p.badge},
        {"palette.badgeText", &p.badgeText},
        {"palette.plus", &p.plus},
        {"palette.plusIcon", &p.plusIcon},
        {"palette.coolDown", &p.coolDown},
    };
    for (const auto& [name, colour] : colours) c.Colour(name, *colour);
    c.Counter("lobbyCoins.counter", l.lobbyCoins.counter);
    c.NotNegative("lobbyCoins.gapToSettings", l.lobbyCoins.gapToSettings);
    c.Positive("lobbyCoins.addedFontSize", l.lobbyCoins.addedFontSize);
    c.Counter("levelCoins.counter", l.levelCoins.counter);
    c.NotNegative("levelCoins.sideMargin", l.levelCoins.sideMargin);
    c.NotNegative("levelCoins.topOffset", l.levelCoins.topOffset);
    // badgeOffset is not checked here: it is measured from the button's centre and may point in
    // any direction.
    const EconomyHintButtonLayout& h = l.hintButton;
    c.Positive("hintButton.size", h.size);
    c.NotNegative("hintButton.rightMargin", h.rightMargin);
    c.NotNegative("hintButton.bottomOffset", h.bottomOffset);
    c.Positive("hintButton.iconSize", h.iconSize);
    c.Positive("hintButton.badgeSize", h.badgeSize);
    c.Positive("hintButton.badgeFontSize", h.badgeFontSize);
    c.Positive("hintButton.plusIconSize", h.plusIconSize);
    return c.error;
}

// The coin at the pill's left end and the number over the rest; returns the number's label.
platform::Text& CounterContents(RectTransform& pill, const EconomyCounterLayout& l, const EconomyPalette& p,
                                const char* name) {
    // The gap above and below the coin is used again at its left, so the coin sits evenly in the
    // rounded end. A height of 80 and a coin of 60 give an inset of 10.
    const float inset = (l.size.y - l.coinSize) * 0.5f;
    UiBuilder::CreatePicture(pill, std::string(name) + "Coin",
                             UiRect::At(Vec2(0.0f, 0.5f), Vec2(inset, 0.0f), Vec2(l.coinSize)), p.coin,
                             SpriteShape::Coin);
    // Fill takes its margins as left, bottom, right, top. With inset 10 and coin 60 the number
    // starts at 10 + 60 + 10 = 80 and ends 10 before the right end, which leaves 150 in a pill 240
    // wide.
    return UiBuilder::CreateText(pill, std::string(name) + "Amount",
                                 UiRect::Fill(inset * 2.0f + l.coinSize, 0.0f, inset, 0.0f), "0", l.fontSize,
                                 p.text);
}

// Hangs the counter on the top menu's own panel, not on a canvas made here, so it follows the
// menu's visibility.
void BuildLobbyCoins(const EconomyLayout& l, const UiLayout& ui, GameSceneInitSystem& init) {
    // Both pointers are tested because the view is dereferenced below. On this early return
    // init.coinsViewRefs is not touched.
    if (!init.topMenuViewRefs || !init.topMenuViewRefs->view) return;
    const EconomyPalette& p = l.palette;
    const EconomyLobbyCoinsLayout& m = l.lobbyCoins;
    RectTransform& menu = UiBuilder::RectOf(*init.topMenuViewRefs->view);
    // Measured from the menu's right edge, past the settings button and the gap: a button 96 wide
    // and a gap of 24 put the counter's right end at -120. Making the settings button wider moves
    // the counter with it.
    const Vec2 at(-(ui.topMenu.settingsBtnSize.x + m.gapToSettings), 0.0f);
    platform::Image& pill =
        UiBuilder::CreateImage(menu, "CoinsCounter", UiRect::At(Vec2(1.0f, 0.5f), at, m.counter.size),
                               p.panel, SpriteShape::RoundedRect, m.counter.size.y * 0.5f);
    pill.outlineColor = p.panelOutline;
    pill.outlineWidth = l.outlineWidth;
    // Drawn inline with the top menu until the coin view lifts it (overrideSorting).
    platform::Canvas& canvas = pill.GetObject().AddComponent<platform::Canvas>();
    // Stored in advance; it counts once overrideSorting is switched on, so lifting the counter
    // needs no order from the layout at that time.
    canvas.sortingOrder = l.liftedCoinsSortingOrder;
    canvas.matchWidthOrHeight = l.matchWidthOrHeight;
    platform::Button& button = pill.GetObject().AddComponent<platform::Button>();
    RectTransform& rect = UiBuilder::RectOf(pill);
    platform::Text& count = CounterContents(rect, m.counter, p, "Coins");
    // A copy, so the palette keeps the authored alpha. That alpha has no effect on how the text
    // starts: red, green and blue are used and alpha is set to 0.
    Color added = p.coinsAdded;
    added.a = 0.0f;  // the fly-to-counter effect fades it in and out
    // The offset is negated because y grows upwards: addedOffsetY 70 puts the text's centre 70
    // below the counter's centre.
    platform::Text& addedText = UiBuilder::CreateText(
        rect, "CoinsAdded",
        UiRect::At(Vec2(0.5f), Vec2(0.0f, -m.addedOffsetY), Vec2(m.counter.size.x, m.addedFontSize * 1.4f)),
        "+0", m.addedFontSize, added);
    auto& refs = pill.GetObject().AddComponent<CoinsViewRefs>();
    refs.btn = &button;
    refs.coinsCountText = &count;
    refs.coinsAddedText = &addedText;
    refs.canvas = &canvas;
    init.coinsViewRefs = &refs;
}

// `safe` is already cut back by the safe bands, so topOffset counts from the lower edge of the top
// band. Both offsets are negated to point inward from the top-right corner.
void BuildLevelCoins(RectTransform& safe, const EconomyLayout& l, GameSceneInitSystem& init) {
    const EconomyPalette& p = l.palette;
    const EconomyLevelCoinsLayout& m = l.levelCoins;
    platform::ViewPanel& view = UiBuilder::CreateViewPanel(
        safe, "CoinsAtLevelView", UiRect::At(Vec2(1.0f), Vec2(-m.sideMargin, -m.topOffset), m.counter.size),
        p.panel, SpriteShape::RoundedRect, m.counter.size.y * 0.5f);
    // The outline belongs to the panel's Image, so it is set when the view has one and skipped
    // otherwise.
    if (auto* image = view.GetObject().GetComponent<platform::Image>()) {
        image->outlineColor = p.panelOutline;
        image->outlineWidth = l.outlineWidth;
    }
    // The same helper as in the lobby, so a change to the coin and number arrangement affects both
    // counters.
    platform::Text& amount = CounterContents(UiBuilder::RectOf(view), m.counter, p, "CoinsAtLevel");
    auto& refs = view.GetObject().AddComponent<CoinsAtLevelViewRefs>();
    refs.view = &view;
    refs.coinsAmountText = &amount;
    init.coinsAtLevelViewRefs = &refs;
}

// Builds from back to front: face, bulb, cool-down, then badge and plus. The cool-down therefore
// darkens the face and the bulb but leaves the count readable.
void BuildHintButton(RectTransform& safe, const EconomyLayout& l, GameSceneInitSystem& init) {
    const EconomyPalette& p = l.palette;
    const EconomyHintButtonLayout& m = l.hintButton;
    // Anchored at the bottom-right corner: the right margin is negated to go left, the bottom
    // offset stays positive to go up.
    platform::ViewPanel& view = UiBuilder::CreateViewPanel(
        safe, "HintsView", UiRect::At(Vec2(1.0f, 0.0f), Vec2(-m.rightMargin, m.bottomOffset), Vec2(m.size)));
    RectTransform& rect = UiBuilder::RectOf(view);
    // The circle fills the view's square and carries the button, so the view itself is just the
    // place and the thing to show or hide.
    platform::Image& face =
        UiBuilder::CreateImage(rect, "HintButton", UiRect::Fill(), p.hintButton, SpriteShape::Circle);
    face.outlineColor = p.panelOutline;
    face.outlineWidth = l.outlineWidth;
    platform::Button& button = face.GetObject().AddComponent<platform::Button>();
    RectTransform& faceRect = UiBuilder::RectOf(face);
    UiBuilder::CreatePicture(faceRect, "HintIcon", UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(m.iconSize)),
                             p.hintIcon, SpriteShape::Bulb);
    // The share of the cool-down still to run, as a dark sector over the face.
    platform::Image& coolDown =
        UiBuilder::CreatePicture(faceRect, "HintCoolDown", UiRect::Fill(), p.coolDown, SpriteShape::Circle);
    // fillAmount is the part of the full circle that is drawn: 0.25 covers a quarter of the face.
    // It starts at 0 and inactive, as no cool-down is running yet.
    coolDown.fillMethod = platform::FillMethod::Radial360;
    coolDown.fillAmount = 0.0f;
    coolDown.GetObject().SetActive(false);

    // Badge and plus share this one place, so they are alternatives and the plus starts inactive.
    // Showing both would draw the plus over the count.
    const UiRect corner = UiRect::At(Vec2(0.5f), m.badgeOffset, Vec2(m.badgeSize));
    platform::Image& badge =
        UiBuilder::CreatePicture(faceRect, "HintBadge", corner, p.badge, SpriteShape::Circle);
    badge.outlineColor = p.panel;
    badge.outlineWidth = l.outlineWidth;
    platform::Text& count = UiBuilder::CreateText(UiBuilder::RectOf(badge), "HintCount", UiRect::Fill(), "0",
                                                  m.badgeFontSize, p.badgeText);
    platform::Image& plus =
        UiBuilder::CreatePicture(faceRect, "HintPlus", corner, p.plus, SpriteShape::Circle);
    plus.outlineColor = p.panel;
    plus.outlineWidth = l.outlineWidth;
    UiBuilder::CreatePicture(UiBuilder::RectOf(plus), "HintPlusIcon",
                             UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(m.plusIconSize)), p.plusIcon,
                             SpriteShape::Plus);
    plus.GetObject().SetActive(false);

    auto& refs = view.GetObject().AddComponent<HintsAtLevelViewRefs>();
    refs.view = &view;
    refs.countText = &count;
    // The objects are handed over, not the images, because switching one off hides its children
    // too: the count goes with the badge, the icon with the plus.
    refs.nonZeroHintsObj = &badge.GetObject();
    refs.plusObj = &plus.GetObject();
    refs.btn = &button;
    refs.coolDownImage = &coolDown;
    init.hintsAtLevelViewRefs = &refs;
}

}  // namespace

bool LoadEconomyLayout(const std::filesystem::path& contentDirectory, EconomyLayout& out,
                       std::string& error) {
    return ReadCheckedContentFile(contentDirectory / "ui" / "Economy.json", kEconomyFile, out, error,
                                  [&](const EconomyLayout& layout) { return Check(layout); });
}

// Must run after the top menu is built, since BuildLobbyCoins looks it up in init.
void BuildEconomyUi(platform::Engine& engine, Content& content, GameSceneInitSystem& init) {
    const EconomyLayout& layout = content.economyUi;
    const UiLayout& ui = content.ui;
    BuildLobbyCoins(layout, ui, init);
    // Margins are left, bottom, right, top: full width, with the safe bands cut off below and
    // above. Both canvases use it.
    const UiRect safeBands = UiRect::Fill(0.0f, ui.safeBottom, 0.0f, ui.safeTop);

    platform::Canvas& level =
        UiBuilder::CreateCanvas(engine, "EconomyUi", layout.levelSortingOrder, layout.matchWidthOrHeight);
    BuildHintButton(UiBuilder::CreateRect(UiBuilder::RectOf(level), "SafeArea", safeBands), layout, init);

    // A second canvas, because one canvas has a single sorting order and the coin counter has to
    // be above the pop-ups while the hint button stays below them.
    platform::Canvas& overlay = UiBuilder::CreateCanvas(
        engine, "EconomyOverlayUi", layout.overlaySortingOrder, layout.matchWidthOrHeight);
    BuildLevelCoins(UiBuilder::CreateRect(UiBuilder::RectOf(overlay), "SafeArea", safeBands), layout, init);
}

}  // namespace GAME
