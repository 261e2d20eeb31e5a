/*
 * Carries out scene requests by handing the engine a scene name.
 */
#include "core/LoadRestartSceneSystem.h"

#include "core/Events.h"
#include "platform/engine/Engine.h"
#include "platform/object/GameObject.h"

namespace GAME {

void LoadRestartSceneSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&LoadRestartSceneSystem::LoadScene>(Events::LoadScene, this);
    s.On<&LoadRestartSceneSystem::RestartScene>(Events::RestartScene, this);
}

void LoadRestartSceneSystem::LoadScene(EnumScene scene) {
    // The enum member's text has to match the scene's name in the engine.
    GetObject().GetEngine().LoadScene(ToString(scene));
}

void LoadRestartSceneSystem::RestartScene() {
    platform::Engine& engine = GetObject().GetEngine();
    // The name is asked for at each request, so no record of the last load is kept here.
    engine.LoadScene(engine.ActiveSceneName());
}

void DontDestroy::Awake() {
    GetObject().DontDestroyOnLoad();
}

}  // namespace GAME
