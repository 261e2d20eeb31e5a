#include "core/Content.h"
#include "core/GameSceneInitSystem.h"
#include "core/GameStatesChangerSystem.h"
#include "core/GameStatesSystem.h"
#include "core/ViewsBaseSystem.h"
#include "platform/engine/Engine.h"
#include "scenes/Scenes.h"

namespace GAME {

void BuildGameScene(platform::Engine& engine, Content& /*content*/) {
    // The init component comes alive first and fills the registries before any system is enabled.
    engine.CreateObject("GameSceneInit").AddComponent<GameSceneInitSystem>();

    auto& systems = engine.CreateObject("Systems");
    // First on Views.Show / Views.Hide: the other views' TryDraw read the updated list.
    systems.AddComponent<ViewsBaseSystem>();
    systems.AddComponent<GameStatesSystem>();
    // Before the level systems: on ContinueLevel the completion test needs Running back, and on
    // StartLevel the views that read Running redraw after the states changed.
    systems.AddComponent<GameStatesChangerSystem>();
}

}  // namespace GAME
