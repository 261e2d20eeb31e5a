#pragma once
// The game's two scenes, built in code: "Preload" (start-up: data, saving, scene loading) and "Game"
// (every gameplay and view system). The order in which a builder creates objects and components is
// the order in which they come alive and subscribe; the registration orders the game relies on are
// fixed here and nowhere else.

#include <memory>

namespace platform {
class Engine;
class PhysicsWorld;
class InputRouter;
}  // namespace platform

namespace GAME {

struct Content;
class GameSceneInitSystem;

// The scene builders (registered by RegisterScenes).
void BuildPreloadScene(platform::Engine& engine, Content& content);
void BuildGameScene(platform::Engine& engine, Content& content);
// Parts of the game scene: the 3D world (camera, box, hole, items parent) and the UI (canvas, views).
// Each fills the scene references it creates into `init`.
void BuildGameWorld(platform::Engine& engine, Content& content, GameSceneInitSystem& init);
void BuildGameUi(platform::Engine& engine, Content& content, GameSceneInitSystem& init);

// Registers both scene builders with the engine. `content` must outlive the engine.
void RegisterScenes(platform::Engine& engine, Content& content);

// The engine services the game runs on besides the Engine itself; they live as long as it.
struct GameRuntime {
    std::unique_ptr<platform::PhysicsWorld> physics;
    std::unique_ptr<platform::InputRouter> input;
    GameRuntime();
    GameRuntime(GameRuntime&&) noexcept;
    ~GameRuntime();
};

// Creates the physics world and the input router, registers the scenes and loads "Preload": the
// start-up sequence runs over the next frames. Keep the result until the engine is gone.
std::unique_ptr<GameRuntime> BootGame(platform::Engine& engine, Content& content);

}  // namespace GAME
