#pragma once
// Image and Text: the drawable UI elements (drawn by the renderer; headless they keep their state).
// Both have a public `color` (alpha fades) so tweens can fade them; Image has `fillAmount`.
//
// Contracts
//   - A Graphic needs a RectTransform: Awake adds one if its object has none.
//   - EffectiveAlpha = color.a * the alpha of every enabled CanvasGroup on its object and above.
//     A graphic of colour alpha 0 still takes touches (an invisible hit area); a CanvasGroup at
//     alpha 0 stops them (see UiInput).
//   - Rich text: `<size=N>`..`</size>`, N in reference pixels (like fontSize), "N%" of the size
//     around it, "+N"/"-N" relative to it; tags nest. Anything else, a malformed tag included, is
//     text as it stands. An unmatched `</size>` is dropped.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {

class RectTransform;

// Procedural sprites: every picture of the game is drawn from these, no image files.
// New shapes go at the end: content and saved layouts may hold the numbers.
enum class SpriteShape {
    Rect,
    RoundedRect,
    Circle,
    Ring,
    Heart,
    Coin,
    Star,
    Clock,
    Hand,
    Lock,
    Plus,
    Pointer,
    Chest,
    Bolt,
    Bulb,         // a light bulb (hints)
    ChestOpen,    // a chest with its lid up
    Video,        // a screen with a play sign (rewarded videos)
    Pause,        // two upright bars
    Gear,         // a toothed wheel with a hole (settings)
    Bag,          // a shopping bag with its handle (shop)
    Trophy,       // a cup with handles on a stem and a base (leaderboard)
    HeartBroken,  // a heart split by a crack (a life lost)
    Glow,         // a soft round light with rays, fading to nothing at its edge
};
// Content names of the sprites ("Star"); false (out untouched) for a name that is none.
bool ParseEnum(std::string_view name, SpriteShape& out);
std::string_view SpriteName(SpriteShape shape);
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Graphic : public Component {
public:
    Color color{1.0f};
    bool raycastTarget = true;  // takes touches (and hides them from what lies behind)
    // Alpha after every CanvasGroup above it.
    float EffectiveAlpha() const;

    void Awake() override;
    // The element's rectangle (added in Awake if missing; null only before Awake on a bare object).
    RectTransform* GetRect() const;

private:
    mutable RectTransform* _rect = nullptr;  // components are never removed, so the cache stays valid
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

// A stretch of text drawn at one size; `text` points into the Text's string.
struct TextRun {
    std::string_view text;
    float size = 0.0f;
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;  // may hold <size=N>..</size>
    float fontSize = 48.0f;
    TextAlign alignment = TextAlign::Center;
    FontFace face = FontFace::Title;
    bool wrap = false;
    Color outlineColor{0.0f};   // alpha 0: no outline
    float outlineWidth = 0.0f;  // reference pixels round every glyph
    // The text without rich-text tags, as a reader sees it.
    std::string PlainText() const;
    // The text split at its size tags (empty runs left out). out is cleared, its capacity kept; the
    // views stay valid until `text` changes.
    void GetRuns(std::vector<TextRun>& out) const;
    static void ParseRuns(std::string_view rich, float baseSize, std::vector<TextRun>& out);
};

}  // namespace platform
