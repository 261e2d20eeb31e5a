/*
 * Describes the command line to CLI11, parses it into an Options and turns a bad one into a single
 * line on stderr. Each option is bound to a field of opt, which CLI11 fills during app.parse; the
 * validators see the text before it is converted and return an empty string to accept it or a
 * message to refuse it. The needs and excludes rules refer to options by pointer, so an option
 * must be added before another can name it.
 */
#include "app/Options.h"

#include <climits>
#include <cstdint>
#include <iostream>

#include "app/Jobs.h"

// At -O2 GCC reports a null dereference inside CLI11's inlined string code (a false alarm in a header we
// do not own); silenced for the library's lines only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop

namespace GAME {

namespace {

// A whole number from `min` to `max`, with a message a person reads at a glance; a number too large
// for its option gets the same message as any other bad value.
CLI::Validator WholeNumber(long long min, long long max, const std::string& what) {
    return CLI::Validator(
        [min, max, what](std::string& value) -> std::string {
            std::size_t used = 0;
            long long n = 0;
            try {
                n = std::stoll(value, &used);
            } catch (...) {
                used = 0;
            }
            // stoll stops at the first character it cannot use, so used tells whether the whole
            // text was a number: "12x" gives 2 of 3 and is refused. An empty value has size 0,
            // equal to the used of 0 set after the exception, hence the separate test for 0.
            if (used == 0 || used != value.size() || n < min || n > max)
                return "expected " + what + " (a whole number from " + std::to_string(min) + " to " +
                       std::to_string(max) + "), got '" + value + "'";
            return "";
        },
        "N");
}

// An empty path would quietly mean the default (a test run wrote into the player's own save).
CLI::Validator NonEmptyPath(const std::string& what) {
    return CLI::Validator(
        [what](std::string& value) -> std::string {
            return value.empty() ? "expected " + what + ", got ''" : "";
        },
        "DIR");
}

}  // namespace

// Accepts two groups of digits around one 'x', each number from 64 to 16384. w and h are already
// written when the range test fails, so they count only when this returns true.
bool ParseWindowSize(const std::string& value, int& w, int& h) {
    const size_t x = value.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= value.size()) return false;
    // A second 'x' fails here, since only the first one found is let through as a non-digit.
    for (size_t i = 0; i < value.size(); ++i)
        if (i != x && (value[i] < '0' || value[i] > '9')) return false;
    // At most five digits a side, so stoi below cannot overflow. "540x1170" has x = 3 and 8 - 3 -
    // 1 = 4 digits after it.
    if (x > 5 || value.size() - x - 1 > 5) return false;
    w = std::stoi(value.substr(0, x));
    h = std::stoi(value.substr(x + 1));
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// Returns nothing when the program should go on with opt, else the exit code to leave with; opt
// may be partly filled in that case.
std::optional<int> ParseOptions(int argc, char** argv, Options& opt) {
    CLI::App app{"Pairdrop: drag matching items into the hole and clear the box before time runs out."};
    CLI::Option* headless = app.add_flag("--headless", opt.headless, "Run without a window");
    app.add_option("--frames", opt.frames, "Quit after N frames (the quit saves the game)")
        ->check(WholeNumber(0, INT64_MAX, "a number of frames"));
    app.add_option("--data-dir", opt.dataDir,
                   "Where the save (save.db) lives [default: $XDG_DATA_HOME/pairdrop]")
        ->check(NonEmptyPath("a directory for the save"));
    app.add_option("--seed", opt.seed, "Seed of the shared random generator, for repeatable runs")
        ->check(WholeNumber(0, UINT32_MAX, "a seed"));
    app.add_option("--platform", opt.platform, "Platform to behave as")
        ->check(CLI::IsMember({"editor", "android", "ios", "other"}));
    CLI::Option* printSave =
        app.add_flag("--print-save", opt.printSave, "Print the stored saved game as JSON and exit");
    app.add_option("--content", opt.contentDir, "Content directory [default: content/ next to the program]")
        ->check(NonEmptyPath("a content directory"));
    CLI::Option* autoplay =
        app.add_option("--autoplay", opt.autoplay, "Let the bot play N levels from where the save stands")
            ->check(WholeNumber(1, INT_MAX, "a number of levels"));
    app.add_flag(
           "--json", opt.json,
           "With --autoplay: print the report as one JSON object (alone on stdout; --console replies go to "
           "stderr)")
        ->needs(autoplay);
    app.add_option("--window", opt.window, "Window size in pixels, WxH [default: 9:19.5 fitting the monitor]")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                int w = 0, h = 0;
                return ParseWindowSize(value, w, h)
                           ? ""
                           : "expected WxH (e.g. 540x1170, sides 64..16384), got '" + value + "'";
            },
            "WxH"));
    // Each --console takes exactly one value and repeated uses add up in order; without
    // expected(1) a list option would also swallow the words after it.
    app.add_option(
           "--console", opt.console,
           "Run a developer console command once the game has started, printing its reply (repeatable; "
           "\"help\" lists them)")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    CLI::Option* shots =
        app.add_option("--shots", opt.shotsDir,
                       "Write screenshots of the named moments (lobby.png, ...) into DIR")
            ->check(NonEmptyPath("a directory for the screenshots"))
            ->excludes(headless);  // pictures are drawn in the window: headless there would be none
    app.add_flag(
           "--gallery", opt.gallery,
           "With --shots: write contact sheets of every item (items-<pose>-<page>.png) instead, then quit")
        ->needs(shots)
        ->excludes(autoplay);
    CLI::Option* report =
        app.add_option(
               "--report", opt.reportDir,
               "Print the balancing table (per level: starts, wins, fails, exits, median seconds, hints, "
               "videos) from the analytics reports of data directory DIR and exit")
            ->check(NonEmptyPath("a data directory to report on"));
    app.add_flag(
        "--fast-shots", opt.fastShots,
        "With --autoplay and --shots: draw only the frames that are written (quick under software GL)");
    app.add_flag("--verbose", opt.verbose,
                 "Also log debug lines: each sound and track played, each haptic pulse");
    app.add_flag("--timings", opt.timings,
                 "Print the milliseconds and resident memory of each start-up phase, up to the first drawn "
                 "frame, on stderr");
    // The need for --headless also shuts out --shots and, through it, --gallery.
    app.add_option("--jobs", opt.jobs,
                   "With --autoplay and --headless: play J runs at once, one process each, seeds S to S+J-1 "
                   "(S: --seed, default 1), each in its own data directory (seed-S, ... under --data-dir, "
                   "else temporary), and print the combined report")
        ->check(WholeNumber(1, kMaxJobs, "a number of runs"))
        ->needs(autoplay)
        ->needs(headless)
        ->excludes(printSave)
        ->excludes(report);
    try {
        app.parse(argc, argv);
        // Keeps the last seed, S + J - 1, from wrapping past 32 bits. The limit is found by
        // subtraction because the sum itself could wrap: 4 jobs allow S up to 4294967292. The
        // default seed 1 cannot reach the limit with at most kMaxJobs runs, so only a given seed
        // is tested.
        if (opt.jobs && opt.seed && *opt.seed > UINT32_MAX - static_cast<uint32_t>(*opt.jobs - 1))
            throw CLI::ValidationError("--seed", "with --jobs " + std::to_string(*opt.jobs) +
                                                     " the runs' seeds would pass " +
                                                     std::to_string(UINT32_MAX));
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it has to be caught first; exit prints the help
        // and returns 0.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Newlines in the message become spaces, so the error stays on one line of stderr.
        std::string what = e.what();
        for (char& c : what)
            if (c == '\n') c = ' ';
        std::cerr << "pairdrop: " << what << " (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace GAME
