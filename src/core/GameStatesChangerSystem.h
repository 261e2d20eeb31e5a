#pragma once
// GameStatesChangerSystem: turns level events into game-state requests.
//   GameStarted            add Lobby
//   StartLevel, ContinueLevel   add Running; remove Lobby
//   LevelFailed            add LevelFailed, Lobby; remove Running, LevelComplete
//   LevelCompleted         add LevelComplete, Lobby; remove Running, LevelFailed
//   QuitLevel              add Lobby; remove Running
// Must be enabled before LevelsBaseSystem: on ContinueLevel the level's completion test needs
// Running back.

#include "platform/object/Component.h"

namespace GAME {

class GameStatesChangerSystem : public platform::System {
public:
    void GameStarted();
    void StartLevel();
    void LevelFailed();
    void LevelCompleted();
    void QuitLevel();

protected:
    void Subscribe(platform::Subscriptions& s) override;
};

}  // namespace GAME
