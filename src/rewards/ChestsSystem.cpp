/*
 * Keeps two progress values per chest, a saved real one and a temporary visual one, and pays out a
 * chest that is full. Earning and paying raise the same change events that outside callers use, so
 * these changes pass through ChangeProgress and ChangeVisualProgress, where the range is applied
 * and the resulting change is announced. The visual value is limited by the real one, which makes
 * the order matter: real progress is raised before the visual progress that follows it.
 */
#include "rewards/ChestsSystem.h"

#include <algorithm>
#include <climits>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Settings.h"
#include "platform/services/Log.h"
#include "rewards/ChestsSettings.h"

namespace GAME {

namespace {

// old + delta within 0..cap, computed without overflow.
int Applied(int current, int delta, int cap) {
    const long long next = static_cast<long long>(current) + delta;
    // Current 8, delta 5 and cap 10 give 10; current 3 and delta -10 give 0. std::clamp needs a
    // lower bound no greater than the upper one, so a negative cap is treated as 0.
    return static_cast<int>(std::clamp<long long>(next, 0, std::max(0, cap)));
}

// Finds or creates the entry. The reference is into the saved list itself, so writing through it
// changes the saved data.
ChestLocalData& SavedEntry(EnumChest chest) {
    auto& list = Datas::Local().chests;
    for (ChestLocalData& e : list)
        if (e.chest == chest) return e;
    return list.emplace_back(chest);
}

ChestTempData& VisualEntry(EnumChest chest) {
    auto& list = Datas::Temp().chests;
    for (ChestTempData& e : list)
        if (e.chest == chest) return e;
    return list.emplace_back(chest);
}

}  // namespace

// Reads without creating an entry, unlike SavedEntry, so asking for a chest's progress leaves the
// saved data unchanged.
int ChestsSystem::Progress(EnumChest chest) {
    for (const ChestLocalData& e : Datas::Local().chests)
        if (e.chest == chest) return e.progress;
    return 0;
}

int ChestsSystem::VisualProgress(EnumChest chest) {
    for (const ChestTempData& e : Datas::Temp().chests)
        if (e.chest == chest) return e.visualProgress;
    return 0;
}

void ChestsSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&ChestsSystem::BringProgressIntoRange>(Events::Levels.GameStarted, this);
    s.On<&ChestsSystem::ChangeProgress>(Events::Chests.ChangeProgress, this);
    s.On<&ChestsSystem::ChangeVisualProgress>(Events::Chests.ChangeVisualProgress, this);
    s.On<&ChestsSystem::AddStarsChestProgressOnLevelComplete>(Events::Levels.CompleteLevel, this);
    s.On<&ChestsSystem::AddLevelsChestProgress>(Events::PlayerLevelIncreased, this);
    s.On<&ChestsSystem::GiveReward>(Events::Chests.GiveReward, this);
}

void ChestsSystem::ChangeProgress(EnumChest chest, int delta) {
    ChestLocalData& entry = SavedEntry(chest);
    const int next = Applied(entry.progress, delta, INT_MAX);
    if (next == entry.progress) return;
    // Listeners get the change that really took place: progress 4 with a delta of -10 ends at 0
    // and reports -4.
    const int applied = next - entry.progress;
    // Stored before the event is raised, so a handler that calls Progress reads the new value.
    entry.progress = next;
    Events::Chests.ProgressChanged.Raise(chest, applied);
}

void ChestsSystem::ChangeVisualProgress(EnumChest chest, int delta) {
    ChestTempData& entry = VisualEntry(chest);
    // Never past the real progress: the widget opens on the visual one.
    const int next = Applied(entry.visualProgress, delta, Progress(chest));
    if (next == entry.visualProgress) return;
    // With real 10 and visual 8, a delta of 5 stops at 10 and reports 2. The result can even have
    // the opposite sign: if visual is 5 while real is 3, a delta of 1 brings it down to 3 and
    // reports -2.
    const int applied = next - entry.visualProgress;
    entry.visualProgress = next;
    Events::Chests.VisualProgressChanged.Raise(chest, applied);
}

void ChestsSystem::BringProgressIntoRange() {
    for (ChestLocalData& entry : Datas::Local().chests) {
        const ChestSettings* settings = FindChestSettings(*Settings::Chests, entry.chest);
        // Without a positive maximum the cap would be 0 or less and would wipe the saved progress,
        // so such an entry is left alone.
        if (!settings || settings->maxProgress <= 0) continue;
        // A maxProgress of 50 gives a cap of 500. The product is formed in long long and limited
        // to INT_MAX, so the cast back to int cannot overflow.
        const int cap =
            static_cast<int>(std::min<long long>(INT_MAX, 1LL * kMaxFullChests * settings->maxProgress));
        if (entry.progress <= cap) continue;
        platform::Log::Warning("saved chest progress {} is more than {} full chests; brought to {}",
                               entry.progress, kMaxFullChests, cap);
        // Set directly, so no ProgressChanged is raised for this correction.
        entry.progress = cap;
    }
}

void ChestsSystem::AddStarsChestProgressOnLevelComplete() {
    // Cleared only by the later LevelCompleted: the whole level's stars count.
    const int stars = Datas::Local().starsCount;
    if (stars != 0) Events::Chests.ChangeProgress.Raise(EnumChest::Stars, stars);
}

void ChestsSystem::AddLevelsChestProgress() {
    Events::Chests.ChangeProgress.Raise(EnumChest::Levels, 1);
}

void ChestsSystem::GiveReward(EnumChest chest) {
    const ChestSettings* settings = FindChestSettings(*Settings::Chests, chest);
    // Only a full chest pays: a stray request must not hand out a reward nobody earned.
    if (!settings || settings->maxProgress <= 0 || Progress(chest) < settings->maxProgress) return;
    if (settings->coinsReward > 0) Events::Coins.ChangeAmount.Raise(settings->coinsReward);
    if (settings->livesReward > 0) Events::Lives.ChangeAmount.Raise(settings->livesReward);
    if (settings->hintsReward > 0) {
        Events::Hints.ChangeAmount.Raise(settings->hintsReward);
        Events::Hints.ChangeVisibleAmount.Raise(settings->hintsReward);
    }
    // Subtracting keeps the surplus for the next chest.
    Events::Chests.ChangeProgress.Raise(chest, -settings->maxProgress);
    // Lowered after the real progress, by the same amount. With real 13, visual 10 and a maximum
    // of 10, real becomes 3 and visual 0; for the stars chest, that gap of 3 is what the lobby's
    // catch-up works from.
    Events::Chests.ChangeVisualProgress.Raise(chest, -settings->maxProgress);
}

}  // namespace GAME
