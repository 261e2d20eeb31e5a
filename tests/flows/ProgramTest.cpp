// The pairdrop program as a player or a script runs it: sessions counted across runs on one data
// directory, bad options refused with one line, a broken save survived.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json/NlohmannJson.h"

#include "core/LocalDataJson.h"
#include "platform/services/Clock.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "scenes/Content.h"

// Runs the built binary as a child process and checks what can be seen from outside it: exit code,
// stdout, stderr and the files left behind. Tests hand an argument string to the fixture, which
// runs it through the shell and returns the captured result; many then run the program again with
// --print-save and parse the saved state as JSON. State passes between runs only through the
// test's own directory, so the order of runs within a test matters. Where a particular save is
// needed, the test writes it into the store before the program starts. The sweep that is stopped
// by a signal forks by hand instead, and builds its environment from the variable declared here.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode;
    std::string out;
    std::string err;
};

// A file that is missing or cannot be opened comes back as an empty string, with no error. A test
// that must tell a missing file from an empty one has to check for existence itself.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes that run side by side out
        // of each other's directories. Ids are reused by the system, so leftovers of an earlier
        // run under the same name are removed before the directory is made.
        dir = fs::temp_directory_path() / ("pairdrop-program-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // `binary` may be another copy of the program; `env` goes in front of the command (e.g. "env -u
    // DISPLAY").
    RunResult Pairdrop(const std::string& args, const std::string& binary = PAIRDROP_BINARY,
                       const std::string& env = "") {
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        // The string goes through the shell unquoted. This lets a test pass '' as an empty
        // argument, quote a console command, or put NAME=value assignments in front of the binary,
        // where they hold for that one command. It also means that the paths used here must
        // contain no blanks or shell characters. Both output files are truncated by each call, so
        // a result holds the output of its own run alone.
        const std::string cmd = env + " " + binary + " " + args + " >" + out.string() + " 2>" + err.string();
        const int status = std::system(cmd.c_str());
        // std::system returns a wait status, not an exit code, so it has to be unpacked: a program
        // that returned 2 is read as 2 only through WEXITSTATUS. If no shell could be started or
        // the shell itself was ended by a signal, the result is -1, which matches none of the
        // codes the tests expect.
        return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    }
    // The fixture creates dir but not the data directory inside it. Tests rely on that: if data or
    // its save.db exists after a refused command line, the program made it.
    std::string DataDir() { return "--data-dir " + (dir / "data").string(); }

    fs::path dir;
};

TEST_F(ProgramTest, TwoShortRunsLeaveASaveOfTwoSessions) {
    ASSERT_EQ(Pairdrop("--headless --frames 5 " + DataDir()).exitCode, 0);
    ASSERT_EQ(Pairdrop("--headless --frames 5 " + DataDir()).exitCode, 0);
    const RunResult print = Pairdrop("--print-save " + DataDir());
    ASSERT_EQ(print.exitCode, 0) << print.err;
    const auto save = nlohmann::json::parse(print.out);
    EXPECT_EQ(save.at("sessionsCount"), 2);
    EXPECT_EQ(save.at("dataVersion"), 1.0);
}

TEST_F(ProgramTest, BadOptionValuesGetOneLineAndExitCodeTwo) {
    // The last entry has no value of its own. With the data directory appended the command reads
    // --headless --frames --data-dir and then the path, so the word after --frames is another
    // option and must not pass for a number.
    for (const char* args : {"--frames abc", "--frames -3", "--frames 2.5", "--autoplay 0", "--platform wii",
                             "--seed x", "--no-such-option", "--frames"}) {
        const RunResult r = Pairdrop(std::string("--headless ") + args + " " + DataDir());
        EXPECT_EQ(r.exitCode, 2) << args;
        // Exactly one newline means one complete line: a message without its line end would count
        // 0, and a message followed by a usage text would count more.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << args;
        EXPECT_LT(r.err.size(), 160u) << args << ": one short line: " << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "data" / "save.db")) << "a refused command line touches no save";
}

