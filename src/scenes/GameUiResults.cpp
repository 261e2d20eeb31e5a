/*
 * Turns the authored pop-up layout into the objects of one canvas, in two separate stages.
 * LoadResultsLayout reads the layout and passes it through Check, which tests the ranges; later
 * BuildResultViews takes the stored layout from Content, creates the canvas with its shade and
 * calls one builder per view. Each builder makes a panel, adds pictures and buttons to it,
 * attaches a refs component to the panel's object and stores that component's address in the init
 * system. The builders use the numbers as they come, so a value that would break the arithmetic or
 * the screen has to be caught in Check.
 */
#include "scenes/GameUiResults.h"

#include "scenes/PopupParts.h"
#include "scenes/UiLayoutChecks.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/json/NlohmannJson.h"

#include "core/ContentReader.h"
#include "core/GameSceneInitSystem.h"
#include "economy/GetMoreBtnRefs.h"
#include "levels/LevelCompleteViewRefs.h"
#include "levels/LevelCompleteViewSettings.h"
#include "levels/LevelFailedViewRefs.h"
#include "levels/TimeIsUpViewRefs.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/ViewPanel.h"
#include "scenes/Content.h"

namespace GAME {

namespace {

using platform::Color;
using platform::RectTransform;
using platform::SpriteShape;
using platform::UiBuilder;
using platform::UiRect;
using platform::Vec2;
using platform::Vec3;

// The name shown in error messages. The path that is opened is put together from contentDirectory
// in LoadResultsLayout.
constexpr const char* kResultsFile = "content/ui/Results.json";

// Range checks of what the reader cannot know: the first failure is kept.
struct ResultsChecks : PopupChecks {
    ResultsChecks() : PopupChecks(kResultsFile) {}
};

// Runs through the whole layout without stopping at a failure and returns the collector's message
// at the end. Signed offsets such as starsY, iconY and the button heights are not tested, since
// both directions from the panel centre are valid.
std::string Check(const ResultsLayout& l) {
    ResultsChecks c;
    c.Unit("matchWidthOrHeight", l.matchWidthOrHeight);
    c.NotNegative("outlineWidth", l.outlineWidth);
    const ResultsPalette& p = l.palette;
    // Pairs each palette colour with the field name to report. A colour added to ResultsPalette
    // needs a row here too, or its channels go unchecked.
    const std::pair<const char*, const Color*> colours[] = {
        {"palette.shade", &p.shade},
        {"palette.panel", &p.panel},
        {"palette.panelOutline", &p.panelOutline},
        {"palette.title", &p.title},
        {"palette.primary", &p.primary},
        {"palette.primaryText", &p.primaryText},
        {"palette.secondary", &p.secondary},
        {"palette.secondaryText", &p.secondaryText},
        {"palette.adOffer", &p.adOffer},
        {"palette.coinOffer", &p.coinOffer},
        {"palette.offerText", &p.offerText},
        {"palette.star", &p.star},
        {"palette.coin", &p.coin},
        {"palette.clock", &p.clock},
        {"palette.lostLife", &p.lostLife},
        {"palette.close", &p.close},
        {"palette.closeIcon", &p.closeIcon},
    };
    for (const auto& [name, colour] : colours) c.Colour(name, *colour);

    const ResultsLevelCompleteLayout& lc = l.levelComplete;
    c.PanelLayout("levelComplete.panel", lc.panel);
    c.Positive("levelComplete.starSize", lc.starSize);
    // Zero is accepted: the three stars then share one horizontal position.
    c.NotNegative("levelComplete.starSpacing", lc.starSpacing);
    c.ButtonLayout("levelComplete.nextLevelBtn", lc.nextLevelBtn);
    c.ButtonLayout("levelComplete.lobbyBtn", lc.lobbyBtn);
    c.Colours("levelComplete.confettiColors", lc.confettiColors);
    // The loop below passes trivially on an empty list, so emptiness needs its own test.
    if (lc.confetti.empty()) c.Fail("levelComplete.confetti", "needs at least one burst");
    for (std::size_t i = 0; i < lc.confetti.size(); ++i) {
        const ResultsConfettiLayout& b = lc.confetti[i];
        // Puts the index into the reported name, for example "levelComplete.confetti[0].count", so
        // the faulty burst can be found in the list.
        const std::string f = "levelComplete.confetti[" + std::to_string(i) + "]";
        c.Unit(f + ".anchor", b.anchor.x);
        c.Unit(f + ".anchor", b.anchor.y);
        // BuildLevelComplete normalises this vector, and a zero length would make that a division
        // by zero. Writing the test as a negated comparison also rejects NaN, for which every
        // ordered comparison is false.
        if (!(glm::length(b.direction) > 0.0f)) c.Fail(f + ".direction", "must not be zero");
        if (!(b.spreadDegrees >= 0.0f && b.spreadDegrees <= 180.0f))
            c.Fail(f + ".spreadDegrees", "must lie within 0..180");
        if (b.count < 1) c.Fail(f + ".count", "must be at least 1");
        c.NotNegative(f + ".speed", b.speed);
        c.Unit(f + ".speedRandomness", b.speedRandomness);
        c.Positive(f + ".lifetime", b.lifetime);
        c.Positive(f + ".size", b.size);
    }

    const ResultsLevelFailedLayout& lf = l.levelFailed;
    c.PanelLayout("levelFailed.panel", lf.panel);
    c.Positive("levelFailed.iconSize", lf.iconSize);
    c.Positive("levelFailed.lostLifeFontSize", lf.lostLifeFontSize);
    c.ButtonLayout("levelFailed.restartBtn", lf.restartBtn);
    c.ButtonLayout("levelFailed.homeBtn", lf.homeBtn);

    const ResultsTimeIsUpLayout& tu = l.timeIsUp;
    c.PanelLayout("timeIsUp.panel", tu.panel);
    c.Positive("timeIsUp.iconSize", tu.iconSize);
    c.Positive("timeIsUp.closeBtnSize", tu.closeBtnSize);
    c.NotNegative("timeIsUp.closeBtnInset", tu.closeBtnInset);
    c.Positive("timeIsUp.closeIconSize", tu.closeIconSize);
    c.Positive("timeIsUp.offerBtn.size", tu.offerBtn.size);
    c.NotNegative("timeIsUp.offerBtn.cornerRadius", tu.offerBtn.cornerRadius);
    // Both ends are excluded: at 0 the reward part of the button would have no width, and at 1 the
    // price part would have none.
    if (!(tu.offerBtn.split > 0.0f && tu.offerBtn.split < 1.0f))
        c.Fail("timeIsUp.offerBtn.split", "must lie between 0 and 1");
    c.Positive("timeIsUp.offerBtn.rewardFontSize", tu.offerBtn.rewardFontSize);
    c.Positive("timeIsUp.offerBtn.costFontSize", tu.offerBtn.costFontSize);
    c.Positive("timeIsUp.offerBtn.iconSize", tu.offerBtn.iconSize);
    // This margin sits under timeIsUp but is used for the level-complete and level-failed panels
    // as well, so changing it affects all three views.
    c.NotNegative("timeIsUp.fitMargin", tu.fitMargin);
    return c.error;
}

void BuildLevelComplete(RectTransform& root, const ResultsLayout& layout, GameSceneInitSystem& init) {
    const ResultsPalette& p = layout.palette;
    const ResultsLevelCompleteLayout& l = layout.levelComplete;
    // Filled in by FittedPopupPanel through its last argument, then handed on in the refs so that
    // the text can be written later.
    platform::Text* title = nullptr;
    // No shade is shown with this card: it brings its own dim.
    DimUnderPanel& dim = DimUnder(root, "LevelCompleteView", p.shade);
    // The title is written by the view system on every refresh.
    platform::ViewPanel& view =
        FittedPopupPanel(root, "LevelCompleteView", l.panel, layout, "", layout.timeIsUp.fitMargin, &title);
    // The dim has to exist before the panel in order to draw beneath it, so its link to the panel
    // can only be set now.
    dim.panel = &view;
    RectTransform& rect = UiBuilder::RectOf(view);
    // Runs over -1, 0 and 1, which serve as horizontal steps from the panel centre and give the
    // names Star1 to Star3.
    for (int i = -1; i <= 1; ++i) {
        // The middle star stands a little higher and larger.
        const float scale = i == 0 ? 1.2f : 1.0f;
        // With starSize 100, starSpacing 200 and starsY 50, the outer stars are 100 wide at (-200,
        // 50) and (200, 50), and the middle one is 120 wide at (0, 65).
        const float lift = i == 0 ? l.starSize * 0.15f : 0.0f;
        const Vec2 at(static_cast<float>(i) * l.starSpacing, l.starsY + lift);
        UiBuilder::CreatePicture(rect, "Star" + std::to_string(i + 2),
                                 UiRect::At(Vec2(0.5f), at, Vec2(l.starSize * scale)), p.star,
                                 SpriteShape::Star);
    }
    platform::Button& next = LabelledButton(rect, "NextLevelButton", l.nextLevelBtn, p.primary,
                                            ResultsTexts::kNext, p.primaryText, layout);
    platform::Button& lobby = LabelledButton(rect, "LobbyButton", l.lobbyBtn, p.secondary,
                                             ResultsTexts::kHome, p.secondaryText, layout);
    auto& refs = view.GetObject().AddComponent<LevelCompleteViewRefs>();
    refs.view = &view;
    refs.levelCompleteText = title;
    refs.nextLevelBtn = &next;
    refs.lobbyBtn = &lobby;
    init.levelCompleteViewRefs = &refs;

    // The bursts sit on the canvas, not in the panel: they must not shrink with its animation.
    int index = 0;
    // Being created after the panel, the bursts draw over it. The names count from Confetti1,
    // while error messages count from confetti[0].
    for (const ResultsConfettiLayout& b : l.confetti) {
        RectTransform& at = UiBuilder::CreateRect(root, "Confetti" + std::to_string(++index),
                                                  UiRect::At(b.anchor, b.position, Vec2(1.0f)));
        auto& effect = at.GetObject().AddComponent<platform::ParticleEffect>();
        effect.count = b.count;
        effect.lifetime = b.lifetime;
        effect.speed = b.speed;
        effect.speedRandomness = b.speedRandomness;
        effect.spreadDegrees = b.spreadDegrees;
        // Only the direction of the authored vector matters, not its length: (3, 4) becomes (0.6,
        // 0.8).
        effect.direction = Vec3(glm::normalize(b.direction), 0.0f);
        // The file gives gravity as a positive downward pull, while y points up here, so 900
        // becomes -900.
        effect.gravity = Vec3(0.0f, -b.gravity, 0.0f);
        effect.size = b.size;
        effect.palette = l.confettiColors;
        effect.worldSpace = false;
        // Appended in the order of the file, one entry per burst.
        init.confetti.push_back(&effect);
    }
}

// Unlike the level-complete card, this view creates no dim of its own; the canvas's shared shade
// lies beneath it.
void BuildLevelFailed(RectTransform& root, const ResultsLayout& layout, GameSceneInitSystem& init) {
    const ResultsPalette& p = layout.palette;
    const ResultsLevelFailedLayout& l = layout.levelFailed;
    platform::ViewPanel& view = FittedPopupPanel(root, "LevelFailedView", l.panel, layout,
                                                 ResultsTexts::kLevelFailed, layout.timeIsUp.fitMargin);
    RectTransform& rect = UiBuilder::RectOf(view);
    // The failure cost a life: a broken heart with its "-1" (the time-is-up card before it had the clock).
    platform::Image& heart = UiBuilder::CreatePicture(
        rect, "LostLife", UiRect::At(Vec2(0.5f), Vec2(-0.3f * l.iconSize, l.iconY), Vec2(l.iconSize)),
        p.lostLife, SpriteShape::HeartBroken);
    // A child of the heart, so it moves and scales with it. The heart is shifted left to make
    // room: with iconSize 200 its offset is -60, and the text is placed 90 to the right of the
    // heart's right edge. The box is 1.3 times the font size high, leaving room around the line.
    UiBuilder::CreateText(UiBuilder::RectOf(heart), "LostLifeText",
                          UiRect::At(Vec2(1.0f, 0.5f), Vec2(l.iconSize * 0.45f, 0.0f),
                                     Vec2(l.iconSize, l.lostLifeFontSize * 1.3f)),
                          ResultsTexts::kLifeLost, l.lostLifeFontSize, p.lostLife);
    platform::Button& restart = LabelledButton(rect, "RestartButton", l.restartBtn, p.primary,
                                               ResultsTexts::kRestart, p.primaryText, layout);
    platform::Button& home = LabelledButton(rect, "HomeButton", l.homeBtn, p.secondary, ResultsTexts::kHome,
                                            p.secondaryText, layout);
    auto& refs = view.GetObject().AddComponent<LevelFailedViewRefs>();
    refs.view = &view;
    refs.restartBtn = &restart;
    // The button labelled "Home" is the one the refs call lobbyBtn, as in the level-complete view.
    refs.lobbyBtn = &home;
    init.levelFailedViewRefs = &refs;
}

void BuildTimeIsUp(RectTransform& root, const ResultsLayout& layout, GameSceneInitSystem& init) {
    const ResultsPalette& p = layout.palette;
    const ResultsTimeIsUpLayout& l = layout.timeIsUp;
    platform::ViewPanel& view =
        FittedPopupPanel(root, "TimeIsUpView", l.panel, layout, ResultsTexts::kTimeIsUp, l.fitMargin);
    RectTransform& rect = UiBuilder::RectOf(view);
    UiBuilder::CreatePicture(rect, "Clock", Centred(l.iconY, Vec2(l.iconSize)), p.clock, SpriteShape::Clock);

    platform::Button& closeButton = CloseButton(rect, layout);

    // The two offers share one builder and differ in position, colour and the flag: false gives
    // the video button with its fixed label, true the coin button with a price.
    GetMoreBtnRefs& byAd = OfferButton(rect, "VideoOfferButton", l.adBtnY, p.adOffer, false, layout);
    GetMoreBtnRefs& byCoins = OfferButton(rect, "CoinOfferButton", l.coinBtnY, p.coinOffer, true, layout);
    auto& refs = view.GetObject().AddComponent<TimeIsUpViewRefs>();
    refs.view = &view;
    refs.closeBtn = &closeButton;
    refs.getMoreBtnByAd = &byAd;
    refs.getMoreBtnByPurchase = &byCoins;
    init.timeIsUpViewRefs = &refs;
}

}  // namespace

bool LoadResultsLayout(const std::filesystem::path& contentDirectory, ResultsLayout& out,
                       std::string& error) {
    const std::filesystem::path file = contentDirectory / "ui" / "Results.json";
    // Check is passed in as a callback so that it sees the values after reading, and its message
    // is reported in the same way as a reading error.
    return ReadCheckedContentFile(file, kResultsFile, out, error,
                                  [&](const ResultsLayout& layout) { return Check(layout); });
}

// Needs content.resultsUi to have been loaded and checked beforehand; nothing is validated again
// here.
void BuildResultViews(platform::Engine& engine, Content& content, GameSceneInitSystem& init) {
    // The view's settings asset has no fields: one static record serves every scene.
    static LevelCompleteViewSettings levelCompleteViewSettings;
    init.levelCompleteViewSettings = &levelCompleteViewSettings;

    const ResultsLayout& layout = content.resultsUi;
    platform::Canvas& canvas =
        UiBuilder::CreateCanvas(engine, "ResultsUi", layout.sortingOrder, layout.matchWidthOrHeight);
    RectTransform& root = UiBuilder::RectOf(canvas);
    // Drawing order is creation order: the shade under every pop-up of this canvas.
    platform::ViewPanel& shade =
        UiBuilder::CreateViewPanel(root, "LevelFinishedShadeView", UiRect::Fill(), layout.palette.shade);
    shade.animateScale = false;  // a full-screen dim fades; it does not shrink away from the edges
    init.levelFinishedShadeView = &shade;
    // Each builder adds to the same root, so this order is also the stacking order: the time-is-up
    // view ends up on top.
    BuildLevelComplete(root, layout, init);
    BuildLevelFailed(root, layout, init);
    BuildTimeIsUp(root, layout, init);
}

}  // namespace GAME
