/*
 * Assembles the parts of a pop-up from UiBuilder primitives, taking sizes from layout records and
 * the shared colours and outline from a ResultsLayout. A fitted card goes together in a fixed
 * order: the holder, the panel inside it, then the holder's ScaleToFit pointed at that panel. The
 * button builders take a panel's rectangle as parent and return the component the caller wires up.
 * DimUnderPanel is the one part with per-frame work: it copies its panel's visibility onto a dim
 * image, and does nothing until the caller has set its panel.
 */
#include "scenes/PopupParts.h"

#include <utility>

#include "economy/GetMoreBtnRefs.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScaleToFit.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

using platform::Color;
using platform::RectTransform;
using platform::SpriteShape;
using platform::UiBuilder;
using platform::UiRect;
using platform::Vec2;
using platform::Vec3;

// The anchor is the parent's middle and the x offset is 0, so a part with y = 0 sits dead centre.
UiRect Centred(float y, const Vec2& size) {
    return UiRect::At(Vec2(0.5f), Vec2(0.0f, y), size);
}

// The holder comes before its panel, so its ScaleToFit has no content yet; FitTo supplies it
// later. The object's name is the card's name plus "Fit".
RectTransform& FitHolder(RectTransform& root, const std::string& name, float margin) {
    RectTransform& holder = UiBuilder::CreateRect(root, name + "Fit", UiRect::Fill());
    holder.GetObject().AddComponent<platform::ScaleToFit>().margin = margin;
    return holder;
}

void FitTo(RectTransform& holder, platform::ViewPanel& panel) {
    FitTo(holder, UiBuilder::RectOf(panel));
}

void FitTo(RectTransform& holder, RectTransform& content) {
    // A rectangle without a ScaleToFit is left as it is. The fit stores a plain pointer, so the
    // content has to live as long as the fit uses it.
    if (auto* fit = holder.GetObject().GetComponent<platform::ScaleToFit>()) fit->content = &content;
}

// With a colour alpha of 0.6 and a panel half faded in (0.5), the dim is drawn at 0.3. While
// either pointer is unset, the dim keeps the state it was created with.
void DimUnderPanel::Follow() {
    if (!dim || !panel) return;
    // Only the panel's own active flag counts, not its parents'. A panel that is fading but still
    // active keeps the dim taking touches, however faint it is.
    const bool up = panel->GetObject().IsActiveSelf();
    dim->color.a = up ? alpha * panel->Group().alpha : 0.0f;
    dim->raycastTarget = up;
}

DimUnderPanel& DimUnder(RectTransform& root, const std::string& name, const Color& colour) {
    platform::Image& dim = UiBuilder::CreateImage(root, name + "Dim", UiRect::Fill(), colour);
    auto& follow = dim.GetObject().AddComponent<DimUnderPanel>();
    follow.dim = &dim;
    follow.alpha = colour.a;
    // The authored alpha now lives in follow.alpha. The image itself starts clear and lets touches
    // through, because the panel is attached later and until then Follow returns early.
    dim.color.a = 0.0f;
    dim.raycastTarget = false;
    return follow;
}

platform::ViewPanel& PopupPanel(RectTransform& root, std::string name, const ResultsPanelLayout& l,
                                const ResultsLayout& style, std::string title, platform::Text** titleOut) {
    const ResultsPalette& p = style.palette;
    platform::ViewPanel& view = UiBuilder::CreateViewPanel(root, name, Centred(l.y, l.size), p.panel,
                                                           SpriteShape::RoundedRect, l.cornerRadius);
    // The outline is not among CreateViewPanel's arguments, so it is set on the panel's Image
    // afterwards.
    if (auto* image = view.GetObject().GetComponent<platform::Image>()) {
        image->outlineColor = p.panelOutline;
        image->outlineWidth = style.outlineWidth;
    }
    // The title's box is as wide as the card and 1.4 font sizes high: a 50 pixel font gets a box
    // 70 high. Its y is measured from the panel's centre, not its top edge.
    platform::Text& text = UiBuilder::CreateText(UiBuilder::RectOf(view), name + "Title",
                                                 Centred(l.titleY, Vec2(l.size.x, l.titleFontSize * 1.4f)),
                                                 std::move(title), l.titleFontSize, p.title);
    if (titleOut) *titleOut = &text;
    return view;
}

