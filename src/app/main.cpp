// pairdrop: the game program. Picks the backend and the services from the command line, boots the
// two scenes and runs the frame loop until the game quits.
//
// Exit codes: 0 fine, 1 the game could not start (content, save store), 2 a bad command-line option,
// 3 no window could be opened (no display, no OpenGL 3.3 context): --headless runs without one,
// 4 the game ran but its last save could not be written.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "scenes/Content.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/SaveLoadLocalDataSystem.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/console/DevConsole.h"
#include "platform/console/DevConsoleOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/input/PointerEvents.h"
#include "platform/services/Clock.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/Log.h"
#include "platform/services/PlatformInfo.h"
#include "platform/services/Random.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "scenes/Scenes.h"
#ifdef PAIRDROP_DESKTOP
#include "app/Shots.h"
#include "platform/backend/DesktopBackend.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#endif

namespace {

std::atomic<bool> g_stop{false};

// A whole number of at least `min`, with a message a person reads at a glance.
CLI::Validator WholeNumber(long long min, const std::string& what) {
    return CLI::Validator(
        [min, what](std::string& value) -> std::string {
            std::size_t used = 0;
            long long n = 0;
            try {
                n = std::stoll(value, &used);
            } catch (...) {
                used = 0;
            }
            if (used == 0 || used != value.size() || n < min)
                return "expected " + what + " (a whole number of at least " + std::to_string(min) + "), got '" +
                       value + "'";
            return "";
        },
        "N");
}
void OnSignal(int) { g_stop = true; }

// Runs the --console commands once, in the frame after the game scene raised Levels.GameStarted
// (every GameStarted handler has set its amounts up by then), printing each reply on its own line.
class StartupCommands : public platform::System {
public:
    platform::DevConsole* console = nullptr;
    std::vector<std::string> commands;

    void Update() override {
        if (!_started || _done) return;
        _done = true;
        for (const std::string& command : commands) std::cout << console->Run(command) << "\n";
        std::cout << std::flush;
    }

protected:
    void Subscribe(platform::Subscriptions& s) override { s.On<&StartupCommands::GameStarted>(GAME::Events::Levels.GameStarted, this); }

private:
    void GameStarted() { _started = true; }
    bool _started = false;
    bool _done = false;
};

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
    std::string window;    // WxH, empty: fit the monitor
    std::string shotsDir;  // where --shots writes the named screenshots
    std::vector<std::string> console;  // developer console commands run once the game has started
    bool fastShots = false;  // with --autoplay: draw only the frames the shots are taken from
};

