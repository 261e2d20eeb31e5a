#pragma once
// StartupCommands: runs the --console commands once, in the frame after the game scene raised
// Levels.GameStarted (every GameStarted handler has set its amounts up by then), writing each reply on
// its own line to `out`.
//
// Handles: Levels.GameStarted. Raises nothing.

#include <ostream>
#include <string>
#include <vector>

#include "platform/object/Component.h"

namespace platform {
class DevConsole;
class Engine;
}  // namespace platform

namespace GAME {

class StartupCommands : public platform::System {
public:
    platform::DevConsole* console = nullptr;
    std::vector<std::string> commands;
    std::ostream* out = nullptr;

    // An object that survives scene loads, holding the runner; nothing when `commands` is empty.
    static void Create(platform::Engine& engine, platform::DevConsole& console,
                       const std::vector<std::string>& commands, std::ostream& out);

    void Update() override;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    void GameStarted() { _started = true; }
    bool _started = false;
    bool _done = false;
};

}  // namespace GAME
