#pragma once
// LabelText: writes a formatted text into a label's string without a temporary. The views redraw
// their labels often (the timer and the multiplier every frame); once the string has held a text of
// that length nothing is allocated. A text is cut at kMaxLabelText characters, far beyond any label's.

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace GAME {

inline constexpr std::size_t kMaxLabelText = 64;

template <class... A>
void AssignFormatted(std::string& text, fmt::format_string<A...> format, A&&... args) {
    char buffer[kMaxLabelText];
    const auto written = fmt::format_to_n(buffer, sizeof buffer, format, std::forward<A>(args)...);
    text.assign(buffer, std::min(written.size, sizeof buffer));
}

inline void AssignAmount(std::string& text, int amount) {
    AssignFormatted(text, "{}", amount);
}

}  // namespace GAME
