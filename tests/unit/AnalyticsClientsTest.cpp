// Our local analytics clients and the balancing table: the JSON lines and their types, a file that
// cannot be written, the secondary check answered from another thread, the attribution key kept out
// of the log, and the table built from reports with a broken line among them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/BalancingReport.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"

namespace {

using platform::AnalyticsParameters;

// Owns a fresh directory for one test and deletes it with everything in it when the scope ends.
// Each test declares it before its client, so the client, destroyed in reverse order, is gone
// before its folder is.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // mkdtemp writes the generated name over the six X characters in place, so this must be a
        // writable array and not a pointer to a literal.
        char name[] = "/tmp/pairdrop-analytics-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Parses the file line by line into ordered_json, which keeps keys in the order of the text; plain
// json would sort them and hide a wrong order. A line that is not valid JSON throws and so fails
// the test, while a file that cannot be opened gives an empty list.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

// Collects the messages sent to the log, whatever their level. The sink holds this object's
// address, so the object must stay where it is while installed; the destructor removes the sink
// before the list goes away.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        platform::Log::SetSink([this](platform::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogCapture() { platform::Log::ResetSink(); }
};

TEST(AnalyticsClients, ThePrimaryFileHoldsOneObjectPerReportWithParametersInOrderAndTheirTypes) {
    TempDir dir;
    // The "analytics" folder does not exist yet, so the client has to create it.
    const auto file = dir.path / "analytics" / "primary.jsonl";
    {
        platform::JsonLinesPrimaryClient client(file);
        client.Report("first_start");
        // The C++ type written here decides the name expected under "types" below. The time of
        // 5,000,000,000 is above the int32 maximum of 2,147,483,647, so any narrowing on the way
        // would change it.
        client.Report("finish_level", {{"level_id", int32_t{5}},
                                       {"result", std::string("win")},
                                       {"time", int64_t{5'000'000'000}},
                                       {"items_count", int32_t{12}},
                                       {"skipped", true}});
    }
    // The file is read only after the inner block has destroyed the client.
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "first_start");
    EXPECT_TRUE(lines[0]["params"].empty());
    const auto& p = lines[1]["params"];
    std::vector<std::string> keys;
    // The expected order is not alphabetical: sorted keys would put items_count first.
    for (auto it = p.begin(); it != p.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"level_id", "result", "time", "items_count", "skipped"}));
    EXPECT_EQ(p["time"].get<int64_t>(), 5'000'000'000) << "64-bit values stay exact";
    // Comparing two ordered_json objects also compares the order of their keys, so the types must
    // follow the order of the parameters.
    EXPECT_EQ(
        lines[1]["types"],
        nlohmann::ordered_json::parse(
            R"({"level_id":"int32","result":"string","time":"int64","items_count":"int32","skipped":"bool"})"));
}

TEST(AnalyticsClients, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    TempDir dir;
    // The temporary stream closes at the end of the statement and leaves a plain file. No path
    // below a plain file can be created, whatever rights the test runs with.
    std::ofstream(dir.path / "blocker") << "a file where the folder should be";
    // Installed before the client is built, so a message from its constructor would count too.
    LogCapture log;
    platform::JsonLinesPrimaryClient client(dir.path / "blocker" / "primary.jsonl");
    client.Report("show_menu");
    client.Report("show_menu");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot write"), std::string::npos) << log.lines[0];
}

TEST(AnalyticsClients, TheSecondaryCheckAnswersFromAnotherThread) {
    TempDir dir;
    // A default id stands for no thread, so the first check below would pass even if the callback
    // never ran. The answer starts as UnavailableOther so that the second check catches that case.
    std::thread::id answeredOn;
    platform::DependencyStatus answer = platform::DependencyStatus::UnavailableOther;
    {
        platform::JsonLinesSecondaryClient client(dir.path / "secondary.jsonl");
        // The callback writes the outer locals by reference and without a lock. They therefore
        // live outside the block and are read only after the destructor has waited.
        client.CheckDependencies([&](platform::DependencyStatus s) {
            answeredOn = std::this_thread::get_id();
            answer = s;
        });
    }  // the destructor waits for the check
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(answer, platform::DependencyStatus::Available);
}