// Faults: an empty path meant the default (a test run wrote into the player's own save), --json
// without --autoplay and --shots without a window did nothing, numbers too large for their option got a
// parser's message.
TEST_F(ProgramTest, EmptyPathsJsonWithoutAutoplayAndOutOfRangeNumbersAreRefusedInOneLine) {
    // Should a refusal fail, the default save is the test's own.
    const std::string env = "XDG_DATA_HOME=" + (dir / "xdg").string() + " ";
    const std::string data = " " + DataDir();
    // The first entry goes without the usual data directory, because the empty --data-dir is what
    // it tests. The large numbers fail at different widths: 99999999999 fits 64 bits but not 32,
    // while the twenty nines of --frames are beyond even an unsigned 64-bit integer, so the
    // conversion itself overflows.
    for (const std::string& args :
         {std::string("--data-dir ''"), "--content ''" + data, "--shots ''" + data,
          "--shots " + (dir / "shots").string() + data, "--json" + data, "--autoplay 99999999999" + data,
          "--seed 99999999999" + data, "--seed -1" + data, "--frames 99999999999999999999" + data}) {
        const RunResult r = Pairdrop("--headless --frames 1 " + args, PAIRDROP_BINARY, env);
        EXPECT_EQ(r.exitCode, 2) << args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
        EXPECT_LT(r.err.size(), 200u) << args << ": one short line: " << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "xdg")) << "no run fell back to the default save";
    EXPECT_FALSE(fs::exists(dir / "data" / "save.db")) << "a refused command line touches no save";
}

TEST_F(ProgramTest, AGarbageSaveIsSurvivedAndKept) {
    {
        // The block ends the life of the test's store before the program opens the same directory.
        // The database is a valid one here and only the value under LocalData is broken JSON,
        // unlike the damaged file in the next test.
        std::string error;
        auto store = platform::SqliteKeyValueStore::Open(dir / "data", error);
        ASSERT_TRUE(store) << error;
        store->Set("LocalData", "{\"coins\": \"lots\", garbage");
    }
    const RunResult run = Pairdrop("--headless --frames 3 " + DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("saved game not loaded"), std::string::npos) << run.err;
    const RunResult print = Pairdrop("--print-save " + DataDir());
    ASSERT_EQ(print.exitCode, 0) << print.err;
    // The count is 1 because the game went on from a new save and counted this run as its first
    // session.
    EXPECT_EQ(nlohmann::json::parse(print.out).at("sessionsCount"), 1);

    std::string error;
    auto store = platform::SqliteKeyValueStore::Open(dir / "data", error);
    ASSERT_TRUE(store) << error;
    // The broken text must still be in the store, unchanged and under some key other than
    // LocalData, which now holds the new save. Counting the matches also catches a copy made
    // twice.
    int kept = 0;
    for (const std::string& key : store->Keys())
        if (key != "LocalData" && store->Get(key) == "{\"coins\": \"lots\", garbage") ++kept;
    EXPECT_EQ(kept, 1);
}

