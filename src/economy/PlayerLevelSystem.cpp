/*
 * Keeps the saved player level and experience in step with matches and level results. A match
 * raises only the saved experience, while the shown copy in temp data stays behind until the
 * lobby's bar animates the difference. Completion, failure and restart reset both copies, and a
 * continue restores what the failure put aside.
 */
#include "economy/PlayerLevelSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/LocalDataRanges.h"

namespace GAME {

void PlayerLevelSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&PlayerLevelSystem::AddExperience>(Events::Items.Matched, this);
    s.On<&PlayerLevelSystem::LevelUp>(Events::Levels.LevelCompleted, this);
    s.On<&PlayerLevelSystem::LevelFailed>(Events::Levels.LevelFailed, this);
    s.On<&PlayerLevelSystem::ContinueLevel>(Events::Levels.ContinueLevel, this);
    s.On<&PlayerLevelSystem::RemoveExperience>(Events::Levels.RestartLevel, this);
}

void PlayerLevelSystem::AddExperience() {
    const int items = Datas::Temp().maxItemsCountAtCurrentLevel;
    if (items <= 0) return;  // see the header: no share of a level without items
    // With 40 items each match adds 5, so the level's 20 matches reach 100.
    Datas::Local().playerLevel.experience += 200.0f / static_cast<float>(items);
}

void PlayerLevelSystem::LevelUp() {
    Datas::Local().playerLevel.experience = 0.0f;
    Datas::Temp().playerLevel.visualExperience = 0.0f;
    // visualLevel is not raised here; that gap is what makes the bar routine play a fill.
    Datas::Local().playerLevel.level = CountUp(Datas::Local().playerLevel.level);
    Events::PlayerLevelIncreased.Raise();
}

void PlayerLevelSystem::LevelFailed() {
    // Both copies are taken before the zeroing below, or a continue would restore zeros.
    _lastExperience = Datas::Local().playerLevel.experience;
    _lastVisualExperience = Datas::Temp().playerLevel.visualExperience;
    Datas::Local().playerLevel.experience = 0.0f;
    Datas::Temp().playerLevel.visualExperience = 0.0f;
}

void PlayerLevelSystem::ContinueLevel() {
    Datas::Local().playerLevel.experience = _lastExperience;
    Datas::Temp().playerLevel.visualExperience = _lastVisualExperience;
}

void PlayerLevelSystem::RemoveExperience() {
    Datas::Local().playerLevel.experience = 0.0f;
    Datas::Temp().playerLevel.visualExperience = 0.0f;
}

}  // namespace GAME