platform::ViewPanel& FittedPopupPanel(RectTransform& root, const std::string& name,
                                      const ResultsPanelLayout& l, const ResultsLayout& style,
                                      std::string title, float margin, platform::Text** titleOut) {
    // The panel must be a child of the holder for the holder's scaling to reach it, and the fit
    // can only be aimed once the panel exists.
    RectTransform& holder = FitHolder(root, name, margin);
    platform::ViewPanel& view = PopupPanel(holder, name, l, style, std::move(title), titleOut);
    FitTo(holder, view);
    return view;
}

platform::Button& LabelledButton(RectTransform& panel, std::string name, const ResultsButtonLayout& l,
                                 const Color& color, const char* label, const Color& labelColor,
                                 const ResultsLayout& style) {
    // Size, corners and font come from the button's own layout; the style adds only the outline.
    platform::UiButtonParts parts =
        UiBuilder::CreateButton(panel, std::move(name), Centred(l.y, l.size), color, label, l.fontSize,
                                labelColor, SpriteShape::RoundedRect, l.cornerRadius);
    parts.image.outlineColor = style.palette.panelOutline;
    parts.image.outlineWidth = style.outlineWidth;
    return parts.button;
}

// The button is cut at l.split, a fraction of its width: 0.6 would give the reward the left 60%
// and the price the rest. Each offer button uses the time-is-up offer layout, whichever card it
// sits on.
GetMoreBtnRefs& OfferButton(RectTransform& panel, std::string name, float y, const Color& color,
                            bool purchase, const ResultsLayout& style) {
    const ResultsPalette& p = style.palette;
    const ResultsOfferButtonLayout& l = style.timeIsUp.offerBtn;
    platform::Image& background = UiBuilder::CreateImage(panel, name, Centred(y, l.size), color,
                                                         SpriteShape::RoundedRect, l.cornerRadius);
    background.outlineColor = p.panelOutline;
    background.outlineWidth = style.outlineWidth;
    platform::Button& button = background.GetObject().AddComponent<platform::Button>();
    RectTransform& rect = UiBuilder::RectOf(background);
    // Starts empty; the text is filled in later through refs.rewardText.
    platform::Text& reward =
        UiBuilder::CreateText(rect, name + "Reward", UiRect::Stretch(Vec2(0.0f), Vec2(l.split, 1.0f)), "",
                              l.rewardFontSize, p.offerText);
    RectTransform& right =
        UiBuilder::CreateRect(rect, name + "Price", UiRect::Stretch(Vec2(l.split, 0.0f), Vec2(1.0f)));
    auto& refs = background.GetObject().AddComponent<GetMoreBtnRefs>();
    refs.btn = &button;
    refs.rewardText = &reward;
    // The price follows a coin; the video's label follows a video sign.
    UiBuilder::CreatePicture(
        right, purchase ? "Coin" : "Video", UiRect::At(Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(l.iconSize)),
        purchase ? p.coin : p.offerText, purchase ? SpriteShape::Coin : SpriteShape::Video);
    // The first inset equals the icon's size, which keeps the text clear of the icon at the left
    // edge.
    platform::Text& label = UiBuilder::CreateText(
        right, name + (purchase ? "Cost" : "Label"), UiRect::Fill(l.iconSize, 0.0f, 0.0f, 0.0f),
        purchase ? "" : ResultsTexts::kWatch, l.costFontSize, p.offerText);
    // A video offer has a fixed label and no price, so its costText is not set here; code that
    // writes prices has to allow for that.
    if (purchase) refs.costText = &label;
    return refs;
}

platform::Button& CloseButton(RectTransform& panel, const ResultsLayout& style) {
    const ResultsPalette& p = style.palette;
    const ResultsTimeIsUpLayout& l = style.timeIsUp;
    // Anchored to the panel's corner and moved back by the inset on both axes, so a larger
    // closeBtnInset brings the cross further into the panel.
    platform::Image& close = UiBuilder::CreateImage(
        panel, "CloseButton", UiRect::At(Vec2(1.0f), Vec2(-l.closeBtnInset), Vec2(l.closeBtnSize)), p.close,
        SpriteShape::Circle);
    close.outlineColor = p.panelOutline;
    close.outlineWidth = style.outlineWidth;
    platform::Button& button = close.GetObject().AddComponent<platform::Button>();
    // A plus turned by 45 degrees is the cross.
    UiBuilder::CreatePicture(UiBuilder::RectOf(close), "CloseIcon",
                             UiRect::At(Vec2(0.5f), Vec2(0.0f), Vec2(l.closeIconSize)), p.closeIcon,
                             SpriteShape::Plus)
        .GetTransform()
        .SetLocalEulerAngles(Vec3(0.0f, 0.0f, 45.0f));
    return button;
}

}  // namespace GAME