TEST_F(ProgramTest, ADamagedSaveFileIsMovedAsideAndTheGamePlaysOnAFreshOne) {
    fs::create_directories(dir / "data");
    std::string bytes(8192, '\0');
    // Fills the file with the same scrambled bytes every time, so that the copy moved aside can be
    // compared with them later. Byte 0 is 0 and byte 1 is 2654435761 >> 11 = 1296111, cut to its
    // low eight bits, 239. An SQLite file starts with the text "SQLite format 3", so this cannot
    // be taken for a database.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 11);
    { std::ofstream(dir / "data" / "save.db", std::ios::binary) << bytes; }
    const RunResult run = Pairdrop("--headless --frames 3 " + DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("moved to"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        if (entry.path().filename().string().rfind("save.db.damaged.", 0) == 0) {
            ++aside;
            // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, so that a mismatch does not
            // print two blocks of 8192 raw bytes into the test log.
            EXPECT_TRUE(ReadFile(entry.path()) == bytes) << "kept as it was";
        }
    EXPECT_EQ(aside, 1);
    const RunResult print = Pairdrop("--print-save " + DataDir());
    ASSERT_EQ(print.exitCode, 0) << print.err;
    EXPECT_EQ(nlohmann::json::parse(print.out).at("sessionsCount"), 1);
}

TEST_F(ProgramTest, ASaveThatCannotBeWrittenIsToldAndTheProgramExitsFour) {
    // These assignments precede the command, so they reach this run and not the one after it. The
    // dynamic linker loads the LD_PRELOAD library ahead of the others; AddressSanitizer objects
    // when its runtime does not come first, and verify_asan_link_order=0 turns that check off so
    // that a sanitized build still starts.
    const std::string full = std::string("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 LD_PRELOAD=") +
                             PAIRDROP_SLOWIO + " PAIRDROP_SLOW_IO_US=0 PAIRDROP_IO_FULL_WAL=1 ";
    const RunResult run = Pairdrop("--headless --frames 3 " + DataDir(), PAIRDROP_BINARY, full);
    EXPECT_EQ(run.exitCode, 4) << run.err;
    EXPECT_NE(run.err.find("progress could not be saved"), std::string::npos) << run.err;
    // Runs on the same data directory without the preloaded library, which shows that the failed
    // write left a directory the program can still open and save to.
    const RunResult again = Pairdrop("--headless --frames 3 " + DataDir());
    EXPECT_EQ(again.exitCode, 0) << "with room on the disk again the save goes through: " << again.err;
}

TEST_F(ProgramTest, TheBotPlaysTheTutorialThenLevelsAndTheSaveCountsItsWins) {
    const RunResult run = Pairdrop("--headless --autoplay 3 --json --seed 4 " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    const auto& levels = report.at("levels");
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].at("level"), 1);
    EXPECT_EQ(levels[0].at("tutorial"), true);
    EXPECT_EQ(levels[1].at("tutorial"), false);
    for (const auto& l : levels) {
        EXPECT_TRUE(l.at("result") == "won" || l.at("result") == "failed");
        EXPECT_GT(l.at("seconds").get<double>(), 0.0);
        EXPECT_GE(l.at("matches").get<int>(), 0);
        EXPECT_GE(l.at("kicks").get<int>(), 0);
    }
    const int won = report.at("summary").at("won");
    // Every level played ends as won or failed, so the two add up to the three that --autoplay
    // asked for. The data directory was empty before the run, which is why the saved count of
    // completed levels can be compared with won directly.
    EXPECT_EQ(won + report.at("summary").at("failed").get<int>(), 3);
    EXPECT_GE(report.at("summary").at("livesLeft").get<int>(), 0);
    const RunResult print = Pairdrop("--print-save " + DataDir());
    ASSERT_EQ(print.exitCode, 0) << print.err;
    EXPECT_EQ(nlohmann::json::parse(print.out).at("completeLevelsCount"), won);

    // The same seed from the same save plays the same game.
    fs::remove_all(dir / "data");
    // The data directory is removed first because the save feeds the run: with it in place the bot
    // would go on from the later level. The whole of stdout is compared, so anything that differs
    // between two equal runs, such as wall-clock time, must stay out of the report.
    const RunResult again = Pairdrop("--headless --autoplay 3 --json --seed 4 " + DataDir());
    EXPECT_EQ(again.out, run.out);
}

// --jobs: one run per seed, each in its own data directory, played as that seed alone would play it.
TEST_F(ProgramTest, JobsPlayOneRunPerSeedAsItWouldAloneAndAddThemUp) {
    const RunResult sweep = Pairdrop("--headless --autoplay 2 --jobs 3 --json --seed 4 " + DataDir());
    ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
    const auto report = nlohmann::json::parse(sweep.out);
    const auto& runs = report.at("runs");
    ASSERT_EQ(runs.size(), 3u);
    int won = 0, failed = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Seeds count up from the one given: --seed 4 with --jobs 3 plays 4, 5 and 6, reported in
        // that order, with data in seed-4, seed-5 and seed-6 below the given directory.
        const int seed = 4 + static_cast<int>(i);
        const fs::path data = dir / "data" / ("seed-" + std::to_string(seed));
        EXPECT_EQ(runs[i].at("seed"), seed);
        EXPECT_EQ(runs[i].at("exitCode"), 0);
        EXPECT_EQ(runs[i].at("dataDir"), data.string());
        EXPECT_TRUE(fs::exists(data / "save.db")) << data;
        EXPECT_EQ(runs[i].at("levels").size(), 2u);
        won += runs[i].at("summary").at("won").get<int>();
        failed += runs[i].at("summary").at("failed").get<int>();
    }
    const auto& summary = report.at("summary");
    EXPECT_EQ(summary.at("runs"), 3);
    EXPECT_EQ(summary.at("won"), won);
    EXPECT_EQ(summary.at("failed"), failed);

    // Seed 5 is the second run of the sweep, so this is compared with runs[1]. It gets a directory
    // of its own to start without a save, as the sweep's run did. Only levels and summary are
    // compared, since a sweep's entry also carries seed, exit code and data directory.
    const RunResult alone =
        Pairdrop("--headless --autoplay 2 --json --seed 5 --data-dir " + (dir / "alone").string());
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    const auto aloneReport = nlohmann::json::parse(alone.out);
    EXPECT_EQ(runs[1].at("levels"), aloneReport.at("levels"));
    EXPECT_EQ(runs[1].at("summary"), aloneReport.at("summary"));
}

