// pairdrop: the game program. Picks the backend and the services from the command line, boots the
// two scenes and runs the frame loop until the game quits.
//
// Exit codes: 0 fine, 1 the game could not start (content, save store), 2 a bad command-line option,
// 3 no window could be opened (no display, no OpenGL 3.3 context): --headless runs without one,
// 4 the game ran but its last save could not be written.
// In the browser the page's query is the command line, the save lives in the browser's storage and
// the page calls the frames: main stops where the loop starts (the browser unwinds it without its
// destructors, so its objects live on), and the rest of a run (the quit, the bot's report) follows
// when the loop ends.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/BalancingReport.h"
#include "app/FrameHooks.h"
#include "app/Jobs.h"
#include "app/Options.h"
#include "app/Play.h"
#include "app/StartupCommands.h"
#include "audio/AudioContent.h"
#include "core/GameServices.h"
#include "core/SaveLoadLocalDataSystem.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/console/DevConsole.h"
#include "platform/engine/Engine.h"
#include "platform/json/NlohmannJson.h"
#include "platform/services/Analytics.h"
#include "platform/services/Clock.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/Log.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/PhaseTimer.h"
#include "platform/services/PlatformInfo.h"
#include "platform/services/Random.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"
#ifdef PAIRDROP_DESKTOP
#include "app/GameWindow.h"
#endif
#ifdef PAIRDROP_WEB
#include "app/BrowserPage.h"
#include "platform/services/BrowserServices.h"
#include "platform/store/BrowserKeyValueStore.h"
#else
#include "platform/store/SqliteKeyValueStore.h"
#endif

