// Loading and saving LocalData: versions, switches, broken saves kept under a backup key, and the
// save triggers per platform.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/LocalDataJson.h"
#include "harness/GameHarness.h"
#include "platform/services/Log.h"
#include "scenes/Scenes.h"

namespace {

using GAME::Datas;
using GAME::test::GameHarness;
using platform::RuntimePlatform;

std::vector<std::string> BackupKeys(platform::KeyValueStore& store) {
    std::vector<std::string> keys;
    for (const std::string& k : store.Keys())
        if (k != "LocalData") keys.push_back(k);
    return keys;
}

std::string SaveWith(float version, int coins) {
    GAME::LocalData d;
    d.dataVersion = version;
    d.coins = coins;
    d.sessionsCount = 4;
    return GAME::ToJson(d).dump();
}

struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        platform::Log::SetSink([this](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { platform::Log::ResetSink(); }
};

TEST(SaveLoad, FirstLaunchUsesTheSetUpDataAndMarksTheLoadStep) {
    GameHarness h;
    h.Boot();
    EXPECT_TRUE(Datas::Temp().localDataLoaded);
    EXPECT_EQ(Datas::Local().coins, h.content.coins.coinsAtStart) << "the set-up data, then the first-start balance";
    EXPECT_FALSE(h.store.Has("LocalData")) << "nothing is written before a pause or quit";
}

TEST(SaveLoad, VersionsAtOrAboveTheLastValidOneLoadOlderOnesAreKeptAside) {
    struct Case {
        float stored;
        bool loads;
    };
    for (const Case c : {Case{1.0f, true}, Case{1.5f, true}, Case{0.9f, false}}) {
        GameHarness h;
        h.content.dev.dataVersion = 2.0f;
        h.content.dev.lastValidDataVersion = 1.0f;
        const std::string old = SaveWith(c.stored, 250);
        h.store.Set("LocalData", old);
        h.Boot();
        // Not loaded: the set-up data, whose first start sets the starting balance.
        EXPECT_EQ(Datas::Local().coins, c.loads ? 250 : h.content.coins.coinsAtStart) << "stored version " << c.stored;
        EXPECT_EQ(Datas::Local().sessionsCount, c.loads ? 5 : 1);
        const auto backups = BackupKeys(h.store);
        ASSERT_EQ(backups.size(), c.loads ? 0u : 1u);
        if (!c.loads) {
            EXPECT_EQ(h.store.Get(backups[0]), old) << "the old save is copied, not lost";
        }
        h.Quit();
        // Whatever was loaded, the save now carries this build's version.
        GAME::LocalData back;
        std::string error;
        ASSERT_TRUE(GAME::ParseLocalData(*h.store.Get("LocalData"), back, error)) << error;
        EXPECT_EQ(back.dataVersion, 2.0f);
    }
}

TEST(SaveLoad, AnUnreadableSaveIsKeptUnderABackupKeyAndTheGameStartsFresh) {
    const std::string huge = "{\"coins\": 1, \"pad\": \"" + std::string(5u << 20, 'x') + "\"}";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "this is not a save"},
        {"truncated", SaveWith(1.0f, 10).substr(0, 40)},
        {"wrong type", R"({"dataVersion": 1.0, "coins": "many"})"},
        {"null record", R"({"dataVersion": 1.0, "lives": null})"},
        {"top-level array", "[1, 2, 3]"},
        {"absurdly large", huge},
        {"empty", ""},
    };
    for (const auto& [name, stored] : cases) {
        GameHarness h;
        h.store.Set("LocalData", stored);
        LogCapture log;
        h.Boot();
        EXPECT_EQ(Datas::Local().sessionsCount, 1) << name;
        EXPECT_EQ(h.Engine().ActiveSceneName(), "Game") << name << ": start-up went on";
        const auto backups = BackupKeys(h.store);
        ASSERT_EQ(backups.size(), 1u) << name;
        EXPECT_EQ(h.store.Get(backups[0]), stored) << name << ": kept byte for byte";
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_NE(log.lines[0].find(backups[0]), std::string::npos) << name << ": the log names the key";
        h.Quit();
        GAME::LocalData back;
        std::string error;
        EXPECT_TRUE(GAME::ParseLocalData(*h.store.Get("LocalData"), back, error)) << name << ": " << error;
        EXPECT_EQ(h.store.Get(backups[0]), stored) << name << ": the backup survives the next save";
    }
}

TEST(SaveLoad, SavingOffLeavesTheStoreAsItWas) {
    GameHarness h;
    h.content.dev.saveOnQuit = false;
    h.store.Set("LocalData", SaveWith(1.0f, 7));
    h.Boot();
    Datas::Local().coins = 99;
    h.Quit();
    EXPECT_EQ(h.store.Get("LocalData"), SaveWith(1.0f, 7));
}

TEST(SaveLoad, PauseSavesOnPhonesOnlyAndQuitSavesEverywhere) {
    struct Case {
        RuntimePlatform platform;
        bool pauseSaves;
    };
    const Case cases[] = {{RuntimePlatform::Android, true},
                          {RuntimePlatform::IPhone, true},
                          {RuntimePlatform::Editor, false},
                          {RuntimePlatform::Other, false}};
    for (const Case& c : cases) {
        GameHarness h(c.platform);
        h.Boot();
        Datas::Local().coins = 11;
        h.Pause(false);
        EXPECT_FALSE(h.store.Has("LocalData")) << platform::PlatformInfo::Name(c.platform) << ": resume saves nothing";
        h.Pause(true);
        EXPECT_EQ(h.store.Has("LocalData"), c.pauseSaves) << platform::PlatformInfo::Name(c.platform);
        Datas::Local().coins = 12;
        h.Quit();
        GAME::LocalData back;
        std::string error;
        ASSERT_TRUE(GAME::ParseLocalData(*h.store.Get("LocalData"), back, error)) << error;
        EXPECT_EQ(back.coins, 12) << platform::PlatformInfo::Name(c.platform);
    }
}

TEST(SaveLoad, APauseBeforeTheLoadStepCannotOverwriteTheSave) {
    GameHarness h(RuntimePlatform::Android);
    const std::string saved = SaveWith(1.0f, 321);
    h.store.Set("LocalData", saved);
    platform::PlatformInfo::Set(RuntimePlatform::Android);
    GAME::GameServices::store = &h.store;
    GAME::GameServices::clock = &h.clock;
    std::unique_ptr<GAME::GameRuntime> runtime;
    platform::Engine engine;
    runtime = GAME::BootGame(engine, h.content);  // Preload is built, its first frame has not run
    engine.Pause(true);
    EXPECT_EQ(h.store.Get("LocalData"), saved);
    engine.Tick(GameHarness::kFrame);
    engine.Tick(GameHarness::kFrame);
    EXPECT_EQ(Datas::Local().coins, 321);
    engine.UnloadAll();
    runtime.reset();
}

}  // namespace
