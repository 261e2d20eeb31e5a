// pairdrop: the game program. Picks the backend and the services from the command line, boots the
// two scenes and runs the frame loop until the game quits.
//
// Exit codes: 0 fine, 1 the game could not start (content, save store), 2 a bad command-line option.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "core/Content.h"
#include "core/GameServices.h"
#include "core/SaveLoadLocalDataSystem.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/input/PointerEvents.h"
#include "platform/services/Clock.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/Log.h"
#include "platform/services/PlatformInfo.h"
#include "platform/services/Random.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "scenes/Scenes.h"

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
};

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
    app.add_option("--content", opt.contentDir, "Content directory [default: the build's content/]");
    app.add_option("--autoplay", opt.autoplay, "Let the bot play N levels from where the save stands")
        ->check(WholeNumber(1, "a number of levels"));
    app.add_flag("--json", opt.json, "With --autoplay: print the report as one JSON object");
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
    std::unique_ptr<platform::SqliteKeyValueStore> store = platform::SqliteKeyValueStore::Open(dataDir, error);
    if (!store) {
        std::cerr << "pairdrop: cannot open the save in " << dataDir.string() << ": " << error << "\n";
        return 1;
    }
    if (opt.printSave) return PrintSave(*store, dataDir);

    GAME::Content content;
    const std::filesystem::path contentDir =
        opt.contentDir.empty() ? GAME::DefaultContentDirectory() : std::filesystem::path(opt.contentDir);
    if (!GAME::LoadContent(contentDir, content, error)) {
        std::cerr << "pairdrop: " << error << "\n";
        return 1;
    }

    platform::SystemClock clock;
    GAME::GameServices::store = store.get();
    GAME::GameServices::clock = &clock;

    int result = 0;
    {
        // The runtime (physics, input) goes after the scenes unload and before the engine.
        std::unique_ptr<GAME::GameRuntime> runtime;
        platform::Engine engine;
        platform::HeadlessBackend backend(engine);
        runtime = GAME::BootGame(engine, content);
        if (!opt.headless) platform::Log::Info("no window backend in this build yet: running headless");
        if (opt.autoplay) {
            GAME::Bot bot(*opt.autoplay, *runtime->input);
            int64_t frames = 0;
            const int64_t limit = opt.frames.value_or(std::numeric_limits<int64_t>::max());
            while (!bot.IsDone() && !engine.HasQuit() && frames < limit) {
                bot.Step();
                engine.Tick(1.0f / 60.0f);
                ++frames;
            }
            std::cout << (opt.json ? bot.JsonReport() : bot.TextReport()) << std::flush;
            if (!bot.StopReason().empty() && bot.StopReason() != "out of lives") result = 1;
        } else if (opt.frames) {
            backend.RunFrames(*opt.frames, 1.0f / 60.0f);
        } else {
            std::signal(SIGINT, OnSignal);
            std::signal(SIGTERM, OnSignal);
            platform::Log::Info("Pairdrop is running headless; press Ctrl+C to save and quit");
            backend.RunRealtime(g_stop);
        }
        engine.Quit();
        runtime.reset();
    }
    GAME::GameServices::Reset();
    return result;
}
