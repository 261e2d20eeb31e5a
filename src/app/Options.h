#pragma once
// Options: the program's command line, read and checked in one place.
//
// Contracts
//   - ParseOptions fills `options` and returns nothing when the program is to run; otherwise the exit
//     code to end with at once: 0 after --help, 2 after a bad option or value (one line on stderr
//     naming it, "(see --help)" at its end). Refused too: an empty --data-dir, --content or --shots,
//     --json without --autoplay, --jobs without --autoplay or --headless (a sweep opens no windows) or
//     with --print-save, --report, or a --seed whose runs would pass the last seed, and numbers outside
//     their option's range.
//   - A --window value that passed is a valid "WxH" (ParseWindowSize reads it).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace GAME {

struct Options {
    bool headless = false;
    std::optional<int64_t> frames;
    std::string dataDir;
    std::optional<uint32_t> seed;
    std::string platform = "other";
    bool printSave = false;
    std::string contentDir;
    std::optional<int> autoplay;
    bool json = false;
    std::string window;                // WxH, empty: fit the monitor
    std::string shotsDir;              // where --shots writes the named screenshots
    std::vector<std::string> console;  // developer console commands run once the game has started
    bool fastShots = false;            // with --autoplay: draw only the frames the shots are taken from
    bool gallery = false;              // with --shots: write the item contact sheets instead, then quit
    std::string reportDir;             // print the balancing table of this data directory's reports and exit
    bool verbose = false;              // debug lines in the log (each sound, each haptic pulse)
    bool timings = false;              // print each start-up phase's milliseconds on stderr
    std::optional<int> jobs;           // with --autoplay: this many runs side by side (app/Jobs.h), whose
                                       // command lines pass on the options above that a headless run reads
};

std::optional<int> ParseOptions(int argc, char** argv, Options& options);

// "WxH" with both sides whole numbers from 64 to 16384.
bool ParseWindowSize(const std::string& value, int& w, int& h);

}  // namespace GAME
