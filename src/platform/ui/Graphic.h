#pragma once
// Image and Text: the drawable UI elements (drawn by the renderer; headless they keep their state).
// Both have a public `color` (alpha fades) so tweens can fade them; Image has `fillAmount`.

#include <string>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {

// Procedural sprites: every picture of the game is drawn from these, no image files.
enum class SpriteShape { Rect, RoundedRect, Circle, Ring, Heart, Coin, Star, Clock, Hand, Lock, Plus, Pointer, Chest, Bolt };
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Graphic : public Component {
public:
    Color color{1.0f};
    bool raycastTarget = true;  // takes touches (and hides them from what lies behind)
    // Alpha after every CanvasGroup above it.
    float EffectiveAlpha() const;
};

class Image : public Graphic {
public:
    SpriteShape sprite = SpriteShape::Rect;
    float cornerRadius = 0.0f;  // reference pixels, RoundedRect only
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    Color outlineColor{0.0f};  // alpha 0: no outline
    float outlineWidth = 0.0f;
};

enum class TextAlign { Left, Center, Right };
enum class FontFace { Title, Body };  // Quicksand Bold / DejaVu Sans

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;  // may hold <size=N>..</size>
    float fontSize = 48.0f;
    TextAlign alignment = TextAlign::Center;
    FontFace face = FontFace::Title;
    bool wrap = false;
    // The text without rich-text tags, as a reader sees it.
    std::string PlainText() const;
};

}  // namespace platform
