/*
 * Loads the layout of the advert card and builds the card from it in code. LoadAdCardLayout reads
 * the JSON and uses Check to judge the parsed values; BuildAdVideoCard takes its numbers from
 * content.adCardUi, so that layout has to be loaded before the card is built. The builder makes
 * the canvas, then a full-screen view panel, then the widgets inside it. Last, it puts the
 * addresses of the parts that change at run time into an AdVideoCardRefs component and publishes
 * that through init.
 */
#include "scenes/GameUiAds.h"

#include <cmath>
#include <utility>

#include "ads/AdVideoCardRefs.h"
#include "core/ContentReader.h"
#include "core/GameSceneInitSystem.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/ViewPanel.h"
#include "scenes/Content.h"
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

// Names the file in error messages; the path that is opened is put together from contentDirectory
// in LoadAdCardLayout, so a renamed file has to be changed in both places.
constexpr const char* kAdCardFile = "content/ui/AdCard.json";
// Sets the spacing as well as the count: 5 coins stand 360 / 5 = 72 degrees apart.
constexpr int kCoins = 5;  // around the picture

// Runs the range checks and returns the text collected in c.error. pictureY, titleY and textY are
// left out because they are offsets from the card's centre and may have either sign.
std::string Check(const AdCardLayout& l) {
    UiLayoutChecks c(kAdCardFile);
    c.Unit("matchWidthOrHeight", l.matchWidthOrHeight);
    c.NotNegative("safeTop", l.safeTop);
    const AdCardPalette& p = l.palette;
    // Pairs each colour with its path in the JSON, so a message names the field as the author of
    // the file sees it. A colour added to AdCardPalette needs a row here too, or its range goes
    // unchecked.
    const std::pair<const char*, const Color*> colours[] = {
        {"palette.backdrop", &p.backdrop}, {"palette.glow", &p.glow},
        {"palette.picture", &p.picture},   {"palette.coin", &p.coin},
        {"palette.title", &p.title},       {"palette.text", &p.text},
        {"palette.badge", &p.badge},       {"palette.badgeText", &p.badgeText},
        {"palette.skip", &p.skip},         {"palette.skipText", &p.skipText},
        {"palette.close", &p.close},       {"palette.closeIcon", &p.closeIcon},
    };
    for (const auto& [name, colour] : colours) c.Colour(name, *colour);
    // Badge and skip share one layout type, so one loop checks both; the prefix turns "size" into
    // "badge.size" or "skip.size".
    for (const auto& [name, corner] : {std::pair<const char*, const AdCardCornerLayout*>{"badge", &l.badge},
                                       std::pair<const char*, const AdCardCornerLayout*>{"skip", &l.skip}}) {
        c.Positive(std::string(name) + ".size", corner->size);
        c.NotNegative(std::string(name) + ".inset", corner->inset);
        c.Positive(std::string(name) + ".fontSize", corner->fontSize);
    }
    const std::pair<const char*, float> sizes[] = {
        {"closeSize", l.closeSize},       {"closeIconSize", l.closeIconSize},
        {"pictureSize", l.pictureSize},   {"glowSize", l.glowSize},
        {"coinSize", l.coinSize},         {"titleFontSize", l.titleFontSize},
        {"textFontSize", l.textFontSize},
    };
    for (const auto& [name, value] : sizes) c.Positive(name, value);
    return c.error;
}

// A box at the top-right or top-left corner of the card, below the safe band.
UiRect TopCorner(bool right, float inset, float safeTop, const Vec2& size) {
    // The anchor is the corner itself and the offset points inward from it, with y growing
    // upwards. For the right corner with inset 40 and safeTop 100 the anchor is (1, 1) and the
    // offset (-40, -140); for the left corner the offset is (40, -140).
    const Vec2 anchor(right ? 1.0f : 0.0f, 1.0f);
    return UiRect::At(anchor, Vec2(right ? -inset : inset, -(safeTop + inset)), size);
}

}  // namespace

bool LoadAdCardLayout(const std::filesystem::path& contentDirectory, AdCardLayout& out, std::string& error) {
    return ReadCheckedContentFile(contentDirectory / "ui" / "AdCard.json", kAdCardFile, out, error,
                                  [&](const AdCardLayout& layout) { return Check(layout); });
}

