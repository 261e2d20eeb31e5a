#pragma once
// std::to_chars / std::from_chars for float and double. The web toolchain's libc++ has only the
// integer ones; there fmt writes the shortest text that reads back (as to_chars does) and strtod reads
// it (the game never changes the C locale). Leading spaces and a '+' are refused, as from_chars
// refuses them.

#include <charconv>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__
template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n')
        return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - text.c_str()), std::errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {first + (end - text.c_str()), std::errc{}};
}

template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    const auto written = fmt::format_to_n(first, static_cast<size_t>(last - first), "{}", value);
    if (written.size > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    return {written.out, std::errc{}};
}
#else
template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}

template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    return std::to_chars(first, last, value);
}
#endif

}  // namespace platform
