/*
 * Reads report lines one by one, adds each to the row of its level and prints the rows as a
 * fixed-width table. Apply judges a line and updates the rows; the level of the latest start is
 * carried between lines, so their order matters for videos. The totals are built while the rows
 * are printed.
 */
#include "analytics/BalancingReport.h"

#include <algorithm>
#include <map>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace GAME {

namespace {

struct LevelRow {
    int starts = 0, wins = 0, fails = 0, exits = 0, hints = 0, videos = 0;
    std::vector<int64_t> seconds;
};

// Accepts JSON integers only: 12 passes, while 12.0 and "12" are refused and make the line count
// as skipped.
bool IntParam(const nlohmann::json& params, const char* key, int64_t& out) {
    if (!params.contains(key) || !params[key].is_number_integer()) return false;
    out = params[key].get<int64_t>();
    return true;
}

bool StringParam(const nlohmann::json& params, const char* key, std::string& out) {
    if (!params.contains(key) || !params[key].is_string()) return false;
    out = params[key].get<std::string>();
    return true;
}

// Takes a copy, so sorting leaves the row's order alone. For 10, 20, 30 it gives 20; for 10, 15 it
// averages the middle two and gives 12.5.
std::string Median(std::vector<int64_t> v) {
    if (v.empty()) return "-";
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    if (n % 2 == 1) return std::to_string(v[n / 2]);
    return fmt::format("{:g}", (static_cast<double>(v[n / 2 - 1]) + static_cast<double>(v[n / 2])) / 2.0);
}

// Applies one report; false when the line is not a well-formed one.
bool Apply(const nlohmann::json& line, std::map<int64_t, LevelRow>& rows, int64_t& currentLevel) {
    if (!line.is_object() || !line.contains("event") || !line["event"].is_string()) return false;
    const std::string event = line["event"].get<std::string>();
    static const nlohmann::json kNoParams = nlohmann::json::object();
    const nlohmann::json& params = line.contains("params") ? line["params"] : kNoParams;
    if (!params.is_object()) return false;
    int64_t level = 0;
    if (event == "start_level") {
        if (!IntParam(params, "level_id", level)) return false;
        ++rows[level].starts;
        currentLevel = level;
    } else if (event == "finish_level") {
        std::string result;
        int64_t seconds = 0;
        if (!IntParam(params, "level_id", level) || !StringParam(params, "result", result) ||
            !IntParam(params, "time", seconds))
            return false;
        LevelRow& row = rows[level];
        if (result == "win")
            ++row.wins;
        else if (result == "failed")
            ++row.fails;
        else if (result == "exit")
            ++row.exits;
        else
            return false;
        // Reached only for a known result, so an unknown one adds no time to the median.
        row.seconds.push_back(seconds);
    } else if (event == "hint_use") {
        if (!IntParam(params, "level_id", level)) return false;
        ++rows[level].hints;
    } else if (event == "video_ads_watch") {
        std::string result;
        if (!StringParam(params, "result", result)) return false;
        // Level 0 means no start has been read yet; such a video is still a valid report but goes
        // to no row. A finish does not reset the level, so a video after it counts for the level
        // last started.
        if ((result == "watched" || result == "clicked") && currentLevel > 0) ++rows[currentLevel].videos;
    }
    return true;  // other reports (first_start, show_menu, ...) have no column
}

}  // namespace

BalancingReport MakeBalancingReport(std::istream& in) {
    BalancingReport out;
    std::map<int64_t, LevelRow> rows;
    int64_t currentLevel = 0;
    std::string text;
    while (std::getline(in, text)) {
        // Blank lines count neither as reports nor as skipped.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions turned off, broken JSON comes back as a discarded value, and reading
        // goes on with the next line.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_discarded() && Apply(line, rows, currentLevel))
            ++out.reports;
        else
            ++out.skipped;
    }
    // The widths here must match those of the heading below, or the columns drift apart.
    const auto rowText = [](const std::string& name, const LevelRow& r, const std::string& median) {
        return fmt::format("{:>5} {:>7} {:>5} {:>6} {:>6} {:>9} {:>6} {:>7}\n", name, r.starts, r.wins,
                           r.fails, r.exits, median, r.hints, r.videos);
    };
    out.table = fmt::format("{:>5} {:>7} {:>5} {:>6} {:>6} {:>9} {:>6} {:>7}\n", "level", "starts", "wins",
                            "fails", "exits", "median s", "hints", "videos");
    LevelRow total;
    for (const auto& [level, row] : rows) {
        out.table += rowText(std::to_string(level), row, Median(row.seconds));
        total.starts += row.starts;
        total.wins += row.wins;
        total.fails += row.fails;
        total.exits += row.exits;
        total.hints += row.hints;
        total.videos += row.videos;
        // The times are pooled so that the last row shows the median of all attempts, not of the
        // level medians: 10, 20, 30 on one level and 100 on another give 25, not 60.
        total.seconds.insert(total.seconds.end(), row.seconds.begin(), row.seconds.end());
    }
    out.table += rowText("all", total, Median(total.seconds));
    return out;
}

}  // namespace GAME
