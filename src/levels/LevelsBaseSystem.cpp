/*
 * A match or a continue runs the cleared test, while a finished timer reports failure at once. A
 * win is tested twice, when the event arrives and again a frame later in the routine, with
 * _completing raised in between.
 */
#include "levels/LevelsBaseSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/LocalDataRanges.h"
#include "items/ItemStates.h"

namespace GAME {

void LevelsBaseSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&LevelsBaseSystem::TryCompleteLevel>(Events::Items.Matched, this);
    s.On<&LevelsBaseSystem::TryCompleteLevel>(Events::Levels.ContinueLevel, this);
    s.On<&LevelsBaseSystem::LevelFailed>(Events::Timer.Finished, this);
}

void LevelsBaseSystem::OnDisable() {
    System::OnDisable();
    // Routines stop with the object; a pending completion must not block the next enable.
    StopAllRoutines();
    _completing = false;
}

bool LevelsBaseSystem::IsLevelCleared() {
    // With no items at all the loop finds nothing unmatched, so an empty list counts as cleared.
    for (const ItemTempData& d : Datas::Temp().items)
        if (!HasState(d, EnumItemState::Matched)) return false;
    return true;
}

void LevelsBaseSystem::TryCompleteLevel() {
    if (_completing) return;
    if (!IsLevelCleared() || !GameStatesSystem::Has(EnumGameState::Running)) return;
    _completing = true;
    StartRoutine(SkipFrameAndCompleteLevel());
}

platform::Routine LevelsBaseSystem::SkipFrameAndCompleteLevel() {
    co_await platform::NextFrame{};
    // Lowered before the second test, so an attempt that gives up here does not block a later one.
    _completing = false;
    if (!IsLevelCleared() || !GameStatesSystem::Has(EnumGameState::Running)) co_return;
    Events::Levels.CompleteLevel.Raise();
    // The count rises between the two events: code run by CompleteLevel still reads the old
    // number.
    Datas::Local().completeLevelsCount = CountUp(Datas::Local().completeLevelsCount);
    Events::Levels.LevelCompleted.Raise();
}

void LevelsBaseSystem::LevelFailed() {
    Events::Levels.LevelFailed.Raise();
}

}  // namespace GAME
