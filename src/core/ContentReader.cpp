/*
 * Reads a content file whole, then parses that text as JSON, so a file that cannot be opened is
 * reported before any parsing; the duration check works apart from both, on values already read.
 */
#include "core/ContentReader.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/json/Json.h"

namespace GAME {

bool ReadContentText(const std::filesystem::path& file, const std::string& where, std::string& text,
                     std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = where + ": cannot open " + file.string();
        return false;
    }
    // An empty file sets only this stream's fail bit, so it still returns true with empty text.
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool ReadContentJson(const std::filesystem::path& file, const std::string& where, nlohmann::json& out,
                     std::string& error) {
    std::string text;
    if (!ReadContentText(file, where, text, error)) return false;
    std::string parseError;
    if (!platform::ParseJson(text, out, parseError)) {
        error = where + ": not valid JSON: " + parseError;
        return false;
    }
    return true;
}

bool CheckDurations(const std::string& file, std::span<const std::pair<const char*, float>> durations,
                    std::string& error) {
    // Written as a negated >= so that NaN fails too, which value < 0 would let through; 0 passes.
    for (const auto& [name, value] : durations)
        if (!(value >= 0.0f))
            return ContentFail(
                error, fmt::format("{}: {}: a duration cannot be negative (got {})", file, name, value));
    return true;
}

}  // namespace GAME