void BuildAdVideoCard(platform::Engine& engine, Content& content, GameSceneInitSystem& init) {
    const AdCardLayout& l = content.adCardUi;
    const AdCardPalette& p = l.palette;
    platform::Canvas& canvas =
        UiBuilder::CreateCanvas(engine, "AdVideoCardUi", l.sortingOrder, l.matchWidthOrHeight);
    RectTransform& root = UiBuilder::RectOf(canvas);
    // The backdrop takes every touch: nothing of the game behind can be pressed while a video plays.
    platform::ViewPanel& view = UiBuilder::CreateViewPanel(root, "AdVideoCard", UiRect::Fill(), p.backdrop);
    view.animateScale = false;  // a full-screen card fades; it does not shrink away from the edges
    RectTransform& card = UiBuilder::RectOf(view);
    // The button sits on the view's own object, so the whole backdrop is its touch area.
    platform::Button& click = view.GetObject().AddComponent<platform::Button>();

    // Created before the picture so that it is drawn behind it; both use the same centre.
    UiBuilder::CreatePicture(card, "Glow", UiRect::At(Vec2(0.5f), Vec2(0.0f, l.pictureY), Vec2(l.glowSize)),
                             p.glow, SpriteShape::Circle);
    // An empty box that groups the star and the coins: moving or scaling this one transform
    // carries them all along.
    RectTransform& picture = UiBuilder::CreateRect(
        card, "Picture", UiRect::At(Vec2(0.5f), Vec2(0.0f, l.pictureY), Vec2(l.pictureSize)));
    UiBuilder::CreatePicture(picture, "Star", UiRect::Fill(), p.picture, SpriteShape::Star);
    for (int i = 0; i < kCoins; ++i) {
        // Coin i stands at i / kCoins of a full turn, counted from the right: 0, 72, 144, 216 and
        // 288 degrees.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(kCoins);
        // The ring's radius is 0.62 of the picture's side, a little more than the half side. With
        // pictureSize 500 the radius is 310, so the first coin's centre is at (310, 0), 60 beyond
        // the box's edge at 250.
        const Vec2 at = 0.62f * l.pictureSize * Vec2(std::cos(angle), std::sin(angle));
        UiBuilder::CreatePicture(picture, "Coin" + std::to_string(i + 1),
                                 UiRect::At(Vec2(0.5f), at, Vec2(l.coinSize)), p.coin, SpriteShape::Coin);
    }
    // The text box is 1000 wide, which leaves 40 on each side of the 1080 reference width, and 1.4
    // times the font size high: 80 gives 112.
    UiBuilder::CreateText(card, "Title",
                          UiRect::At(Vec2(0.5f), Vec2(0.0f, l.titleY), Vec2(1000.0f, l.titleFontSize * 1.4f)),
                          AdCardTexts::kTitle, l.titleFontSize, p.title);
    UiBuilder::CreateText(card, "CallToAction",
                          UiRect::At(Vec2(0.5f), Vec2(0.0f, l.textY), Vec2(1000.0f, l.textFontSize * 1.4f)),
                          AdCardTexts::kText, l.textFontSize, p.text, platform::TextAlign::Center,
                          platform::FontFace::Body);

    // A corner radius of half the height rounds the ends fully into a pill; the skip button below
    // does the same.
    platform::GameObject& badge = UiBuilder::CreatePanel(
        card, "CountdownBadge", TopCorner(false, l.badge.inset, l.safeTop, l.badge.size), p.badge,
        SpriteShape::RoundedRect, l.badge.size.y * 0.5f);
    if (auto* image = badge.GetComponent<platform::Image>())
        image->raycastTarget = false;  // a tap on it is a tap on the card
    platform::Text& countdown =
        UiBuilder::CreateText(UiBuilder::RectOf(*badge.GetComponent<platform::Image>()), "Countdown",
                              UiRect::Fill(), "", l.badge.fontSize, p.badgeText);

    platform::UiButtonParts skip = UiBuilder::CreateButton(
        card, "SkipButton", TopCorner(true, l.skip.inset, l.safeTop, l.skip.size), p.skip, AdCardTexts::kSkip,
        l.skip.fontSize, p.skipText, SpriteShape::RoundedRect, l.skip.size.y * 0.5f);
    // Uses the skip button's corner and inset, so the two occupy the same place and must not be
    // shown together. That is why this one starts inactive while the skip button starts active.
    platform::Image& close = UiBuilder::CreateImage(
        card, "CloseButton", TopCorner(true, l.skip.inset, l.safeTop, Vec2(l.closeSize)), p.close,
        SpriteShape::Circle);
    platform::Button& closeButton = close.GetObject().AddComponent<platform::Button>();
    // A plus turned by 45 degrees is the cross.
    UiBuilder::CreatePicture(UiBuilder::RectOf(close), "CloseIcon",
                             UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(l.closeIconSize)), p.closeIcon,
                             SpriteShape::Plus)
        .GetTransform()
        .SetLocalEulerAngles(Vec3(0.0f, 0.0f, 45.0f));
    close.GetObject().SetActive(false);  // after the countdown

    // The component lives on the view's object and refers to parts that the scene holds, so it is
    // filled after all of them exist.
    auto& refs = view.GetObject().AddComponent<AdVideoCardRefs>();
    refs.view = &view;
    refs.clickBtn = &click;
    refs.countdownText = &countdown;
    refs.skipBtn = &skip.button;
    refs.closeBtn = &closeButton;
    refs.picture = &picture;
    // The same offset that placed the picture above, handed over as a number beside the transform.
    refs.pictureY = l.pictureY;
    init.adVideoCardRefs = &refs;
}

}  // namespace GAME
