/*
 * Builds UI elements from code: a child object goes under the parent's Transform, gets a
 * RectTransform filled from a UiRect, then its drawing and input components. The UiRect factories
 * turn a fixed box or margins into anchors, pivot, position and size delta. Richer helpers rest on
 * simpler ones: icons are pictures, pictures are images, and a button is an image with a text
 * child. The returned references let the caller adjust an element further.
 */
#include "platform/ui/UiBuilder.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ViewPanel.h"

namespace platform {

// With anchor and pivot at the same point, the position is the gap between matching points: anchor
// (0.5, 1) and position (0, -20) put the box's top edge 20 units below the parent's top.
UiRect UiRect::At(const Vec2& anchor, const Vec2& position, const Vec2& size) {
    UiRect r;
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.position = position;
    r.size = size;
    return r;
}

UiRect UiRect::Fill(float left, float bottom, float right, float top) {
    return Stretch(Vec2(0.0f), Vec2(1.0f), left, bottom, right, top);
}

UiRect UiRect::Stretch(const Vec2& anchorMin, const Vec2& anchorMax, float left, float bottom, float right,
                       float top) {
    UiRect r;
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = Vec2(0.5f);
    // The margins shrink the anchored span, and half their difference shifts the centre. In a
    // parent 1000 wide with full anchors, left 100 and right 50 give size delta -150 (width 850)
    // and position 25, so the element runs from 100 to 950.
    r.size = Vec2(-(left + right), -(bottom + top));
    r.position = Vec2((left - right) * 0.5f, (bottom - top) * 0.5f);
    return r;
}

namespace {

RectTransform& Place(GameObject& o, const UiRect& rect) {
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rect.anchorMin;
    rt.anchorMax = rect.anchorMax;
    rt.pivot = rect.pivot;
    rt.sizeDelta = rect.size;
    // Set last: the position is measured from a reference point that depends on the anchors and
    // pivot, so those must hold their final values before the Transform is moved.
    rt.SetAnchoredPosition(rect.position);
    return rt;
}

// The new object has no RectTransform yet; each caller runs Place on it before adding components
// that draw.
GameObject& CreateChild(RectTransform& parent, std::string name) {
    return parent.GetObject().GetEngine().CreateObject(std::move(name), &parent.GetTransform());
}

}  // namespace

Canvas& UiBuilder::CreateCanvas(Engine& engine, std::string name, int sortingOrder,
                                float matchWidthOrHeight) {
    GameObject& o = engine.CreateObject(std::move(name));
    RectTransform& rt = o.AddComponent<RectTransform>();
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.matchWidthOrHeight = matchWidthOrHeight;
    rt.Layout();  // in place at once, so children placed next see the screen
    return canvas;
}

RectTransform& UiBuilder::CreateRect(RectTransform& parent, std::string name, const UiRect& rect) {
    return Place(CreateChild(parent, std::move(name)), rect);
}

GameObject& UiBuilder::CreatePanel(RectTransform& parent, std::string name, const UiRect& rect,
                                   const Color& color, SpriteShape sprite, float cornerRadius) {
    return CreateImage(parent, std::move(name), rect, color, sprite, cornerRadius).GetObject();
}

Image& UiBuilder::CreateImage(RectTransform& parent, std::string name, const UiRect& rect, const Color& color,
                              SpriteShape sprite, float cornerRadius) {
    GameObject& o = CreateChild(parent, std::move(name));
    Place(o, rect);
    Image& image = o.AddComponent<Image>();
    image.color = color;
    image.sprite = sprite;
    image.cornerRadius = cornerRadius;
    return image;
}

Image& UiBuilder::CreatePicture(RectTransform& parent, std::string name, const UiRect& rect,
                                const Color& color, SpriteShape sprite, float cornerRadius) {
    Image& image = CreateImage(parent, std::move(name), rect, color, sprite, cornerRadius);
    // The hit test skips this graphic, so a press on it reaches whatever touch-taking element is
    // drawn below.
    image.raycastTarget = false;
    return image;
}

// The element's object must have a RectTransform, because the lookup result is dereferenced
// without a check.
RectTransform& UiBuilder::RectOf(const Component& element) {
    return *element.GetObject().GetComponent<RectTransform>();
}

Image& UiBuilder::CreateIcon(RectTransform& parent, std::string name, const UiIconTemplate& icon,
                             const Vec2& position) {
    // Anchor and pivot are both the parent's centre, so position (0, 0) centres the icon whatever
    // its size.
    Image& image = CreatePicture(parent, std::move(name), UiRect::At(Vec2{0.5f}, position, icon.size),
                                 icon.color, icon.sprite);
    image.outlineColor = icon.outlineColor;
    image.outlineWidth = icon.outlineWidth;
    return image;
}

Text& UiBuilder::CreateText(RectTransform& parent, std::string name, const UiRect& rect, std::string text,
                            float fontSize, const Color& color, TextAlign alignment, FontFace face) {
    GameObject& o = CreateChild(parent, std::move(name));
    Place(o, rect);
    Text& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    t.face = face;
    return t;
}

UiButtonParts UiBuilder::CreateButton(RectTransform& parent, std::string name, const UiRect& rect,
                                      const Color& color, std::string label, float fontSize,
                                      const Color& labelColor, SpriteShape sprite, float cornerRadius) {
    // The name is copied here, not moved, because the label's name is built from it below: "Play"
    // also yields "PlayLabel".
    Image& image = CreateImage(parent, name, rect, color, sprite, cornerRadius);
    Button& button = image.GetObject().AddComponent<Button>();
    RectTransform& rt = *image.GetObject().GetComponent<RectTransform>();
    Text& text =
        CreateText(rt, std::move(name) + "Label", UiRect::Fill(), std::move(label), fontSize, labelColor);
    text.raycastTarget = false;
    return UiButtonParts{button, image, text};
}

ViewPanel& UiBuilder::CreateViewPanel(RectTransform& parent, std::string name, const UiRect& rect,
                                      std::optional<Color> background, SpriteShape sprite,
                                      float cornerRadius) {
    GameObject& o = CreateChild(parent, std::move(name));
    o.SetActive(false);  // before any component: the panel starts hidden, and nothing comes alive yet
    Place(o, rect);
    // Added up front so that ViewPanel::Group() finds this group instead of adding one on first
    // use.
    CanvasGroup& group = o.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    if (background) {
        Image& image = o.AddComponent<Image>();
        image.color = *background;
        image.sprite = sprite;
        image.cornerRadius = cornerRadius;
    }
    // A new ViewPanel counts as not shown, which agrees with the inactive object and zero alpha,
    // so the first Show plays the whole opening animation.
    return o.AddComponent<ViewPanel>();
}

}  // namespace platform
