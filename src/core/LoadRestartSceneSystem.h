#pragma once
// LoadRestartSceneSystem: loads a scene by the name of its EnumScene member (Events.LoadScene) and
// reloads the active scene (Events.RestartScene). The load happens at the end of the current frame.

#include "core/Enums.h"
#include "platform/object/Component.h"

namespace GAME {

class LoadRestartSceneSystem : public platform::System {
public:
    void LoadScene(EnumScene scene);
    void RestartScene();

protected:
    void Subscribe(platform::Subscriptions& s) override;
};

// Marks its object to survive scene loads.
class DontDestroy : public platform::Component {
public:
    void Awake() override;
};

}  // namespace GAME
