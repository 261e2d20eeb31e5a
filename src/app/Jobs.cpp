/*
 * Starts one child process of this same program for each seed, then collects their reports one
 * after another in seed order. Run carries a child's state: Start fills in its pid, Wait its exit
 * code, and the files it names hold what the child printed. PlayJobs must wait for a child before
 * reading those files, and for every started child before removing the directories. The signal
 * handler shares one flag, g_stopSignal, with Wait and PlayJobs; once set, it turns the collecting
 * loop into a shutdown.
 */
#include "app/Jobs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "app/Bot.h"
#include "platform/json/NlohmannJson.h"

extern char** environ;

namespace GAME {

namespace {

namespace fs = std::filesystem;

// The defaults describe a run that never started: pid -1 tells PlayJobs there is nothing to wait
// for, and exit code 1 makes it count as failed.
struct Run {
    uint32_t seed = 0;
    fs::path dataDir;
    fs::path out, err;  // what the run printed
    pid_t pid = -1;
    int exitCode = 1;
    std::string problem;  // why there is no report, "" when there is one
};

// Set by Ctrl+C (or a kill) while the runs play: the sweep ends its runs and removes its temporary
// directories instead of dying with them left behind.
volatile std::sig_atomic_t g_stopSignal = 0;
void OnStopSignal(int signal) {
    g_stopSignal = signal;
}

// Installs OnStopSignal for the sweep's lifetime, without SA_RESTART so a wait returns at once.
class StopSignals {
public:
    // Clears a stop left from an earlier sweep in this process, then keeps each signal's previous
    // action in _old, at the same index as in kSignals, for the destructor to put back.
    StopSignals() {
        g_stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &_old[i]);
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &_old[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction _old[std::size(kSignals)]{};
};

// Gives an empty string when the file cannot be opened; in PlayJobs that fails to parse as JSON
// and ends as "no report".
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh, empty directory under the system's temporary one.
bool MakeTemporaryDirectory(const char* stem, fs::path& made, std::string& error) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        error = "no temporary directory: " + ec.message();
        return false;
    }
    std::string pattern = (base / (std::string(stem) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary directory in " + base.string() + ": " + std::strerror(errno);
        return false;
    }
    made = pattern;
    return true;
}

// The command line of one run: the sweep's own options, with the run's seed and data directory, and
// its report always as JSON (read back here).
std::vector<std::string> RunArguments(const Options& opt, const fs::path& program, const Run& run) {
    std::vector<std::string> args = {program.string(),
                                     "--headless",
                                     "--autoplay",
                                     std::to_string(*opt.autoplay),
                                     "--json",
                                     "--seed",
                                     std::to_string(run.seed),
                                     "--data-dir",
                                     run.dataDir.string(),
                                     "--platform",
                                     opt.platform};
    if (!opt.contentDir.empty()) args.insert(args.end(), {"--content", opt.contentDir});
    if (opt.frames) args.insert(args.end(), {"--frames", std::to_string(*opt.frames)});
    for (const std::string& command : opt.console) args.insert(args.end(), {"--console", command});
    if (opt.verbose) args.emplace_back("--verbose");
    return args;
}

bool Start(const Options& opt, const fs::path& program, Run& run, std::string& error) {
    const std::vector<std::string> args = RunArguments(opt, program, run);
    // The pointers lead into the strings of args, which must stay unchanged and alive until
    // posix_spawn returns; the list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Output goes to files, not pipes: the parent reads only after a run has ended, and a child
    // writing much would block on a full pipe until then.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const int failed = posix_spawn(&run.pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns the error number itself instead of setting errno. The pid is unspecified
    // after a failure, so it goes back to -1 to keep PlayJobs from waiting on it.
    if (failed != 0) {
        error = fmt::format("cannot start the run of seed {}: {}", run.seed, std::strerror(failed));
        run.pid = -1;
        return false;
    }
    return true;
}

// Blocks until the run has ended and turns its status into exitCode and problem. Needs a pid from
// a successful Start. Once the stop flag is seen the run gets a single SIGTERM, and the wait goes
// on until it has really exited.
void Wait(Run& run) {
    int status = 0;
    bool ended = false;
    // Only a run not yet waited for is signalled: its pid is still its own.
    const auto endIfStopped = [&] {
        if (g_stopSignal && !ended) {
            ::kill(run.pid, SIGTERM);
            ended = true;
        }
    };
    endIfStopped();  // a stop that came while an earlier run was waited for
    while (::waitpid(run.pid, &status, 0) < 0 && errno == EINTR) endIfStopped();
    // WEXITSTATUS has meaning only after a normal exit. A run ended by a signal has no exit code,
    // so it gets 1 and a problem text, e.g. "ended by signal 9".
    if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    } else {
        run.exitCode = 1;
        run.problem =
            WIFSIGNALED(status) ? fmt::format("ended by signal {}", WTERMSIG(status)) : "ended abnormally";
    }
}

// The run's stderr, each line led by its seed.
void PassOnErrors(const Run& run) {
    std::istringstream lines(ReadAll(run.err));
    for (std::string line; std::getline(lines, line);)
        std::cerr << "[seed " << run.seed << "] " << line << "\n";
}

// The counters of the runs' summaries that add up across runs.
constexpr const char* kSummed[] = {"won",          "failed",       "hintsUsed",       "starsEarned",
                                   "chestsOpened", "rateAnswers",  "settingsChanges", "adsWatched",
                                   "adsFailed",    "offersBought", "pauses",          "levelsFailed"};

}  // namespace

