#pragma once
// BalancingReport: the table a designer tunes levels by, read from the primary client's reports
// (analytics/primary.jsonl of a data directory). One row per level id, in level order:
//
//   level  starts  wins  fails  exits  median s  hints  videos
//
// starts: "start_level"; wins / fails / exits: "finish_level" by result; median s: the median "time" of
// the level's finished attempts ("-" when none; the mean of the middle two for an even count); hints:
// "hint_use"; videos: "video_ads_watch" with result "watched" or "clicked", counted for the level
// whose attempt was running (the report itself names no level). A last row sums the counts.
//
// A line that is not a report (broken JSON, a missing or mistyped field) is skipped and counted in
// `skipped`; nothing else is lost.

#include <istream>
#include <string>

namespace GAME {

struct BalancingReport {
    std::string table;
    int reports = 0;  // lines read as reports
    int skipped = 0;  // lines that were not
};

BalancingReport MakeBalancingReport(std::istream& primaryJsonLines);

}  // namespace GAME
