/*
 * Adds a runner object to the engine that waits for the game-started event, then feeds its stored
 * lines to the console from its next Update.
 */
#include "app/StartupCommands.h"

#include "core/Events.h"
#include "platform/console/DevConsole.h"
#include "platform/engine/Engine.h"

namespace GAME {

void StartupCommands::Create(platform::Engine& engine, platform::DevConsole& console,
                             const std::vector<std::string>& commands, std::ostream& out) {
    if (commands.empty()) return;
    auto& object = engine.CreateObject("StartupCommands");
    auto& runner = object.AddComponent<StartupCommands>();
    // The runner keeps bare pointers to the console and the stream, so both must outlive it; the
    // command list is copied.
    runner.console = &console;
    runner.commands = commands;
    runner.out = &out;
    object.DontDestroyOnLoad();
}

void StartupCommands::Update() {
    if (!_started || _done) return;
    // GameStarted only sets _started, so this flag keeps later frames and a second game start from
    // running the list again.
    _done = true;
    for (const std::string& command : commands) *out << console->Run(command) << "\n";
    *out << std::flush;
}

void StartupCommands::Subscribe(platform::Subscriptions& s) {
    s.On<&StartupCommands::GameStarted>(Events::Levels.GameStarted, this);
}

}  // namespace GAME