// "WxH" with both sides whole numbers from 64 to 16384.
bool ParseWindowSize(const std::string& value, int& w, int& h) {
    const size_t x = value.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= value.size()) return false;
    for (size_t i = 0; i < value.size(); ++i)
        if (i != x && (value[i] < '0' || value[i] > '9')) return false;
    if (x > 5 || value.size() - x - 1 > 5) return false;
    w = std::stoi(value.substr(0, x));
    h = std::stoi(value.substr(x + 1));
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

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

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    CLI::App app{"Pairdrop: drag matching items into the hole and clear the box before time runs out."};
    app.add_flag("--headless", opt.headless, "Run without a window");
    app.add_option("--frames", opt.frames, "Quit after N frames (the quit saves the game)")
        ->check(WholeNumber(0, "a number of frames"));
    app.add_option("--data-dir", opt.dataDir, "Where the save (save.db) lives [default: $XDG_DATA_HOME/pairdrop]");
    app.add_option("--seed", opt.seed, "Seed of the shared random generator, for repeatable runs");
    app.add_option("--platform", opt.platform, "Platform to behave as")
        ->check(CLI::IsMember({"editor", "android", "ios", "other"}));
    app.add_flag("--print-save", opt.printSave, "Print the stored saved game as JSON and exit");
    app.add_option("--content", opt.contentDir, "Content directory [default: content/ next to the program]");
    app.add_option("--autoplay", opt.autoplay, "Let the bot play N levels from where the save stands")
        ->check(WholeNumber(1, "a number of levels"));
    app.add_flag("--json", opt.json, "With --autoplay: print the report as one JSON object");
    app.add_option("--window", opt.window, "Window size in pixels, WxH [default: 9:19.5 fitting the monitor]")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                int w = 0, h = 0;
                return ParseWindowSize(value, w, h) ? "" : "expected WxH (e.g. 540x1170, sides 64..16384), got '" + value + "'";
            },
            "WxH"));
    app.add_option("--console", opt.console,
                   "Run a developer console command once the game has started, printing its reply (repeatable; "
                   "\"help\" lists them)")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--shots", opt.shotsDir, "Write screenshots of the named moments (lobby.png, ...) into DIR");
    app.add_flag("--fast-shots", opt.fastShots,
                 "With --autoplay and --shots: draw only the frames that are written (quick under software GL)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        for (char& c : what)
            if (c == '\n') c = ' ';
        std::cerr << "pairdrop: " << what << " (see --help)\n";
        return 2;
    }

    platform::RuntimePlatform runtimePlatform{};
    platform::PlatformInfo::ParsePlatform(opt.platform, runtimePlatform);
    platform::PlatformInfo::Set(runtimePlatform);
    if (opt.seed) platform::Random::Seed(*opt.seed);

    const std::filesystem::path dataDir = opt.dataDir.empty() ? platform::DefaultDataDirectory() : std::filesystem::path(opt.dataDir);
    std::string error;
    std::string notice;
    std::unique_ptr<platform::SqliteKeyValueStore> store =
        opt.printSave ? platform::SqliteKeyValueStore::Open(dataDir, error)  // looking changes nothing
                      : platform::SqliteKeyValueStore::OpenSettingAsideDamaged(dataDir, error, notice);
    if (!store) {
        std::cerr << "pairdrop: cannot open the save in " << dataDir.string() << ": " << error << "\n";
        return 1;
    }
    if (!notice.empty()) std::cerr << "pairdrop: " << notice << "\n";
    if (opt.printSave) return PrintSave(*store, dataDir);

    GAME::Content content;
    const std::filesystem::path contentDir =
        opt.contentDir.empty() ? GAME::DefaultContentDirectory() : std::filesystem::path(opt.contentDir);
    if (!GAME::LoadContent(contentDir, content, error)) {
        std::cerr << "pairdrop: " << error << "\n";
        return 1;
    }

#ifdef PAIRDROP_DESKTOP
    // The window opens before the scenes are built, so that they see the real screen shape.
    std::unique_ptr<platform::DesktopBackend> window;
    std::unique_ptr<platform::Renderer> renderer;
    if (!opt.headless) {
        platform::DesktopBackend::Options windowOptions;
        if (!opt.window.empty()) ParseWindowSize(opt.window, windowOptions.width, windowOptions.height);
        window = std::make_unique<platform::DesktopBackend>();
        if (!window->Open(windowOptions, error)) {
            std::cerr << "pairdrop: " << error << "; run with --headless to play without a window\n";
            return 3;
        }
        renderer = std::make_unique<platform::Renderer>();
        if (!renderer->Init(error)) {
            std::cerr << "pairdrop: cannot draw in the window: " << error
                      << "; run with --headless to play without a window\n";
            return 3;
        }
    }
