/*
 * Boots the game by creating the physics world and the input router, registering the two scene
 * builders and loading the first scene.
 */
#include "scenes/Scenes.h"

#include "platform/engine/Engine.h"
#include "platform/input/PointerEvents.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/Content.h"
#include "scenes/GameWorld.h"

namespace GAME {

void RegisterScenes(platform::Engine& engine, Content& content) {
    engine.RegisterScene("Preload", [&content](platform::Engine& e) { BuildPreloadScene(e, content); });
    engine.RegisterScene("Game", [&content](platform::Engine& e) { BuildGameScene(e, content); });
}

// These are defaulted here because the unique_ptr members need the complete PhysicsWorld and
// InputRouter types, which the header only forward-declares.
GameRuntime::GameRuntime() = default;
GameRuntime::GameRuntime(GameRuntime&&) noexcept = default;
GameRuntime::~GameRuntime() = default;

std::unique_ptr<GameRuntime> BootGame(platform::Engine& engine, Content& content) {
    auto runtime = std::make_unique<GameRuntime>();
    runtime->physics = std::make_unique<platform::PhysicsWorld>(engine, content.collisionMatrix);
    runtime->input = std::make_unique<platform::InputRouter>(engine);
    runtime->input->raycastMask = kPointerRaycastMask;
    // Registration has to come before LoadScene, which finds "Preload" by its name.
    RegisterScenes(engine, content);
    engine.LoadScene("Preload");
    return runtime;
}

}  // namespace GAME
