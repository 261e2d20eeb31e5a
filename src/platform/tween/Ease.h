#pragma once
// Ease: the named easing functions of the tween engine, and their names in content files.
//
// Contracts
//   - ApplyEase(e, t) maps normalised time to progress; t is clamped to 0..1 and every ease returns
//     exactly 0 at t = 0 and exactly 1 at t = 1, so tweens end on their exact end values.
//     Back and Elastic overshoot in between (values below 0 or above 1).
//   - kDefaultEase (OutQuad) is what a tween uses when no ease or curve is set: tweens ease out,
//     nothing snaps.
//   - Names are the enumerator names ("OutQuad"); parsing ignores letter case.

#include <string_view>

namespace platform {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::OutBounce) + 1;

float ApplyEase(Ease ease, float t);                  // progress at normalised time t
std::string_view EaseName(Ease ease);                 // "OutQuad"
bool TryParseEase(std::string_view name, Ease& out);  // false (out untouched) for an unknown name

}  // namespace platform