// Without --data-dir the runs play in temporary directories, gone afterwards; the report is text, each
// run's as the run alone prints it.
TEST_F(ProgramTest, JobsWithoutADataDirectoryLeaveNothingBehindAndReportInText) {
    // TMPDIR must name a directory that exists, and its being empty at the end is the check
    // itself. The fixture's own output files lie one level higher, so they do not disturb it.
    fs::create_directories(dir / "tmp");
    const std::string env = "TMPDIR=" + (dir / "tmp").string() + " XDG_DATA_HOME=" + (dir / "xdg").string();
    const RunResult sweep = Pairdrop("--headless --autoplay 1 --jobs 2", PAIRDROP_BINARY, env);
    ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
    // With no --seed the sweep starts at 1, so its second run is the one that a single run with
    // --seed 2 must match, text for text, right after the heading.
    const RunResult alone = Pairdrop("--headless --autoplay 1 --seed 2 " + DataDir());
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_NE(sweep.out.find("seed 1:\n"), std::string::npos) << sweep.out;
    EXPECT_NE(sweep.out.find("seed 2:\n" + alone.out), std::string::npos) << sweep.out << alone.out;
    EXPECT_NE(sweep.out.find("\n2 runs (seeds 1 to 2): won "), std::string::npos) << sweep.out;
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    EXPECT_FALSE(fs::exists(dir / "xdg")) << "no run fell back to the default save";
}

// Ctrl+C (or a kill) during a sweep ends its runs and removes its temporary directories; the exit code
// says which signal stopped it.
TEST_F(ProgramTest, AStoppedSweepEndsItsRunsAndLeavesNothingBehind) {
    const fs::path tmp = dir / "tmp";
    fs::create_directories(tmp);
    const std::string tmpEnv = "TMPDIR=" + tmp.string();
    const std::string xdgEnv = "XDG_DATA_HOME=" + (dir / "xdg").string();
    std::vector<char*> env;
    // An inherited TMPDIR is left out because a lookup commonly returns the first match, which
    // would hide the value added below. The vector holds bare pointers, so tmpEnv and xdgEnv must
    // live until execve, and the list must end in a null pointer.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
    env.push_back(const_cast<char*>(tmpEnv.c_str()));
    env.push_back(const_cast<char*>(xdgEnv.c_str()));
    env.push_back(nullptr);
    const std::string err = (dir / "stderr.txt").string();
    // The fixture's helper cannot be used here: std::system blocks until the command is over and
    // gives no process id to send a signal to.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child is a copy of the test process. It must leave through execve or _exit; returning
    // would let it carry on with the test and run TearDown, which deletes the directory the parent
    // is still using.
    if (pid == 0) {
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) ::dup2(fd, STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, STDOUT_FILENO);
        char* argv[] = {const_cast<char*>(PAIRDROP_BINARY),
                        const_cast<char*>("--headless"),
                        const_cast<char*>("--autoplay"),
                        const_cast<char*>("200"),
                        const_cast<char*>("--jobs"),
                        const_cast<char*>("2"),
                        nullptr};
        ::execve(PAIRDROP_BINARY, argv, env.data());
        ::_exit(127);
    }
    // Once both runs have their data directories, they are playing.
    const auto runsStarted = [&] {
        std::error_code ec;
        // With the error code passed in, a directory that cannot be read gives an empty loop
        // instead of an exception, and the poll simply tries again. Without --seed the two jobs
        // play seeds 1 and 2, so seed-2 is the directory of the last one.
        for (const auto& entry : fs::directory_iterator(tmp, ec))
            if (entry.path().filename().string().rfind("pairdrop-jobs-data", 0) == 0)
                return fs::exists(entry.path() / "seed-2", ec);
        return false;
    };
    // Polls every 50 ms, at most 600 times, so a slow machine gets about 30 seconds. The condition
    // is asserted afterwards, since the loop also ends when the time is used up.
    for (int i = 0; i < 600 && !runsStarted(); ++i) ::usleep(50 * 1000);
    ASSERT_TRUE(runsStarted()) << ReadFile(err);
    ::usleep(300 * 1000);
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The program has to catch the signal and exit by itself, or it could not clean up. The code
    // then follows the shell's convention: SIGINT is 2, so 130 is expected.
    ASSERT_TRUE(WIFEXITED(status)) << "it ended its runs and exited, not died by the signal";
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    EXPECT_NE(ReadFile(err).find("stopped by signal"), std::string::npos) << ReadFile(err);
    EXPECT_TRUE(fs::is_empty(tmp)) << "the temporary directories are gone";
    EXPECT_FALSE(fs::exists(dir / "xdg")) << "no run fell back to the default save";
}

