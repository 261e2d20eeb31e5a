#pragma once
// AmountText: writes a whole number into a label's string without a temporary (the counters redraw
// often; once the string has held a text of that length nothing is allocated).

#include <string>

#include <fmt/format.h>

namespace GAME {

inline void AssignAmount(std::string& text, int amount) {
    char buffer[16];
    const auto r = fmt::format_to_n(buffer, sizeof buffer, "{}", amount);
    text.assign(buffer, r.size < sizeof buffer ? r.size : sizeof buffer);
}

}  // namespace GAME