// Needs jobs and autoplay to hold values. Returns 1 when the set-up fails before any run starts,
// 128 plus the signal number after a stop, else the combined exit code. The report goes to out,
// messages to stderr.
int PlayJobs(const Options& opt, std::ostream& out) {
    const int jobs = *opt.jobs;
    const uint32_t firstSeed = opt.seed.value_or(1u);
    std::string error;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::cerr << "pairdrop: cannot find this program to start the runs: " << ec.message() << "\n";
        return 1;
    }
    fs::path outputs, temporaryData;
    if (!MakeTemporaryDirectory("pairdrop-jobs", outputs, error)) {
        std::cerr << "pairdrop: " << error << "\n";
        return 1;
    }
    const bool keepData = !opt.dataDir.empty();
    if (!keepData && !MakeTemporaryDirectory("pairdrop-jobs-data", temporaryData, error)) {
        std::cerr << "pairdrop: " << error << "\n";
        fs::remove_all(outputs, ec);
        return 1;
    }
    const fs::path dataRoot = keepData ? fs::path(opt.dataDir) : temporaryData;

    const StopSignals stopSignals;
    std::vector<Run> runs(static_cast<std::size_t>(jobs));
    int result = 0;
    for (int i = 0; i < jobs; ++i) {
        Run& run = runs[static_cast<std::size_t>(i)];
        // Seeds go up without a gap: first seed 5 with 3 jobs gives 5, 6 and 7. As they differ, so
        // do the directory and file names built from them.
        run.seed = firstSeed + static_cast<uint32_t>(i);
        run.dataDir = dataRoot / fmt::format("seed-{}", run.seed);
        run.out = outputs / fmt::format("{}.out", run.seed);
        run.err = outputs / fmt::format("{}.err", run.seed);
        // A directory that already exists is no error, so a kept data directory can serve a
        // further sweep. A failure here stops only this run; its problem text takes the place of
        // its report.
        fs::create_directories(run.dataDir, ec);
        if (ec) {
            run.problem = "cannot make its data directory " + run.dataDir.string() + ": " + ec.message();
        } else if (!Start(opt, program, run, error)) {
            run.problem = error;
        }
    }

    nlohmann::ordered_json reports = nlohmann::ordered_json::array();
    nlohmann::ordered_json summary = {{"runs", jobs}, {"firstSeed", firstSeed}};
    for (const char* key : kSummed) summary[key] = 0;
    nlohmann::ordered_json stopped = nlohmann::ordered_json::object();
    std::string text;
    // Waiting in seed order keeps the order of the report fixed, whichever run ends first.
    for (Run& run : runs) {
        if (run.pid > 0) Wait(run);
        // After a stop the loop still goes on to the remaining runs, so Wait ends and reaps each
        // one; only the reports are dropped.
        if (g_stopSignal) continue;
        PassOnErrors(run);
        // With exceptions turned off, bad or empty text gives a discarded value, which the
        // is_object test turns down.
        nlohmann::ordered_json report = nlohmann::ordered_json::parse(ReadAll(run.out), nullptr, false);
        // A run with a problem has no report even if it printed a full one, e.g. when a signal
        // ended it after the printing.
        const bool hasReport = run.problem.empty() && report.is_object() && report.contains("levels") &&
                               report.contains("summary") && report.at("summary").is_object();
        if (!hasReport && run.problem.empty()) run.problem = "no report";
        // A run without a report counts as at least 1 even if it exited with 0. Exit codes 0 and 3
        // with reports and 0 without one give max(0, 3, 1) = 3.
        result = std::max(result, hasReport ? run.exitCode : std::max(run.exitCode, 1));

        nlohmann::ordered_json entry = {{"seed", run.seed}};
        if (keepData) entry["dataDir"] = run.dataDir.string();
        entry["exitCode"] = run.exitCode;
        text += fmt::format("seed {}{}:\n", run.seed, keepData ? " (" + run.dataDir.string() + ")" : "");
        if (!hasReport) {
            entry["error"] = run.problem;
            text += "  " + run.problem + "\n";
            stopped[std::to_string(run.seed)] = run.problem;
            reports.push_back(entry);
            continue;
        }
        const auto& s = report.at("summary");
        for (const char* key : kSummed)
            if (s.contains(key) && s.at(key).is_number_integer())
                summary[key] = summary[key].get<int64_t>() + s.at(key).get<int64_t>();
        // A run can have a report and still have stopped early; its own reason is filed under its
        // seed, beside the runs that gave no report.
        if (s.contains("stopped")) stopped[std::to_string(run.seed)] = s.at("stopped");
        text += TextReportOf(report);
        entry["levels"] = report.at("levels");
        entry["summary"] = s;
        reports.push_back(entry);
    }
    summary["stopped"] = stopped;
    if (const int signal = g_stopSignal) {
        // Every run has been ended and waited for: nothing writes into the directories any more.
        fs::remove_all(outputs, ec);
        if (!keepData) fs::remove_all(temporaryData, ec);
        std::cerr << "pairdrop: stopped by signal " << signal << ": the runs were ended\n";
        // The shell's convention for an end by signal: SIGINT, number 2, gives 130.
        return 128 + signal;
    }

    if (opt.json) {
        out << nlohmann::ordered_json{{"runs", reports}, {"summary", summary}}.dump() << "\n";
    } else {
        const auto n = [&summary](const char* key) { return summary.at(key).get<int64_t>(); };
        text += fmt::format("{} runs (seeds {} to {}): won {}, failed {}, hints used {}, stars earned {}",
                            jobs, firstSeed, firstSeed + static_cast<uint32_t>(jobs - 1), n("won"),
                            n("failed"), n("hintsUsed"), n("starsEarned"));
        text += fmt::format(", videos watched {} (failed {}), bought {}, levels failed {}", n("adsWatched"),
                            n("adsFailed"), n("offersBought"), n("levelsFailed"));
        if (!stopped.empty()) text += fmt::format(", stopped early {}", stopped.size());
        out << text << "\n";
    }
    out << std::flush;
    fs::remove_all(outputs, ec);
    if (!keepData) fs::remove_all(temporaryData, ec);
    return result;
}

}  // namespace GAME
