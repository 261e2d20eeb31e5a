/*
 * Computes progress from normalised time with one stateless formula per ease, and converts eases
 * to and from their names. ApplyEase settles both ends before its switch, so the formulas only
 * have to be right strictly between 0 and 1. Both name functions use an ease's integer value as
 * the index into one table.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;             // the usual overshoot of Back eases (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot when each half is squeezed in time

// Must stay in the order of the Ease enumerators: EaseName indexes by the enum value and
// TryParseEase casts the index back.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",  "InQuad",    "OutQuad", "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic", "InSine",
    "OutSine", "InOutSine", "InBack",  "OutBack",   "InOutBack", "OutElastic", "OutBounce",
};

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    // Exact endpoints whatever the formula's rounding, so end values are exact.
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            // The second half mirrors the first: t = 0.75 gives u = 0.5 and 1 - 0.125 = 0.875,
            // against 0.125 at t = 0.25.
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * 0.5f;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * u * 0.5f;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::InBack:
            // Negative until t passes kBack / (kBack + 1), about 0.63; at t = 0.5 it is about
            // -0.088.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
            }
            // Here u runs from -1 to 0; both halves give 0.5 at t = 0.5, so they join without a
            // jump.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
        }
        case Ease::OutElastic:
            // A sine of period 0.3 under a halving envelope. At t = 1 the bare formula would give
            // about 1.0005, so the exact end depends on the early return above.
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
        case Ease::OutBounce:
            return OutBounce(t);
    }
    // Reached only by a value cast from outside the enumerators, which then acts as Linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    return (i >= 0 && i < kEaseCount) ? kNames[static_cast<std::size_t>(i)] : std::string_view{};
}

bool TryParseEase(std::string_view name, Ease& out) {
    for (int i = 0; i < kEaseCount; ++i) {
        if (EqualsIgnoreCase(name, kNames[static_cast<std::size_t>(i)])) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace platform