TEST_F(ProgramTest, BadJobsAreRefusedInOneLine) {
    const std::string data = " " + DataDir();
    // Covers counts out of range or not a number, then combinations that do not go with --jobs. In
    // the seed case, 4294967295 is the largest unsigned 32-bit number, so the second run would
    // need seed 4294967296, which no longer fits.
    const std::vector<std::string> refused = {"--headless --autoplay 2 --jobs 0",
                                              "--headless --autoplay 2 --jobs 65",
                                              "--headless --autoplay 2 --jobs two",
                                              "--headless --jobs 2",
                                              "--autoplay 2 --jobs 2",  // a window
                                              "--headless --autoplay 2 --jobs 2 --seed 4294967295",
                                              "--headless --autoplay 2 --jobs 2 --print-save",
                                              "--headless --autoplay 2 --jobs 2 --report " + dir.string()};
    for (const std::string& args : refused) {
        const RunResult r = Pairdrop(args + data);
        EXPECT_EQ(r.exitCode, 2) << args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
        EXPECT_NE(r.err.find("--jobs"), std::string::npos) << args << ": names the option: " << r.err;
        EXPECT_TRUE(r.out.empty()) << args;
    }
    // Stricter than the checks on save.db above: not even the data directory may have been
    // created.
    EXPECT_FALSE(fs::exists(dir / "data")) << "a refused command line touches no save";
}

TEST_F(ProgramTest, PrintSaveWithoutASaveSaysSo) {
    const RunResult r = Pairdrop("--print-save " + DataDir());
    // Code 1 and not 2: the command line was valid, there was just nothing to print.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no saved game"), std::string::npos);
}

TEST_F(ProgramTest, TheBotOpensAFullChestInTheLobbyBeforePlayingAndTheSaveKeepsTheSurplus) {
    GAME::Content content;
    std::string error;
    ASSERT_TRUE(GAME::LoadContent(GAME::DefaultContentDirectory(), content, error)) << error;
    // The chest's size is read from the content rather than written here, so the test holds when
    // the chest is retuned. The save below puts the progress 2 over it, enough for one opening
    // with 2 left.
    int levelsMax = 0;
    for (const auto& c : content.chests.chestSettingsList)
        if (c.chest == GAME::EnumChest::Levels) levelsMax = c.maxProgress;
    {
        GAME::LocalData saved;
        saved.dataVersion = content.dev.dataVersion;
        saved.sessionsCount = 1;
        saved.completeLevelsCount = 1;
        saved.lives.livesCount = content.lives.maxLives;
        saved.chests = {GAME::ChestLocalData(GAME::EnumChest::Levels)};
        saved.chests[0].progress = levelsMax + 2;
        auto store = platform::SqliteKeyValueStore::Open(dir / "data", error);
        ASSERT_TRUE(store) << error;
        store->Set("LocalData", GAME::SerializeLocalData(saved));
    }
    const RunResult run = Pairdrop("--headless --autoplay 1 --json --seed 4 " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = nlohmann::json::parse(run.out).at("summary");
    EXPECT_EQ(summary.at("chestsOpened"), 1);
    const RunResult print = Pairdrop("--print-save " + DataDir());
    ASSERT_EQ(print.exitCode, 0) << print.err;
    const auto save = nlohmann::json::parse(print.out);
    EXPECT_EQ(summary.at("lives"), save.at("lives").at("livesCount"));
    // Starts at -1, which the expected sum can never be, so a save without an entry for this chest
    // fails. If the level is won the sum is 2 + 1 = 3, if it is lost 2.
    int progress = -1;
    for (const auto& c : save.at("chests"))
        if (c.at("chest") == static_cast<int>(GAME::EnumChest::Levels)) progress = c.at("progress");
    // One chest's worth taken, the surplus kept; each level won afterwards adds its player level.
    EXPECT_EQ(progress, 2 + summary.at("won").get<int>());
}

}  // namespace

