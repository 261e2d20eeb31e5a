/*
 * Reads and range-checks the layout of the side views, then builds the settings pop-up, the rate
 * prompt and the frame-rate readout from it. The builders take their numbers from Content, which
 * must hold a loaded layout by then. Both pop-ups share one canvas and are built the same way:
 * shade first, then the panel, its controls, and last a refs component whose filled pointers are
 * published through GameSceneInitSystem. No press is handled here; the code creates objects and
 * passes out pointers to them. The readout stands apart on a canvas of its own, because it has to
 * survive scene changes.
 */
#include "scenes/GameUiSideViews.h"

#include <utility>

#include "core/ContentReader.h"
#include "core/GameSceneInitSystem.h"
#include "core/LoadRestartSceneSystem.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/ViewPanel.h"
#include "scenes/Content.h"
#include "scenes/PopupParts.h"
#include "scenes/UiLayoutChecks.h"
#include "sideviews/FPSDisplay.h"
#include "sideviews/RateUsViewRefs.h"
#include "sideviews/SettingsViewRefs.h"

namespace GAME {

namespace {

using platform::Color;
using platform::RectTransform;
using platform::SpriteShape;
using platform::UiBuilder;
using platform::UiRect;
using platform::Vec2;

// The name handed to the checks and the reader. The path that is opened is put together separately
// in LoadSideViewsLayout, so moving the file means changing both places.
constexpr const char* kSideViewsFile = "content/ui/SideViews.json";

struct SideViewsChecks : PopupChecks {
    SideViewsChecks() : PopupChecks(kSideViewsFile) {}
};

// Returns the error text gathered by the checks. The vertical places (noteY, starsY, messageY) and
// the sorting orders get no range check here, so whatever number was read is used as it is.
std::string Check(const SideViewsLayout& l) {
    SideViewsChecks c;
    const SideViewsSettingsLayout& s = l.settings;
    c.PanelLayout("settings.panel", s.panel);
    c.ButtonLayout("settings.soundsBtn", s.soundsBtn);
    c.ButtonLayout("settings.vibrationsBtn", s.vibrationsBtn);
    c.ButtonLayout("settings.supportBtn", s.supportBtn);
    c.Positive("settings.noteFontSize", s.noteFontSize);
    const SideViewsRateUsLayout& r = l.rateUs;
    c.PanelLayout("rateUs.panel", r.panel);
    c.Positive("rateUs.starSize", r.starSize);
    // Zero passes: the spacing is the distance between star centres, so the five stars would then
    // lie on one spot.
    c.NotNegative("rateUs.starSpacing", r.starSpacing);
    c.Positive("rateUs.messageFontSize", r.messageFontSize);
    c.ButtonLayout("rateUs.rateBtn", r.rateBtn);
    c.ButtonLayout("rateUs.notNowBtn", r.notNowBtn);
    c.Positive("rateUs.noteFontSize", r.noteFontSize);
    // Written as a negated >= so that NaN, for which every ordered comparison is false, is refused
    // too. Exactly 8 passes.
    if (!(l.fps.minFontPixels >= 8.0f))
        c.Fail("fps.minFontPixels", "must be at least 8 (pixels); smaller cannot be read");
    c.NotNegative("fps.sideMargin", l.fps.sideMargin);
    c.NotNegative("fitMargin", l.fitMargin);
    return c.error;
}

// A full-screen dim behind one pop-up; it takes every touch, so nothing behind reacts.
platform::ViewPanel& Shade(RectTransform& root, std::string name, const ResultsLayout& look) {
    platform::ViewPanel& shade =
        UiBuilder::CreateViewPanel(root, std::move(name), UiRect::Fill(), look.palette.shade);
    // A full-screen plate that scaled would show its edges, so the scale part of the panel's
    // animation is off.
    shade.animateScale = false;
    return shade;
}

// One look of a switch: a rounded plate with its label, filling the switch's button.
platform::GameObject& SwitchLook(RectTransform& button, const char* name, const char* label,
                                 const Color& color, const Color& labelColor, const ResultsButtonLayout& l) {
    platform::Image& plate = UiBuilder::CreatePicture(button, name, UiRect::Fill(), color,
                                                      SpriteShape::RoundedRect, l.cornerRadius);
    // The label is a child of the plate, so switching the returned object on or off takes its text
    // along.
    UiBuilder::CreateText(UiBuilder::RectOf(plate), std::string(name) + "Label", UiRect::Fill(), label,
                          l.fontSize, labelColor);
    return plate.GetObject();
}

// Borrowed pointers to scene objects, which BuildSettingsView copies into SettingsViewRefs; on and
// off are sibling looks under the one button.
struct Switch {
    platform::Button* button = nullptr;
    platform::GameObject* on = nullptr;
    platform::GameObject* off = nullptr;
};

Switch BuildSwitch(RectTransform& panel, const char* name, const ResultsButtonLayout& l, const char* onLabel,
                   const char* offLabel, const ResultsLayout& look) {
    const ResultsPalette& p = look.palette;
    // A clear hit area holds the two looks; the outline belongs to the area, shared by both.
    platform::Image& hit =
        UiBuilder::CreateImage(panel, name, Centred(l.y, l.size), Color(1.0f, 1.0f, 1.0f, 0.0f),
                               SpriteShape::RoundedRect, l.cornerRadius);
    Switch s;
    // The Button sits on the clear area and not on a look, so hiding either look leaves the switch
    // pressable.
    s.button = &hit.GetObject().AddComponent<platform::Button>();
    RectTransform& rect = UiBuilder::RectOf(hit);
    s.on = &SwitchLook(rect, "On", onLabel, p.primary, p.primaryText, l);
    s.off = &SwitchLook(rect, "Off", offLabel, p.secondary, p.secondaryText, l);
    // The looks cover each other exactly, so one must be hidden. On is only the state at build
    // time, until the settings view refreshes.
    s.off->SetActive(false);
    return s;
}

// Makes an empty, inactive line of text: whoever shows it has to set the text and activate the
// object. The box is 1.4 font sizes high, so a font size of 30 gives 42.
platform::Text& Note(RectTransform& panel, float y, float fontSize, float width, const ResultsLayout& look) {
    platform::Text& note =
        UiBuilder::CreateText(panel, "Note", Centred(y, Vec2(width, fontSize * 1.4f)), "", fontSize,
                              look.palette.title, platform::TextAlign::Center, platform::FontFace::Body);
    note.GetObject().SetActive(false);
    return note;
}

void BuildSettingsView(RectTransform& root, const SideViewsLayout& layout, const ResultsLayout& look,
                       GameSceneInitSystem& init) {
    const ResultsPalette& p = look.palette;
    const SideViewsSettingsLayout& l = layout.settings;
    // The shade is created before the panel, since later siblings draw on top; the other way round
    // it would dim the pop-up itself.
    platform::ViewPanel& shade = Shade(root, "SettingsShadeView", look);
    platform::ViewPanel& view =
        FittedPopupPanel(root, "SettingsView", l.panel, look, SideViewsTexts::kSettings, layout.fitMargin);
    RectTransform& rect = UiBuilder::RectOf(view);
    const Switch sounds = BuildSwitch(rect, "SoundsButton", l.soundsBtn, SideViewsTexts::kSoundsOn,
                                      SideViewsTexts::kSoundsOff, look);
    const Switch vibrations =
        BuildSwitch(rect, "VibrationsButton", l.vibrationsBtn, SideViewsTexts::kVibrationsOn,
                    SideViewsTexts::kVibrationsOff, look);
    platform::Button& support = LabelledButton(rect, "SupportButton", l.supportBtn, p.secondary,
                                               SideViewsTexts::kSupport, p.secondaryText, look);
    platform::Button& close = CloseButton(rect, look);
    auto& refs = view.GetObject().AddComponent<SettingsViewRefs>();
    refs.view = &view;
    refs.shadeView = &shade;
    refs.closeBtn = &close;
    refs.supportBtn = &support;
    refs.soundsBtn = sounds.button;
    refs.soundsOnObj = sounds.on;
    refs.soundsOffObj = sounds.off;
    refs.vibrationsBtn = vibrations.button;
    refs.vibrationsOnObj = vibrations.on;
    refs.vibrationsOffObj = vibrations.off;
    refs.noteText = &Note(rect, l.noteY, l.noteFontSize, l.panel.size.x, look);
    // Handed over only after every field is filled, so a reader of init finds complete refs.
    init.settingsViewRefs = &refs;
}

// Follows the order of BuildSettingsView, but makes no close button: rate and not now are the two
// buttons built here.
void BuildRateUsView(RectTransform& root, const SideViewsLayout& layout, const ResultsLayout& look,
                     GameSceneInitSystem& init) {
    const ResultsPalette& p = look.palette;
    const SideViewsRateUsLayout& l = layout.rateUs;
    platform::ViewPanel& shade = Shade(root, "RateUsShadeView", look);
    platform::ViewPanel& view =
        FittedPopupPanel(root, "RateUsView", l.panel, look, SideViewsTexts::kRateTitle, layout.fitMargin);
    RectTransform& rect = UiBuilder::RectOf(view);
    // Five stars placed evenly about the centre: with a starSpacing of 100 the offsets are -200,
    // -100, 0, 100 and 200, and the names run from Star1 to Star5. They are decoration, so the
    // refs keep no pointer to them.
    for (int i = -2; i <= 2; ++i)
        UiBuilder::CreatePicture(
            rect, "Star" + std::to_string(i + 3),
            UiRect::At(Vec2(0.5f), Vec2(static_cast<float>(i) * l.starSpacing, l.starsY), Vec2(l.starSize)),
            p.star, SpriteShape::Star);
    UiBuilder::CreateText(rect, "Message",
                          Centred(l.messageY, Vec2(l.panel.size.x, l.messageFontSize * 1.4f)),
                          SideViewsTexts::kRateMessage, l.messageFontSize, p.title,
                          platform::TextAlign::Center, platform::FontFace::Body);
    platform::Button& rate =
        LabelledButton(rect, "RateButton", l.rateBtn, p.primary, SideViewsTexts::kRate, p.primaryText, look);
    platform::Button& notNow = LabelledButton(rect, "NotNowButton", l.notNowBtn, p.secondary,
                                              SideViewsTexts::kNotNow, p.secondaryText, look);
    auto& refs = view.GetObject().AddComponent<RateUsViewRefs>();
    refs.view = &view;
    refs.shadeView = &shade;
    refs.rateBtn = &rate;
    refs.notNowBtn = &notNow;
    refs.noteText = &Note(rect, l.noteY, l.noteFontSize, l.panel.size.x, look);
    init.rateUsViewRefs = &refs;
}

}  // namespace

// The range checks go in as a lambda, so reading and checking share one call and one error string.
bool LoadSideViewsLayout(const std::filesystem::path& contentDirectory, SideViewsLayout& out,
                         std::string& error) {
    return ReadCheckedContentFile(contentDirectory / "ui" / "SideViews.json", kSideViewsFile, out, error,
                                  [&](const SideViewsLayout& layout) { return Check(layout); });
}

void BuildSideViews(platform::Engine& engine, Content& content, GameSceneInitSystem& init) {
    const SideViewsLayout& layout = content.sideViewsUi;
    const ResultsLayout& look = content.resultsUi;
    // The canvas takes matchWidthOrHeight from the results layout, so these pop-ups scale with the
    // window as that layout sets it; only the sorting order is their own.
    platform::Canvas& canvas =
        UiBuilder::CreateCanvas(engine, "SideViewsUi", layout.sortingOrder, look.matchWidthOrHeight);
    RectTransform& root = UiBuilder::RectOf(canvas);
    BuildSettingsView(root, layout, look, init);
    BuildRateUsView(root, layout, look, init);
}

void BuildFpsOverlay(platform::Engine& engine, Content& content) {
    const SideViewsFpsLayout& l = content.sideViewsUi.fps;
    // The band sets both the label's height and its font size, so a safeBottom of 0 would leave
    // nothing to see.
    const float band = content.ui.safeBottom;
    platform::Canvas& canvas =
        UiBuilder::CreateCanvas(engine, "FpsOverlay", l.sortingOrder, content.ui.matchWidthOrHeight);
    // Marks the whole canvas to outlive its scene; the label and the FPSDisplay below hang on it
    // and stay with it.
    canvas.GetObject().AddComponent<DontDestroy>();
    UiRect corner = UiRect::Stretch(Vec2(0.0f), Vec2(1.0f, 0.0f));
    corner.pivot = Vec2(0.0f);
    corner.position = Vec2(l.sideMargin, 0.0f);
    // The rect is anchored across the full width, so size.x is a difference from that width: a
    // sideMargin of 24 gives -48, which leaves 24 free at either side.
    corner.size = Vec2(-2.0f * l.sideMargin, band);
    platform::Text& label = UiBuilder::CreateText(UiBuilder::RectOf(canvas), "FpsLabel", corner, "",
                                                  band * 0.6f, Color(0.0f, 0.0f, 0.5f, 1.0f),
                                                  platform::TextAlign::Left, platform::FontFace::Body);
    auto& fps = canvas.GetObject().AddComponent<FPSDisplay>();
    fps.show = l.show;
    fps.setTo60FPS = l.setTo60FPS;
    // This limit is in screen pixels while the label's font size is in canvas units; relating the
    // two takes the canvas's scale, and the canvas is passed along below.
    fps.minFontPixels = l.minFontPixels;
    fps.label = &label;
    fps.canvas = &canvas;
}

}  // namespace GAME
