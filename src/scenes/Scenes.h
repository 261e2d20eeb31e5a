#pragma once
// The game's two scenes, built in code: "Preload" (start-up: data, saving, scene loading) and "Game"
// (every gameplay and view system). The order in which a builder creates objects and components is
// the order in which they come alive and subscribe; the registration orders the game relies on are
// fixed here and nowhere else.

namespace platform {
class Engine;
}

namespace GAME {

struct Content;

// Registers both scene builders with the engine. `content` must outlive the engine.
void RegisterScenes(platform::Engine& engine, Content& content);

// Registers the scenes and loads "Preload": the start-up sequence runs over the next frames.
void BootGame(platform::Engine& engine, Content& content);

}  // namespace GAME
