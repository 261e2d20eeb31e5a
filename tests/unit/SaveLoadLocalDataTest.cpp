// Loading and saving LocalData: versions, switches, broken saves kept under a backup key, and the
// save triggers per platform.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/LocalDataJson.h"
#include "core/LocalDataRanges.h"
#include "core/Refs.h"
#include "core/SaveLoadLocalDataSystem.h"
#include "harness/GameHarness.h"
#include "levels/LobbyRefs.h"
#include "platform/services/Log.h"
#include "rewards/ChestsSettings.h"
#include "rewards/ChestsSystem.h"
#include "scenes/Scenes.h"

namespace {

using GAME::Datas;
using GAME::test::GameHarness;
using platform::RuntimePlatform;

// Anything stored under a key other than LocalData counts as a backup, so the tests using this
// must put nothing else in the store.
std::vector<std::string> BackupKeys(platform::KeyValueStore& store) {
    std::vector<std::string> keys;
    for (const std::string& k : store.Keys())
        if (k != "LocalData") keys.push_back(k);
    return keys;
}

// The 4 sessions tell a loaded save from a fresh start: booting counts one more, giving 5 against
// 1. The same arguments give the same text, so a test may rebuild a save to compare with the
// stored one.
std::string SaveWith(float version, int coins) {
    GAME::LocalData d;
    d.dataVersion = version;
    d.coins = coins;
    d.sessionsCount = 4;
    return GAME::ToJson(d).dump();
}

// Collects log lines for as long as it lives. The sink holds this object's address, so it must
// stay where it was built, neither copied nor moved. Create it before the step whose lines matter.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        platform::Log::SetSink(
            [this](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { platform::Log::ResetSink(); }
};

TEST(SaveLoad, FirstLaunchUsesTheSetUpDataAndMarksTheLoadStep) {
    GameHarness h;
    h.Boot();
    EXPECT_TRUE(Datas::Temp().localDataLoaded);
    EXPECT_EQ(Datas::Local().coins, h.content.coins.coinsAtStart)
        << "the set-up data, then the first-start balance";
    EXPECT_FALSE(h.store.Has("LocalData")) << "nothing is written before a pause or quit";
}

TEST(SaveLoad, VersionsAtOrAboveTheLastValidOneLoadOlderOnesAreKeptAside) {
    struct Case {
        float stored;
        bool loads;
    };
    // 1.5 is below the build's 2.0 but not below the last valid 1.0, so it loads; 1.0 sits exactly
    // on the limit and loads too; 0.9 falls short and is kept aside.
    for (const Case c : {Case{1.0f, true}, Case{1.5f, true}, Case{0.9f, false}}) {
        GameHarness h;
        h.content.dev.dataVersion = 2.0f;
        h.content.dev.lastValidDataVersion = 1.0f;
        const std::string old = SaveWith(c.stored, 250);
        h.store.Set("LocalData", old);
        h.Boot();
        // Not loaded: the set-up data, whose first start sets the starting balance.
        EXPECT_EQ(Datas::Local().coins, c.loads ? 250 : h.content.coins.coinsAtStart)
            << "stored version " << c.stored;
        EXPECT_EQ(Datas::Local().sessionsCount, c.loads ? 5 : 1);
        const auto backups = BackupKeys(h.store);
        ASSERT_EQ(backups.size(), c.loads ? 0u : 1u);
        if (!c.loads) {
            EXPECT_EQ(h.store.Get(backups[0]), old) << "the old save is copied, not lost";
        }
        // The backup was checked before this, so it is known to exist before the quit replaces
        // LocalData.
        h.Quit();
        // Whatever was loaded, the save now carries this build's version.
        GAME::LocalData back;
        std::string error;
        ASSERT_TRUE(GAME::ParseLocalData(*h.store.Get("LocalData"), back, error)) << error;
        EXPECT_EQ(back.dataVersion, 2.0f);
    }
}

TEST(SaveLoad, AnUnreadableSaveIsKeptUnderABackupKeyAndTheGameStartsFresh) {
    // 5u << 20 is 5 MiB of padding. The text is well-formed JSON with a valid coins value, which
    // leaves its size as the ground for refusing it.
    const std::string huge = "{\"coins\": 1, \"pad\": \"" + std::string(5u << 20, 'x') + "\"}";
    // The cases fail at different depths: some are not JSON at all, others parse but hold a value
    // of the wrong kind, such as text for coins or null for a record.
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
        // Installed before the boot, because the one expected line is written while loading.
        LogCapture log;
        h.Boot();
        // A fresh start counts its first session. Had the truncated save been accepted with its 4
        // sessions, this would be 5.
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
    // Changed in memory so that a write on quit would show up as 99 in place of the stored 7.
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
        // Pause(false) is the resume. It comes before the real pause because the store has no
        // LocalData yet, so the mere presence of the key reveals a write.
        h.Pause(false);
        EXPECT_FALSE(h.store.Has("LocalData"))
            << platform::PlatformInfo::Name(c.platform) << ": resume saves nothing";
        h.Pause(true);
        EXPECT_EQ(h.store.Has("LocalData"), c.pauseSaves) << platform::PlatformInfo::Name(c.platform);
        // A new value separates the two saves: on phones the pause has already stored 11, so
        // reading 12 back proves that the quit wrote again.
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
    // The harness is not booted here. Its platform, store and clock are wired up by hand so that
    // the test can act between building the first scene and running its first frame.
    platform::PlatformInfo::Set(RuntimePlatform::Android);
    GAME::GameServices::store = &h.store;
    GAME::GameServices::clock = &h.clock;
    std::unique_ptr<GAME::GameRuntime> runtime;
    platform::Engine engine;
    runtime = GAME::BootGame(engine, h.content);  // Preload is built, its first frame has not run
    // Memory does not hold the save yet, so writing now would replace the 321 coins with data that
    // was never loaded.
    engine.Pause(true);
    EXPECT_EQ(h.store.Get("LocalData"), saved);
    engine.Tick(GameHarness::kFrame);
    engine.Tick(GameHarness::kFrame);
    EXPECT_EQ(Datas::Local().coins, 321);
    // Resetting the runtime frees it ahead of the engine, which lives until the end of the scope,
    // so the scenes are unloaded first.
    engine.UnloadAll();
    runtime.reset();
}

// Reads back what the store holds now, not what is in memory. A missing or unreadable save marks
// the test as failed but still returns a record, since a fatal ASSERT is allowed only in functions
// returning void.
GAME::LocalData Stored(platform::KeyValueStore& store) {
    GAME::LocalData back;
    std::string error;
    const auto raw = store.Get("LocalData");
    EXPECT_TRUE(raw.has_value());
    if (raw) {
        EXPECT_TRUE(GAME::ParseLocalData(*raw, back, error)) << error;
    }
    return back;
}

// A returning player's save (past the tutorial), with `edit` applied.
void BootWithSave(GameHarness& h, const std::function<void(GAME::LocalData&)>& edit = {}) {
    GAME::LocalData d;
    // Taken from the content under test so that the save counts as current and is loaded, not kept
    // aside.
    d.dataVersion = h.content.dev.dataVersion;
    d.sessionsCount = 3;
    d.completeLevelsCount = 1;
    d.lives.livesCount = 5;
    // One hour before the harness clock, so the stamp lies in the past and needs no correction on
    // load.
    d.lives.lastUseTicks = h.clock.NowTicks() - platform::kTicksPerHour;
    d.coins = 40;
    // Runs after the defaults are filled in, so a test can override any of them.
    if (edit) edit(d);
    h.store.Set("LocalData", GAME::SerializeLocalData(d));
    h.Boot();
}

// Killed processes keep their progress: each moment of progress reaches the store by the end of the
// frame after it, with no pause or quit.
TEST(SaveLoad, ProgressReachesTheStoreWithinAFrameOfEachResultPurchaseClaimAndSettingsChange) {
    // Each event is wrapped in a function so that it is raised later, once that case's own harness
    // has booted.
    const std::pair<const char*, std::function<void()>> moments[] = {
        {"level won", [] { GAME::Events::Levels.LevelCompleted.Raise(); }},
        {"level failed", [] { GAME::Events::Levels.LevelFailed.Raise(); }},
        {"level continued", [] { GAME::Events::Levels.ContinueLevel.Raise(); }},
        {"coins spent on a purchase", [] { GAME::Events::Coins.ChangeAmount.Raise(-5); }},
        {"hint used", [] { GAME::Events::Hints.Use.Raise(); }},
        {"video watched", [] { GAME::Events::Ads.Watched.Raise(true); }},
        {"chest claimed", [] { GAME::Events::Chests.GiveReward.Raise(GAME::EnumChest::Stars); }},
        {"sounds volume", [] { GAME::Events::Audio.ChangeSoundsVolume.Raise(40.0f); }},
        {"music volume", [] { GAME::Events::Audio.ChangeTracksVolume.Raise(40.0f); }},
        {"vibrations switched", [] { GAME::Events::SwitchVibrations.Raise(); }},
    };
    for (const auto& [name, raise] : moments) {
        GameHarness h;
        BootWithSave(h);
        // Gives any save still due from start-up time to be written before the marker is set;
        // otherwise the marker could reach the store with no progress made.
        h.Frames(2);
        // A field no system writes marks what is in memory now.
        Datas::Local().rateUs.lastRatedLevel = 77;
        // The same number of frames as after the event below, so the event is the one difference
        // between the two checks.
        h.Frames(2);
        EXPECT_NE(Stored(h.store).rateUs.lastRatedLevel, 77)
            << name << ": nothing is written without progress";
        raise();
        h.Frames(2);
        EXPECT_EQ(Stored(h.store).rateUs.lastRatedLevel, 77) << name;
        // Ends the scenes without calling Quit, whose own save would hide a missing one.
        h.Engine().UnloadAll();  // killed: no quit
    }
}

TEST(SaveLoad, AFailedLevelIsInTheStoreBeforeTheGameQuits) {
    GameHarness h;
    BootWithSave(h);
    h.Tick(0.5f);
    // Stops the test if the click fails: without a running level, the 30 seconds below would prove
    // nothing.
    ASSERT_TRUE(h.Click(*GAME::Refs::Lobby->startLevelBtn));
    h.Tick(30.0f);  // the level's 24 s run out
    // BootWithSave stored 5 lives, and neither a pause nor a quit has happened since, so the 4 was
    // written by the failure itself.
    EXPECT_EQ(Stored(h.store).lives.livesCount, 4) << "the life paid for the failure is saved at once";
}

// Values a save can hold but the records do not allow come into range on load, with one log line,
// and the counters then grow without wrapping round.
TEST(SaveLoad, ALoadedSaveIsBroughtIntoRangeAndCountersSaturate) {
    GameHarness h;
    // Taken before the boot as the lower bound for the corrected time stamp: INT64_MAX must end up
    // between this moment and the clock's reading after the boot.
    const int64_t now = h.clock.NowTicks();
    LogCapture log;
    BootWithSave(h, [](GAME::LocalData& d) {
        // The boot counts one more session, and adding 1 to INT_MAX would overflow a signed int.
        d.sessionsCount = INT_MAX;
        d.completeLevelsCount = INT_MAX;
        d.playerLevel = {INT_MAX, 250.0f};
        d.starsCount = -4;
        d.coins = -50;
        d.hints = -3;
        d.lives = {-7, INT64_MAX};
        d.chests = {GAME::ChestLocalData(GAME::EnumChest::Stars),
                    GAME::ChestLocalData(GAME::EnumChest::Levels)};
        d.chests[0].progress = -5;
        d.chests[1].progress = INT_MAX;  // would pay out millions of chests
        d.audio.soundsVolumeInPercent = 300.0f;
        d.timerSeconds = -9;
    });
    // A reference to the live data, not a copy, so the checks after the events below see the
    // changed values.
    const GAME::LocalData& l = Datas::Local();
    EXPECT_EQ(l.sessionsCount, GAME::kMaxCount) << "the start counted one more, saturated";
    EXPECT_EQ(l.completeLevelsCount, GAME::kMaxCount);
    EXPECT_EQ(l.playerLevel.level, GAME::kMaxCount);
    EXPECT_EQ(l.playerLevel.experience, 100.0f);
    EXPECT_GE(l.starsCount, 0);
    EXPECT_GE(l.coins, 0);
    EXPECT_GE(l.hints, 0);
    EXPECT_GE(l.lives.livesCount, 0);
    EXPECT_LE(l.lives.lastUseTicks, h.clock.NowTicks()) << "a future time stamp is now";
    EXPECT_GE(l.lives.lastUseTicks, now);
    EXPECT_EQ(l.chests[0].progress, 0);
    // The cap is a number of full chests times the progress one chest needs, so it follows the
    // chest settings in the content.
    EXPECT_EQ(l.chests[1].progress,
              GAME::ChestsSystem::kMaxFullChests *
                  GAME::FindChestSettings(h.content.chests, GAME::EnumChest::Levels)->maxProgress);
    EXPECT_EQ(l.audio.soundsVolumeInPercent, 100.0f);
    EXPECT_EQ(l.timerSeconds, 0);
    // Many values were corrected, yet one line must cover them all. Counting the matches catches
    // both a missing line and one line per field.
    int rangeLines = 0;
    for (const std::string& line : log.lines)
        if (line.find("brought into range") != std::string::npos) {
            ++rangeLines;
            EXPECT_NE(line.find("coins -50 -> 0"), std::string::npos) << line;
        }
    EXPECT_EQ(rangeLines, 1);
    GAME::Events::Levels.LevelCompleted.Raise();
    // Raised twice because the second addition starts from a count already at its limit, where a
    // plain int sum would overflow.
    GAME::Events::Stars.Add.Raise(INT_MAX);
    GAME::Events::Stars.Add.Raise(INT_MAX);
    EXPECT_EQ(l.completeLevelsCount, GAME::kMaxCount);
    EXPECT_EQ(l.playerLevel.level, GAME::kMaxCount);
    EXPECT_EQ(l.starsCount, GAME::kMaxCount);
}

TEST(SaveLoad, CountUpStaysWithinZeroAndTheLargestCount) {
    struct Case {
        int value, delta, expected;
    };
    // The inputs include sums that do not fit an int in either direction, INT_MAX + INT_MAX and
    // INT_MIN - 1, so the result has to be limited without first overflowing. 5 - 9 gives -4,
    // which becomes 0.
    const Case cases[] = {{0, 1, 1},
                          {GAME::kMaxCount, 1, GAME::kMaxCount},
                          {INT_MAX, 1, GAME::kMaxCount},
                          {INT_MAX, INT_MAX, GAME::kMaxCount},
                          {5, -9, 0},
                          {INT_MIN, -1, 0},
                          {10, 5, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(GAME::CountUp(c.value, c.delta), c.expected) << c.value << " + " << c.delta;
}

TEST(SaveLoad, WithLoadingOffTheStoredSaveIsKeptBeforeTheFirstWrite) {
    GameHarness h;
    // The load is skipped although a good save exists, so the 900 coins stay in the store and the
    // game starts with the set-up balance.
    h.content.dev.loadOnLaunch = false;
    const std::string real = SaveWith(1.0f, 900);
    h.store.Set("LocalData", real);
    h.Boot();
    EXPECT_EQ(Datas::Local().coins, h.content.coins.coinsAtStart);
    h.Quit();
    // Looked up after the quit, since that is the write that would otherwise destroy the stored
    // save.
    const auto backups = BackupKeys(h.store);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(h.store.Get(backups[0]), real);
    EXPECT_NE(h.store.Get("LocalData"), real) << "the set-up data was saved over it";
}

TEST(SaveLoad, ARefusedWriteIsRetriedOnceThenReportedToThePlayer) {
    struct Case {
        const char* what;
        int failures;
        bool reported;
    };
    // With one failure the first write is refused and the retry succeeds, so nothing is reported.
    // With two, the retry is refused as well and the player is told.
    for (const Case c : {Case{"one passing failure", 1, false}, Case{"a lasting failure", 2, true}}) {
        GameHarness h;
        BootWithSave(h);
        // Differs from the 40 coins BootWithSave stored, so reading 123 back means the new save
        // arrived.
        Datas::Local().coins = 123;
        LogCapture log;
        h.store.FailNextWrites(c.failures);
        // The write and its retry both happen inside this call; the result is checked without
        // running a frame.
        GAME::Events::TrySaveLocalData.Raise();
        EXPECT_EQ(GAME::SaveLoadLocalDataSystem::LastSaveFailed(), c.reported) << c.what;
        bool told = false;
        for (const std::string& line : log.lines)
            told |= line.find("progress could not be saved") != std::string::npos;
        EXPECT_EQ(told, c.reported) << c.what;
        // After a lasting failure the key still exists but holds the earlier save, so the coins
        // decide the outcome and not the presence of the key.
        EXPECT_EQ(h.store.Has("LocalData") && Stored(h.store).coins == 123, !c.reported) << c.what;
        // The two attempts have used up the planned failures, so this write succeeds and clears
        // the failed state.
        h.Quit();
        EXPECT_FALSE(GAME::SaveLoadLocalDataSystem::LastSaveFailed())
            << c.what << ": the quit's save went through";
    }
}

}  // namespace
