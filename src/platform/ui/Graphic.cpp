/*
 * Gives graphics their rectangle and effective alpha, maps sprite shapes to content names and
 * back, and splits rich text into sized runs. ParseRuns does the text work in one pass with a
 * small stack of sizes, asking ParseSize whether each tag is valid; GetRuns and PlainText are both
 * built on it, so they agree on what counts as a tag. Runs are views into the source string and
 * own nothing.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Climbs the ancestors on each call; the draw-order walk already delivers the group part as
// UiVisit::groupAlpha.
float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::GroupAlpha(GetTransform());
}

void Graphic::Awake() {
    if (!GetRect()) _rect = &GetObject().AddComponent<RectTransform>();
}

// Only a found rectangle is cached. A null result is looked up again next time, so asking before
// Awake does no harm.
RectTransform* Graphic::GetRect() const {
    if (!_rect) _rect = GetObject().GetComponent<RectTransform>();
    return _rect;
}

namespace {
// Indexed by the enum's value, so the order must match SpriteShape exactly and a new shape needs
// its name added here at the same position.
constexpr std::string_view kSpriteNames[] = {
    "Rect",  "RoundedRect", "Circle", "Ring",    "Heart",  "Coin",        "Star", "Clock",
    "Hand",  "Lock",        "Plus",   "Pointer", "Chest",  "Bolt",        "Bulb", "ChestOpen",
    "Video", "Pause",       "Gear",   "Bag",     "Trophy", "HeartBroken", "Glow"};
}  // namespace

bool ParseEnum(std::string_view name, SpriteShape& out) {
    for (std::size_t i = 0; i < std::size(kSpriteNames); ++i) {
        if (kSpriteNames[i] == name) {
            out = static_cast<SpriteShape>(i);
            return true;
        }
    }
    return false;
}

std::string_view SpriteName(SpriteShape shape) {
    // A negative value becomes a huge index here, so the one bound check below covers both ends
    // and yields an empty name.
    const auto i = static_cast<std::size_t>(shape);
    return i < std::size(kSpriteNames) ? kSpriteNames[i] : std::string_view{};
}

// ------------------------------------------------------------------------------------------ rich text

namespace {

constexpr std::string_view kOpen = "<size=";
constexpr std::string_view kClose = "</size>";
constexpr int kMaxDepth = 16;

// Parses the value of a size tag: "80", "80.5", "50%", "+10", "-10". False when it is none of these.
bool ParseSize(std::string_view value, float current, float& out) {
    // Besides rejecting junk, the length cap keeps the digit loop's float arithmetic far from
    // overflow.
    if (value.empty() || value.size() > 16) return false;
    char sign = 0;
    if (value.front() == '+' || value.front() == '-') {
        sign = value.front();
        value.remove_prefix(1);
    }
    bool percent = false;
    if (!value.empty() && value.back() == '%') {
        percent = true;
        value.remove_suffix(1);
    }
    // Also catches a bare sign or a bare "%". A signed percentage such as "+50%" is refused,
    // leaving the tag as text.
    if (value.empty() || (sign && percent)) return false;
    float number = 0.0f;
    // Doubles as the "point seen" flag, so a second point is rejected. For "80.5", number reaches
    // 80, the point sets scale to 0.1, and the 5 adds 0.5.
    float scale = 0.0f;  // 0 before the decimal point
    bool digits = false;
    for (char ch : value) {
        if (ch >= '0' && ch <= '9') {
            digits = true;
            const float d = static_cast<float>(ch - '0');
            if (scale == 0.0f) {
                number = number * 10.0f + d;
            } else {
                number += d * scale;
                scale *= 0.1f;
            }
        } else if (ch == '.' && scale == 0.0f) {
            scale = 0.1f;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    if (percent)
        out = current * number / 100.0f;
    else if (sign == '+')
        out = current + number;
    else if (sign == '-')
        out = current - number;
    else
        out = number;
    // Relative sizes can go below zero: "-10" inside size 8 gives -2, stored as 0.
    out = std::max(out, 0.0f);
    return true;
}

}  // namespace

// With baseSize 40, "A<size=50%>B</size>C" yields A at 40, B at 20 and C at 40.
void Text::ParseRuns(std::string_view rich, float baseSize, std::vector<TextRun>& out) {
    out.clear();
    float stack[kMaxDepth];
    int depth = 0;     // sizes on the stack
    int overflow = 0;  // opened beyond the stack (their size is not kept, their close still matches)
    auto current = [&]() { return depth > 0 ? stack[depth - 1] : baseSize; };
    std::size_t runStart = 0;
    // Uses the size in force at the time of the call, so it has to run before a tag pushes or
    // pops.
    auto flush = [&](std::size_t end) {
        if (end > runStart) out.push_back(TextRun{rich.substr(runStart, end - runStart), current()});
    };
    std::size_t i = 0;
    while (i < rich.size()) {
        if (rich[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = rich.substr(i);
        if (rest.substr(0, kClose.size()) == kClose) {
            flush(i);
            // The innermost open tags are the ones beyond the stack, so their closes are counted
            // off first. Text inside them keeps the size of the deepest stored tag.
            if (overflow > 0)
                --overflow;
            else if (depth > 0)
                --depth;
            i += kClose.size();
            runStart = i;
            continue;
        }
        if (rest.substr(0, kOpen.size()) == kOpen) {
            const std::size_t end = rest.find('>');
            float size = 0.0f;
            if (end != std::string_view::npos &&
                ParseSize(rest.substr(kOpen.size(), end - kOpen.size()), current(), size)) {
                flush(i);
                if (depth < kMaxDepth)
                    stack[depth++] = size;
                else
                    ++overflow;
                // end counts from the '<', not from the start of rich, so it is added to i.
                i += end + 1;
                runStart = i;
                continue;
            }
        }
        // runStart stays put, so a rejected tag remains part of the surrounding run.
        ++i;  // a '<' that starts no tag of ours is text
    }
    flush(rich.size());
}

void Text::GetRuns(std::vector<TextRun>& out) const {
    ParseRuns(text, fontSize, out);
}

// The sizes are discarded; only the stripping of tags matters here.
std::string Text::PlainText() const {
    std::vector<TextRun> runs;
    ParseRuns(text, fontSize, runs);
    std::string plain;
    plain.reserve(text.size());
    for (const TextRun& r : runs) plain.append(r.text);
    return plain;
}

}  // namespace platform
