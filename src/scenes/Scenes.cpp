#include "scenes/Scenes.h"

#include "core/Content.h"
#include "platform/engine/Engine.h"

namespace GAME {

void BuildPreloadScene(platform::Engine& engine, Content& content);
void BuildGameScene(platform::Engine& engine, Content& content);

void RegisterScenes(platform::Engine& engine, Content& content) {
    engine.RegisterScene("Preload", [&content](platform::Engine& e) { BuildPreloadScene(e, content); });
    engine.RegisterScene("Game", [&content](platform::Engine& e) { BuildGameScene(e, content); });
}

void BootGame(platform::Engine& engine, Content& content) {
    RegisterScenes(engine, content);
    engine.LoadScene("Preload");
}

}  // namespace GAME