namespace {

int PrintSave(platform::KeyValueStore& store, const std::filesystem::path& dataDir) {
    std::optional<std::string> raw = store.Get(GAME::SaveLoadLocalDataSystem::storeKey);
    if (!raw) {
        std::cerr << "pairdrop: no saved game in " << dataDir.string() << "\n";
        return 1;
    }
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(*raw, nullptr, false);
    if (j.is_discarded()) {
        std::cerr << "pairdrop: the stored save is not valid JSON; printing it as stored\n";
        std::cout << *raw << "\n";
        return 1;
    }
    std::cout << j.dump(2) << "\n";
    return 0;
}

// The analytics reports of a data directory.
std::filesystem::path PrimaryReports(const std::filesystem::path& dataDir) {
    return dataDir / "analytics" / "primary.jsonl";
}
std::filesystem::path SecondaryReports(const std::filesystem::path& dataDir) {
    return dataDir / "analytics" / "secondary.jsonl";
}

// The start-up report of --timings: one line per phase (its time, and the resident memory at its end
// where the platform tells it) and the total since main began, with the peak so far.
void PrintTimings(const platform::PhaseTimer& timings, const char* end) {
    // MB of 1000 kB, as /usr/bin/time's kilobytes divided by 1000 and the memory benchmark count them.
    const auto mb = [](std::size_t bytes) { return static_cast<double>(bytes) / 1024.0 / 1000.0; };
    for (const platform::PhaseTimer::Phase& p : timings.Phases()) {
        if (p.residentBytes > 0)
            std::fprintf(stderr, "pairdrop: timing: %-24s %7.1f ms %7.1f MB resident\n", p.name.c_str(), p.ms,
                         mb(p.residentBytes));
        else
            std::fprintf(stderr, "pairdrop: timing: %-24s %7.1f ms\n", p.name.c_str(), p.ms);
    }
    // The kernel counts resident pages per CPU and reads its high-water mark roughly, so a phase's own
    // reading can be higher.
    std::size_t peak = platform::PeakResidentBytes();
    for (const platform::PhaseTimer::Phase& p : timings.Phases()) peak = std::max(peak, p.residentBytes);
    if (peak > 0)
        std::fprintf(stderr, "pairdrop: timing: %s %.1f ms after start, peak %.1f MB resident\n", end,
                     timings.TotalMs(), mb(peak));
    else
        std::fprintf(stderr, "pairdrop: timing: %s %.1f ms after start\n", end, timings.TotalMs());
}

int PrintReport(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = PrimaryReports(dataDir);
    std::ifstream in(file);
    if (!in) {
        std::cerr << "pairdrop: no analytics reports in " << dataDir.string() << " (" << file.string()
                  << " cannot be read)\n";
        return 1;
    }
    const GAME::BalancingReport report = GAME::MakeBalancingReport(in);
    std::cout << report.table;
    if (report.skipped > 0)
        std::cerr << "pairdrop: " << report.skipped << " line(s) of " << file.string()
                  << " are not reports and were left out\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::PhaseTimer timer;  // from here: what the program does before its first frame
    GAME::Options opt;
#ifdef PAIRDROP_WEB
    (void)argc;
    (void)argv;
    std::vector<std::string> query = GAME::BrowserPage::QueryArguments();
    std::vector<char*> queryArgv;
    for (std::string& arg : query) queryArgv.push_back(arg.data());
    if (GAME::ParseOptions(static_cast<int>(queryArgv.size()), queryArgv.data(), opt)) {
        GAME::BrowserPage::ShowError("pairdrop: the page's address asks for something the game cannot do");
        return 2;
    }
#else
    if (const std::optional<int> exitCode = GAME::ParseOptions(argc, argv, opt)) return *exitCode;
#endif

    if (opt.jobs) return GAME::PlayJobs(opt, std::cout);  // the runs are programs of their own
    if (opt.verbose) platform::Log::SetMinLevel(platform::LogLevel::Debug);
    platform::RuntimePlatform runtimePlatform{};
    platform::PlatformInfo::ParsePlatform(opt.platform, runtimePlatform);
    platform::PlatformInfo::Set(runtimePlatform);
    if (opt.seed) platform::Random::Seed(*opt.seed);

    if (!opt.reportDir.empty()) return PrintReport(opt.reportDir);

    const std::filesystem::path dataDir =
        opt.dataDir.empty() ? platform::DefaultDataDirectory() : std::filesystem::path(opt.dataDir);
    std::string error;
    std::string notice;
#ifdef PAIRDROP_WEB
    std::unique_ptr<platform::KeyValueStore> store = std::make_unique<platform::BrowserKeyValueStore>();
#else
    std::unique_ptr<platform::KeyValueStore> store =
        opt.printSave ? platform::SqliteKeyValueStore::Open(dataDir, error)  // looking changes nothing
                      : platform::SqliteKeyValueStore::OpenSettingAsideDamaged(dataDir, error, notice);
#endif
    if (!store) {
        std::cerr << "pairdrop: cannot open the save in " << dataDir.string() << ": " << error << "\n";
        return 1;
    }
    if (!notice.empty()) std::cerr << "pairdrop: " << notice << "\n";
    if (opt.printSave) return PrintSave(*store, dataDir);
    platform::PhaseTimer* timings = opt.timings ? &timer : nullptr;
    if (timings) timings->Mark("options and save store");

    GAME::Content content;
    const std::filesystem::path contentDir =
        opt.contentDir.empty() ? GAME::DefaultContentDirectory() : std::filesystem::path(opt.contentDir);
    if (!GAME::LoadContent(contentDir, content, error)) {
        std::cerr << "pairdrop: " << error << "\n";
        return 1;
    }
    if (timings) timings->Mark("content read");

    // The backend: the window (opened before the scenes are built, so that they see the real screen
    // shape) or headless.
    std::unique_ptr<platform::HeadlessBackend> headless;
    GAME::FrameHooks headlessHooks;
    platform::Backend* backend = nullptr;
    GAME::FrameHooks* hooks = &headlessHooks;
#ifdef PAIRDROP_DESKTOP
    std::unique_ptr<GAME::GameWindow> window;
    if (!opt.headless) {
        GAME::GameWindow::Options windowOptions;
        if (!opt.window.empty()) GAME::ParseWindowSize(opt.window, windowOptions.width, windowOptions.height);
        windowOptions.shotsDir = opt.shotsDir;
        windowOptions.fastShots = opt.fastShots;
        windowOptions.gallery = opt.gallery;
        window = GAME::GameWindow::Open(windowOptions, error, timings);
        if (!window) {
            std::cerr << "pairdrop: " << error << "; run with --headless to play without a window\n";
            return 3;
        }
        backend = &window->Backend();
        hooks = window.get();
    }
#elif defined(PAIRDROP_WEB)
    std::unique_ptr<GAME::BrowserPage> page = GAME::BrowserPage::Open(error);
    if (!page) {
        GAME::BrowserPage::ShowError("pairdrop: " + error);
        return 3;
    }
    backend = &page->Backend();
    hooks = page.get();
#else
    if (!opt.headless) platform::Log::Info("no window backend in this build: running headless");
#endif
    if (!backend) backend = (headless = std::make_unique<platform::HeadlessBackend>()).get();

    // Sound plays with the window; headless runs (tests, the bot on a server) play on the silent device.
    // The device outlives the engine: the audio sources give their voices back when the scenes unload.
    std::unique_ptr<platform::AudioDevice> audioDevice;
    if (!opt.headless) {
        audioDevice = platform::OpenAudioDevice();
        if (!audioDevice->IsSilent()) {
            GAME::RenderAudioClips(content.audio);
            // The device keeps its own copy; ours would only double the sound's memory.
            for (const auto& clip : content.audio.clips)
                if (audioDevice->Load(*clip)) std::vector<int16_t>().swap(clip->samples);
        }
        platform::AudioDevice::SetCurrent(audioDevice.get());
        if (timings) timings->Mark("sound device and clips");
    }

    platform::SystemClock clock;
    platform::DevConsole console;  // outlives the engine: the systems' commands unregister before it goes
    GAME::GameServices::store = store.get();
    GAME::GameServices::clock = &clock;
    GAME::GameServices::console = &console;
    // Desktop, web and headless have no advertising SDK: our simulated network stands behind the client.
    platform::SimulatedAdNetwork ads(
        platform::SimulatedAdConfig{content.ads.simulatedLoadSeconds, content.ads.simulatedFillRate,
                                    content.ads.videoSeconds, opt.seed.value_or(1u)});
    GAME::GameServices::ads = &ads;
    GAME::GameServices::simulatedAds = &ads;
    // Our analytics clients keep every report on this machine, in the data directory.
    platform::RunClock runClock;
    platform::JsonLinesPrimaryClient primaryAnalytics(PrimaryReports(dataDir));
    platform::JsonLinesSecondaryClient secondaryAnalytics(SecondaryReports(dataDir));
    platform::LocalAttributionClient attribution;
    platform::LocalSocialClient social;
    GAME::GameServices::durationClock = &runClock;
    GAME::GameServices::primaryAnalytics = &primaryAnalytics;
    GAME::GameServices::secondaryAnalytics = &secondaryAnalytics;
    GAME::GameServices::attribution = &attribution;
    GAME::GameServices::social = &social;
    // Pages open in the browser only for a person at the window; the bot and headless runs log them.
    platform::SystemUrlOpener browser;
    platform::LoggingUrlOpener noBrowser;
#ifdef PAIRDROP_DESKTOP
    const bool personAtWindow = window != nullptr && !opt.autoplay;
#elif defined(PAIRDROP_WEB)
    const bool personAtWindow = !opt.autoplay;
    platform::NewTabUrlOpener newTab;
    platform::VibrationHaptics vibration;
    platform::Haptics::SetCurrent(&vibration);
#else
    const bool personAtWindow = false;
#endif
#ifdef PAIRDROP_WEB
    platform::UrlOpener* personsBrowser = &newTab;
#else
    platform::UrlOpener* personsBrowser = &browser;
#endif
    GAME::GameServices::urlOpener = personAtWindow ? personsBrowser : &noBrowser;

    int result = 0;
    {
        // The runtime (physics, input) goes after the scenes unload and before the engine.
        std::unique_ptr<GAME::GameRuntime> runtime;
        platform::Engine engine;
        runtime = GAME::BootGame(engine, content);
        if (timings) {
            timings->Mark("scenes booted");
#ifdef PAIRDROP_DESKTOP
            if (window)
                window->OnFirstFrame([timings] {
                    timings->Mark("first frame");
                    PrintTimings(*timings, "first frame drawn");
                });
            else
#endif
                PrintTimings(*timings, "ready to play (headless: no frame is drawn)");
        }
        // With --json stdout holds only the report, so that it can be piped into a JSON reader.
        GAME::StartupCommands::Create(engine, console, opt.console, opt.json ? std::cerr : std::cout);
        hooks->Attach(engine, console);
#ifdef PAIRDROP_WEB
        page->ExportTestState(*runtime->input);
#endif
#ifdef PAIRDROP_WEB
        // The report goes into the page as well as the console; it is written when the loop ends.
        std::ostringstream reportText;
        std::ostream& report = reportText;
#else
        std::ostream& report = std::cout;
#endif
        // Runs when the loop ends: in the browser from the page's frame, so it refers only to main's
        // own objects, which live on there.
        GAME::Play(opt, engine, *runtime, *backend, *hooks, report, [&](int played) {
            result = played;
            engine.Quit();  // saves
            if (GAME::SaveLoadLocalDataSystem::LastSaveFailed()) {
                std::cerr << "pairdrop: progress could not be saved in " << dataDir.string() << "\n";
                result = 4;
            }
#ifdef PAIRDROP_WEB
            GAME::BrowserPage::ShowReport(reportText.str());
#endif
        });
        hooks->Detach(engine);
        runtime.reset();
    }
    GAME::GameServices::Reset();
    platform::AudioDevice::SetCurrent(nullptr);
    audioDevice.reset();
    return result;
}