namespace {

TEST_F(ProgramTest, ConsoleCommandsRunOnceTheGameHasStartedEachReplyOnItsLine) {
    const RunResult r = Pairdrop("--headless --frames 5 " + DataDir() +
                                 " --console coins --console \"no such\" --console coins");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    std::string first, second, third, more;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    EXPECT_EQ(first, "50 coins were added!");
    // The shell passes "no such" as a single argument, and the reply names only its first word, so
    // the program splits the command at the blank. The unknown command must not keep the third one
    // from running.
    EXPECT_EQ(second.rfind("Unknown command 'no'", 0), 0u) << second;
    EXPECT_NE(second.find("coins"), std::string::npos) << "the reply lists the commands: " << second;
    EXPECT_EQ(third, "50 coins were added!");
    // A fourth line must not exist: on a run without --json, stdout holds the replies and nothing
    // else.
    EXPECT_FALSE(std::getline(lines, more)) << more;
    const RunResult print = Pairdrop("--print-save " + DataDir());
    ASSERT_EQ(print.exitCode, 0) << print.err;
    // A first start: the starting balance, then the two commands (after it, not overwritten by it).
    const auto save = nlohmann::json::parse(print.out);
    const auto settings =
        nlohmann::json::parse(ReadFile(GAME::DefaultContentDirectory() / "settings" / "CoinsSettings.json"));
    // Two commands at 50 coins each make the 100. The starting balance is read from the settings
    // file, so a change there does not break the test.
    EXPECT_EQ(save.at("coins").get<int>(), settings.at("coinsAtStart").get<int>() + 100);
}

TEST_F(ProgramTest, WithJsonStdoutHoldsOnlyTheReportAndConsoleRepliesGoToStderr) {
    const RunResult r =
        Pairdrop("--headless --autoplay 1 --json --seed 4 " + DataDir() + " --console coins --console help");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The whole of stdout, as a pipe into a JSON reader sees it: one object and nothing around it.
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    // Exceptions are switched off in the parse call, so bad input gives a discarded value and the
    // message can show stdout. The parser also rejects text after the object, so a stray console
    // reply on either side fails here.
    ASSERT_FALSE(report.is_discarded()) << "stdout is not one JSON document: " << r.out;
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report.at("levels").size(), 1u);
    EXPECT_NE(r.err.find("50 coins were added!\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("coins were added"), std::string::npos);
}

}  // namespace

namespace {

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ProgramTest, ABrokenUiLayoutStopsStartUpWithOneLineBeforeAnyWindowAndLeavesTheSave) {
    ASSERT_EQ(Pairdrop("--headless --frames 5 " + DataDir()).exitCode, 0);
    const fs::path save = dir / "data" / "save.db";
    const std::string before = Bytes(save);
    // Needed because a missing file also reads as an empty string; without this check, two missing
    // saves would compare as equal and untouched.
    ASSERT_FALSE(before.empty());
    const fs::path content = dir / "content";
    fs::copy(GAME::DefaultContentDirectory(), content, fs::copy_options::recursive);
    {
        // Works on the copied content. The file is read and parsed in full before the next
        // statement opens it for writing and truncates it, and the temporary stream closes at the
        // end of its statement, so the text is on file before the program runs.
        auto layout = nlohmann::json::parse(ReadFile(content / "ui" / "Layout.json"));
        layout.at("lobby").erase("playBtnSize");
        std::ofstream(content / "ui" / "Layout.json") << layout.dump(2);
    }
    // Without a display a window that opened would end in exit code 3: 1 shows that none was tried.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";
    const struct {
        std::string args;
        std::string env;
    } runs[] = {{"--headless --frames 30", ""},
                {"--headless --autoplay 2 --json", ""},
                {"--headless", ""},
                {"--frames 30", noDisplay},
                {"--autoplay 2 --shots " + (dir / "shots").string(), noDisplay}};
    for (const auto& run : runs) {
        const RunResult r =
            Pairdrop(run.args + " --content " + content.string() + " " + DataDir(), PAIRDROP_BINARY, run.env);
        EXPECT_EQ(r.exitCode, 1) << run.args << ": " << r.err;
        EXPECT_EQ(r.err, "pairdrop: content/ui/Layout.json: lobby.playBtnSize: missing\n") << run.args;
        EXPECT_TRUE(r.out.empty()) << run.args << ": " << r.out;
        EXPECT_EQ(Bytes(save), before) << run.args << ": the save is untouched";
    }
    EXPECT_FALSE(fs::exists(dir / "shots" / "lobby.png"));
}

TEST_F(ProgramTest, ACopiedProgramReadsTheContentBesideItOrTheOneGiven) {
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    std::error_code ec;
    // A hard link gives the program a path in a directory of its own, where a symbolic link could
    // be resolved back to the build directory. Links do not work across file systems; the error
    // code takes that failure without an exception, and a real copy is made instead.
    fs::create_hard_link(PAIRDROP_BINARY, bin / "pairdrop", ec);  // a copy without the bytes, when it can
    if (ec) fs::copy_file(PAIRDROP_BINARY, bin / "pairdrop");
    const std::string copy = (bin / "pairdrop").string();

    const RunResult alone = Pairdrop("--headless --frames 3 " + DataDir(), copy);
    EXPECT_EQ(alone.exitCode, 1) << alone.err;
    EXPECT_EQ(
        alone.err.rfind(
            "pairdrop: content/settings/DevSettings.json: cannot open " + (bin / "content").string(), 0),
        0u)
        << alone.err;
    EXPECT_EQ(std::count(alone.err.begin(), alone.err.end(), '\n'), 1) << alone.err;

    const RunResult given = Pairdrop(
        "--headless --frames 3 --content " + GAME::DefaultContentDirectory().string() + " " + DataDir(),
        copy);
    EXPECT_EQ(given.exitCode, 0) << given.err;

    fs::copy(GAME::DefaultContentDirectory(), bin / "content", fs::copy_options::recursive);
    const RunResult beside = Pairdrop("--headless --frames 3 " + DataDir(), copy);
    EXPECT_EQ(beside.exitCode, 0) << beside.err;
    const RunResult print = Pairdrop("--print-save " + DataDir(), copy);
    ASSERT_EQ(print.exitCode, 0) << print.err;
    // The first run stopped before it had a game to count, so the two sessions are the one with
    // --content and the one with the content beside the program. Printing the save adds none.
    EXPECT_EQ(nlohmann::json::parse(print.out).at("sessionsCount"), 2);
}

TEST_F(ProgramTest, OutOfLivesWithNoVideoAndNoCoinsTheBotStopsWithItsReportAndOneLine) {
    GAME::Content content;
    std::string error;
    ASSERT_TRUE(GAME::LoadContent(GAME::DefaultContentDirectory(), content, error)) << error;
    {
        GAME::LocalData saved;
        saved.dataVersion = content.dev.dataVersion;
        saved.sessionsCount = 2;
        saved.completeLevelsCount = 3;
        saved.lives.livesCount = 0;
        saved.lives.lastUseTicks = platform::SystemClock().NowTicks();  // no life is due for a long while
        // One coin less than a refill costs, the highest balance that still cannot buy one. With
        // no lives and no video either, the bot has no way left to start a level.
        saved.coins = content.lives.livesCost - 1;
        auto store = platform::SqliteKeyValueStore::Open(dir / "data", error);
        ASSERT_TRUE(store) << error;
        store->Set("LocalData", GAME::SerializeLocalData(saved));
    }
    // An ad network that fills nothing: no video ever comes.
    const fs::path noFill = dir / "content";
    fs::copy(GAME::DefaultContentDirectory(), noFill, fs::copy_options::recursive);
    nlohmann::json ads = nlohmann::json::parse(ReadFile(noFill / "settings" / "AdsSettings.json"));
    ads["simulatedFillRate"] = 0.0;
    std::ofstream(noFill / "settings" / "AdsSettings.json") << ads.dump(2);
    const RunResult run =
        Pairdrop("--headless --autoplay 3 --json --seed 4 --content " + noFill.string() + " " + DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    const auto& summary = report.at("summary");
    EXPECT_EQ(summary.at("stopped"), "out of lives");
    EXPECT_TRUE(report.at("levels").empty());
    // Zeros here show that the bot stopped at once: it neither tried a video nor bought an offer.
    // Running out of lives is an ordinary end, so the exit code is 0 and the report is still
    // complete JSON with an empty list of levels.
    for (const char* key : {"adsWatched", "adsFailed", "offersBought", "pauses", "levelsFailed"})
        EXPECT_EQ(summary.at(key), 0) << key;
    EXPECT_NE(run.err.find("pairdrop: out of lives\n"), std::string::npos) << run.err;
}

}  // namespace
