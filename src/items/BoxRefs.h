#pragma once
// BoxRefs (Refs::Box): the box's side walls, which BoxEnlargeSystem moves sideways to fit the screen
// at every level start. Set up by the game scene's world builder; no behaviour.

#include "platform/object/Component.h"

namespace platform {
class Transform;
}

namespace GAME {

class BoxRefs : public platform::Component {
public:
    platform::Transform* leftWall = nullptr;
    platform::Transform* rightWall = nullptr;
};

}  // namespace GAME
