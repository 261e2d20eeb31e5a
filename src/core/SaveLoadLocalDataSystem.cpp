/*
 * Moves the player's progress between Datas::Local() and one string in the key-value store. Both
 * directions are started by events. The load handler checks the string's size, syntax and data
 * version in that order, brings the values into range and only then replaces the live data. A
 * rejected save is first passed to Backup, because the next save writes over the same key. The
 * save handler stamps the version, serializes the live data and records in a static flag whether
 * the store took it.
 */
#include "core/SaveLoadLocalDataSystem.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/LocalDataJson.h"
#include "core/LocalDataRanges.h"
#include "core/Settings.h"
#include "core/SettingsTypes.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/store/KeyValueStore.h"

namespace GAME {

void SaveLoadLocalDataSystem::Awake() {
    // The flag is static and would otherwise carry a failure over from an earlier instance.
    s_lastSaveFailed = false;
    _subscriptions.On<&SaveLoadLocalDataSystem::TryLoadLocalData>(Events::TryLoadLocalData, this);
    _subscriptions.On<&SaveLoadLocalDataSystem::TrySaveLocalData>(Events::TrySaveLocalData, this);
}

// The hub outlives every object: leave nothing behind that points at this one.
void SaveLoadLocalDataSystem::OnDestroy() {
    _subscriptions.Clear();
}

std::string SaveLoadLocalDataSystem::Backup(const char* reason) {
    platform::KeyValueStore* store = GameServices::store;
    if (store == nullptr) return {};
    const int64_t ticks = GameServices::clock ? GameServices::clock->NowTicks() : 0;
    std::string key = fmt::format("{}.{}.{}", storeKey, reason, ticks);
    // Two backups with the same reason and tick count must not overwrite each other: if
    // LocalData.unreadable.0 is taken, the next tries are LocalData.unreadable.0-2, then
    // LocalData.unreadable.0-3.
    for (int n = 2; store->Has(key); ++n) key = fmt::format("{}.{}.{}-{}", storeKey, reason, ticks, n);
    return store->Copy(storeKey, key) ? key : std::string();
}

void SaveLoadLocalDataSystem::TryLoadLocalData() {
    // Set before any return, so saving is enabled even when there is no store, no save or a
    // rejected one.
    Datas::Temp().localDataLoaded = true;
    const DevSettings& dev = *Settings::Dev;
    platform::KeyValueStore* store = GameServices::store;
    if (store == nullptr) return;
    if (!dev.loadOnLaunch) {
        // The first save would replace a real one with the set-up data: keep it first.
        if (!store->Has(storeKey)) return;
        const std::string kept = Backup("notloaded");
        platform::Log::Info("loading is switched off; the stored save is kept as '{}'",
                            kept.empty() ? "(copy failed, left in place)" : kept);
        return;
    }
    std::optional<std::string> raw = store->Get(storeKey);
    if (!raw) return;

    LocalData loaded;
    std::string error;
    if (raw->size() > maxSaveBytes) {
        error = fmt::format("{} bytes is more than a save can be", raw->size());
    } else if (!ParseLocalData(*raw, loaded, error) && error.empty()) {
        // The check below goes by the text of error alone, so a parse failure without a message
        // needs one here.
        error = "unreadable";
    }
    if (!error.empty()) {
        const std::string kept = Backup("unreadable");
        platform::Log::Warning(
            "saved game not loaded ({}); starting from the set-up data; the old save is kept as '{}'", error,
            kept.empty() ? "(copy failed, left in place)" : kept);
        return;
    }
    if (loaded.dataVersion < dev.lastValidDataVersion) {
        // Old layouts are not read, but a later version may know how: keep a copy before the next save.
        const std::string kept = Backup(fmt::format("v{}", loaded.dataVersion).c_str());
        platform::Log::Info(
            "saved game of data version {} is older than {}; starting from the set-up data; kept as '{}'",
            loaded.dataVersion, dev.lastValidDataVersion, kept);
        return;
    }
    // Without a clock the save's own last-use time stands in for the present.
    const int64_t now = GameServices::clock ? GameServices::clock->NowTicks() : loaded.lives.lastUseTicks;
    const std::vector<std::string> fixed = BringIntoRange(loaded, now);
    if (!fixed.empty())
        platform::Log::Warning("saved game had values out of range, brought into range: {}",
                               fmt::join(fixed, ", "));
    Datas::SetLocal(std::move(loaded));
}

void SaveLoadLocalDataSystem::TrySaveLocalData() {
    const DevSettings& dev = *Settings::Dev;
    if (!dev.saveOnQuit || GameServices::store == nullptr) return;
    LocalData& local = Datas::Local();
    local.dataVersion = dev.dataVersion;
    const std::string text = SerializeLocalData(local);
    // One retry: a lock held by another process or a passing I/O error often clears at once.
    s_lastSaveFailed = !GameServices::store->Set(storeKey, text) && !GameServices::store->Set(storeKey, text);
    if (s_lastSaveFailed)
        platform::Log::Error("progress could not be saved (the save store refused the write twice)");
}

}  // namespace GAME