TEST(AnalyticsClients, TheAttributionAndSocialClientsLogOneLineAndNeverTheKey) {
    LogCapture log;
    // Their line is developer detail (a debug line): an ordinary start stays quiet.
    const platform::LogLevel before = platform::Log::MinLevel();
    // The minimum level is shared by the whole process, so the old value is put back at the end
    // for the tests that follow.
    platform::Log::SetMinLevel(platform::LogLevel::Debug);
    platform::LocalAttributionClient attribution;
    attribution.SetDevKey("s3cret-key");
    attribution.Init("s3cret-key", "AnalyticsClients");
    platform::LocalSocialClient social;
    bool called = false;
    social.Init([&](bool, bool) { called = true; }, [&](bool) { called = true; });
    // The one line is counted over both clients together.
    ASSERT_EQ(log.lines.size(), 1u);
    // Searching for the start of the key also catches a line that prints it shortened.
    EXPECT_EQ(log.lines[0].find("s3cret"), std::string::npos) << log.lines[0];
    EXPECT_FALSE(called) << "a local client shows no screens of its own";
    platform::Log::SetMinLevel(before);
}

TEST(BalancingReport, RowsPerLevelWithMediansHintsAndVideosOfTheRunningLevelAndBrokenLinesSkipped) {
    // The input is made by AnalyticsJsonLine and not typed by hand, so a change of the line format
    // reaches this test as well.
    auto line = [](const std::string& event, const AnalyticsParameters& p) {
        return platform::AnalyticsJsonLine(event, p) + "\n";
    };
    auto finish = [&](int level, const char* result, int64_t seconds) {
        return line("finish_level", {{"level_id", int32_t{level}},
                                     {"result", std::string(result)},
                                     {"time", seconds},
                                     {"items_count", int32_t{8}}});
    };
    auto start = [&](int level) {
        return line("start_level", {{"level_id", int32_t{level}}, {"items_count", int32_t{8}}});
    };
    // The order of the lines matters: a video report names no level, so it counts for the level
    // started last, here level 2.
    std::stringstream in;
    in << line("first_start", {}) << start(2) << finish(2, "failed", 30) << start(2)
       << line("video_ads_watch", {{"ad_type", std::string("Rewarded")},
                                   {"placement", std::string("Time")},
                                   {"result", std::string("watched")},
                                   {"connection", true}})
       << line("video_ads_watch", {{"ad_type", std::string("Rewarded")},
                                   {"placement", std::string("Time")},
                                   {"result", std::string("canceled")},
                                   {"connection", true}})
       << line("hint_use", {{"level_id", int32_t{2}}}) << finish(2, "win", 41) << start(3)
       << finish(3, "exit", 7) << "{not json\n"
       << line("finish_level", {{"level_id", int32_t{3}}}) << "\n";
    const GAME::BalancingReport r = GAME::MakeBalancingReport(in);
    EXPECT_EQ(r.skipped, 2) << "broken JSON and a finish without result or time";
    // Ten good lines up to the exit of level 3, including first_start, which adds to no row. The
    // empty last line is counted neither as a report nor as skipped.
    EXPECT_EQ(r.reports, 10);
    std::istringstream table(r.table);
    std::vector<std::string> rows;
    for (std::string row; std::getline(table, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 4u) << r.table;
    EXPECT_EQ(rows[0], "level  starts  wins  fails  exits  median s  hints  videos");
    // The median of 30 and 41 is (30 + 41) / 2 = 35.5. Of the two videos only the watched one
    // counts.
    EXPECT_EQ(rows[1], "    2       2     1      1      0      35.5      1       1");
    EXPECT_EQ(rows[2], "    3       1     0      0      1         7      0       0");
    // The median is taken over all finishes, 7, 30 and 41, which gives 30; a median of the row
    // medians 35.5 and 7 would give 21.25.
    EXPECT_EQ(rows[3], "  all       3     1      1      1        30      1       1");
}

}  // namespace