#endif

    platform::SystemClock clock;
    platform::DevConsole console;  // outlives the engine: the systems' commands unregister before it goes
    GAME::GameServices::store = store.get();
    GAME::GameServices::clock = &clock;
    GAME::GameServices::console = &console;
    // Desktop, web and headless have no advertising SDK: our simulated network stands behind the client.
    platform::SimulatedAdNetwork ads(platform::SimulatedAdConfig{content.ads.simulatedLoadSeconds, content.ads.simulatedFillRate,
                                                                 content.ads.videoSeconds, opt.seed.value_or(1u)});
    GAME::GameServices::ads = &ads;
    GAME::GameServices::simulatedAds = &ads;

    int result = 0;
    {
        // The runtime (physics, input) goes after the scenes unload and before the engine.
        std::unique_ptr<GAME::GameRuntime> runtime;
        platform::Engine engine;
        platform::HeadlessBackend backend(engine);
        runtime = GAME::BootGame(engine, content);
        if (!opt.console.empty()) {
            auto& commands = engine.CreateObject("StartupCommands");
            auto& runner = commands.AddComponent<StartupCommands>();
            runner.console = &console;
            runner.commands = opt.console;
            commands.DontDestroyOnLoad();
        }
#ifdef PAIRDROP_DESKTOP
        // Window: the renderer draws in the render hook; after each Tick the named screenshots and F12
        // are written from the drawn frame, then the frame is shown.
        bool drawFrame = true;
        std::unique_ptr<GAME::Shots> shots;
        int f12Count = 0;
        if (window) {
            renderer->SetItemFeed([&engine](platform::Renderer& r) { GAME::FeedItems(engine, r); });
            engine.SetRenderHook([&] {
                if (drawFrame) renderer->Draw(engine);
            });
            if (!opt.shotsDir.empty()) shots = std::make_unique<GAME::Shots>(opt.shotsDir, engine, *renderer);
            platform::DevConsoleOverlay::Create(engine, console);  // opened with the backquote key
        }
        auto afterTick = [&](float seconds) {
            if (!window) return;
            if (drawFrame && platform::Input::GetKeyDown(platform::Key::F12)) {
                const std::filesystem::path dir = opt.shotsDir.empty() ? std::filesystem::path(".") : std::filesystem::path(opt.shotsDir);
                const std::filesystem::path path = dir / ("screenshot-" + std::to_string(++f12Count) + ".png");
                if (renderer->SaveScreenshot(path.string())) platform::Log::Info("screenshot: " + path.string());
                else platform::Log::Error("cannot write the screenshot " + path.string());
            }
            if (shots) shots->AfterFrame(seconds);
            if (drawFrame) window->SwapBuffers();
        };
        const bool windowed = window != nullptr;
#else
        const bool windowed = false;
        auto afterTick = [](float) {};
        if (!opt.headless) platform::Log::Info("no window backend in this build: running headless");
#endif
        if (opt.autoplay) {
            GAME::Bot bot(*opt.autoplay, *runtime->input);
            if (!opt.shotsDir.empty()) bot.VisitLobbyOnce();  // lobby.png on a first launch too
            if (!opt.shotsDir.empty()) bot.ShowHintOnce();    // hint.png: the bot seldom runs short of time
            if (!opt.shotsDir.empty()) bot.WatchVideoOnce();  // ad.png at the first time-is-up offer
            int64_t frames = 0;
            const int64_t limit = opt.frames.value_or(std::numeric_limits<int64_t>::max());
#ifdef PAIRDROP_DESKTOP
            if (window) window->SetMouseEnabled(false);  // the bot is the finger
#endif
            while (!bot.IsDone() && !engine.HasQuit() && frames < limit) {
#ifdef PAIRDROP_DESKTOP
                if (window) {
                    window->PollEvents();
                    if (window->ShouldClose()) break;
                    // The bot plays at a fixed step, as headless; frames are drawn at 30 a second of game
                    // time (and whenever a screenshot falls due) so that software GL keeps up.
                    // --fast-shots draws only the frames a screenshot is taken from.
                    const bool due = shots && shots->DueWithin(1.0f / 60.0f);
                    drawFrame = due || (!(shots && opt.fastShots) && frames % 2 == 0);
                }
                if (!shots || !shots->HoldsBot()) bot.Step();
#else
                bot.Step();
#endif
                engine.Tick(1.0f / 60.0f);
                afterTick(1.0f / 60.0f);
                ++frames;
            }
            std::cout << (opt.json ? bot.JsonReport() : bot.TextReport()) << std::flush;
            if (!bot.StopReason().empty() && bot.StopReason() != "out of lives") result = 1;
        } else if (windowed) {
#ifdef PAIRDROP_DESKTOP
            // Real frame times; closing the window (or Ctrl+C) ends the loop and the quit below saves.
            std::signal(SIGINT, OnSignal);
            std::signal(SIGTERM, OnSignal);
            int64_t frames = 0;
            const int64_t limit = opt.frames.value_or(std::numeric_limits<int64_t>::max());
            while (!g_stop && !window->ShouldClose() && !engine.HasQuit() && frames < limit) {
                window->PollEvents();
                const float dt = window->FrameSeconds();
                engine.Tick(dt);
                afterTick(dt);
                ++frames;
            }
#endif
        } else if (opt.frames) {
            backend.RunFrames(*opt.frames, 1.0f / 60.0f);
        } else {
            std::signal(SIGINT, OnSignal);
            std::signal(SIGTERM, OnSignal);
            platform::Log::Info("Pairdrop is running headless; press Ctrl+C to save and quit");
            backend.RunRealtime(g_stop);
        }
        engine.Quit();  // saves
        if (GAME::SaveLoadLocalDataSystem::LastSaveFailed()) {
            std::cerr << "pairdrop: progress could not be saved in " << dataDir.string() << "\n";
            result = 4;
        }
        engine.SetRenderHook(nullptr);
        runtime.reset();
    }
    GAME::GameServices::Reset();
    return result;
}
