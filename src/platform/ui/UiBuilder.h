#pragma once
// UiBuilder: small helpers for scene builders that write the UI in C++. Each creates one object under
// a parent rectangle (its name given), with a RectTransform placed by a UiRect, and the components of
// its kind. Generic: no game texts, colours or layouts live here.
//
// Contracts
//   - Objects are created in the engine of the parent, under it, in call order (which is drawing order
//     among siblings). The position is applied with SetAnchoredPosition, so it holds before any layout.
//   - CreateViewPanel creates its object inactive (the panel starts hidden); call ShowInstant on the
//     returned panel for one that starts on screen.
//   - CreateButton: an Image that takes touches, a Button on the same object, and a stretched Text
//     child for the label that does not take touches.

#include <optional>
#include <string>

#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Button;
class Canvas;
class Component;
class Engine;
class GameObject;
class RectTransform;
class ViewPanel;

// Where a new element goes in its parent: the fields of a RectTransform, `size` being sizeDelta.
struct UiRect {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};  // anchored position
    Vec2 size{100.0f};    // size delta (the size itself when both anchors are one point)

    // A box of fixed size whose anchor and pivot are the same point of the parent ((0.5, 1): top centre).
    static UiRect At(const Vec2& anchor, const Vec2& position, const Vec2& size);
    // Stretched over the parent, inset by the margins (left, bottom, right, top).
    static UiRect Fill(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    // Stretched between two anchors of the parent, inset like Fill.
    static UiRect Stretch(const Vec2& anchorMin, const Vec2& anchorMax, float left = 0.0f,
                          float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
};

// An authored picture that is created many times (a flying star, a coin icon): one Image of a sprite.
struct UiIconTemplate {
    SpriteShape sprite = SpriteShape::Circle;
    Color color{1.0f};
    Vec2 size{64.0f};  // reference pixels
    Color outlineColor{0.0f};
    float outlineWidth = 0.0f;
};

struct UiButtonParts {
    Button& button;
    Image& image;
    Text& label;
};

struct UiBuilder {
    // A root canvas covering the screen, scaled from the 1080 x 2340 reference.
    static Canvas& CreateCanvas(Engine& engine, std::string name, int sortingOrder,
                                float matchWidthOrHeight = 0.5f);
    // An empty rectangle (a container).
    static RectTransform& CreateRect(RectTransform& parent, std::string name, const UiRect& rect);
    // A coloured (by default rounded) panel; returns its object.
    static GameObject& CreatePanel(RectTransform& parent, std::string name, const UiRect& rect,
                                   const Color& color, SpriteShape sprite = SpriteShape::RoundedRect,
                                   float cornerRadius = 48.0f);
    static Image& CreateImage(RectTransform& parent, std::string name, const UiRect& rect, const Color& color,
                              SpriteShape sprite = SpriteShape::Rect, float cornerRadius = 0.0f);
    static Text& CreateText(RectTransform& parent, std::string name, const UiRect& rect, std::string text,
                            float fontSize, const Color& color, TextAlign alignment = TextAlign::Center,
                            FontFace face = FontFace::Title);
    // A picture that takes no touches (an icon, a badge, a decoration over a button).
    static Image& CreatePicture(RectTransform& parent, std::string name, const UiRect& rect,
                                const Color& color, SpriteShape sprite = SpriteShape::Rect,
                                float cornerRadius = 0.0f);
    // The rectangle of a UI element's object (every element the builder makes has one).
    static RectTransform& RectOf(const Component& element);
    // An instance of a template, centred on `position` of the parent; it takes no touches.
    static Image& CreateIcon(RectTransform& parent, std::string name, const UiIconTemplate& icon,
                             const Vec2& position = Vec2{0.0f});
    static UiButtonParts CreateButton(RectTransform& parent, std::string name, const UiRect& rect,
                                      const Color& color, std::string label, float fontSize,
                                      const Color& labelColor, SpriteShape sprite = SpriteShape::RoundedRect,
                                      float cornerRadius = 40.0f);
    // A view panel (CanvasGroup + ViewPanel), inactive; with a background it also gets an Image that
    // takes touches over its rectangle (without one, touches pass between its children).
    static ViewPanel& CreateViewPanel(RectTransform& parent, std::string name, const UiRect& rect,
                                      std::optional<Color> background = std::nullopt,
                                      SpriteShape sprite = SpriteShape::Rect, float cornerRadius = 0.0f);
};

}  // namespace platform
