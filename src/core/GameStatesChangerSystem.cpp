/*
 * Turns what happens to a level into requests on the GameStates events and leaves the list of
 * active states to the handler of those requests. Subscribe binds the level events to the handlers
 * below; these keep no state and raise Add or Change with fixed arrays, whatever states are active
 * at the time.
 */
#include "core/GameStatesChangerSystem.h"

#include "core/Enums.h"
#include "core/Events.h"

namespace GAME {

using S = EnumGameState;

void GameStatesChangerSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&GameStatesChangerSystem::GameStarted>(Events::Levels.GameStarted, this);
    s.On<&GameStatesChangerSystem::StartLevel>(Events::Levels.StartLevel, this);
    s.On<&GameStatesChangerSystem::StartLevel>(Events::Levels.ContinueLevel, this);
    s.On<&GameStatesChangerSystem::LevelFailed>(Events::Levels.LevelFailed, this);
    s.On<&GameStatesChangerSystem::LevelCompleted>(Events::Levels.LevelCompleted, this);
    s.On<&GameStatesChangerSystem::QuitLevel>(Events::Levels.QuitLevel, this);
}

void GameStatesChangerSystem::GameStarted() {
    // Static, because the handlers receive spans, which do not own what they point at.
    static constexpr S add[] = {S::Lobby};
    Events::GameStates.Add.Raise(add);
}

void GameStatesChangerSystem::StartLevel() {
    static constexpr S add[] = {S::Running};
    static constexpr S remove[] = {S::Lobby};
    Events::GameStates.Change.Raise(add, remove);
}

void GameStatesChangerSystem::LevelFailed() {
    static constexpr S add[] = {S::LevelFailed, S::Lobby};
    // StartLevel leaves the previous result in the list, so the opposite one is dropped here:
    // [LevelComplete, Running] becomes [LevelFailed, Lobby].
    static constexpr S remove[] = {S::Running, S::LevelComplete};
    Events::GameStates.Change.Raise(add, remove);
}

void GameStatesChangerSystem::LevelCompleted() {
    static constexpr S add[] = {S::LevelComplete, S::Lobby};
    static constexpr S remove[] = {S::Running, S::LevelFailed};
    Events::GameStates.Change.Raise(add, remove);
}

void GameStatesChangerSystem::QuitLevel() {
    static constexpr S add[] = {S::Lobby};
    static constexpr S remove[] = {S::Running};
    Events::GameStates.Change.Raise(add, remove);
}

}  // namespace GAME
