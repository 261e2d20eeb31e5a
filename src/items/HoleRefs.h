#pragma once
// HoleRefs (Refs::Hole): the two sliding doors under the hole, which the match effect of
// ItemsMatchSystem opens and closes. Set up by the game scene's world builder; no behaviour.

#include "platform/object/Component.h"

namespace platform {
class Transform;
}

namespace GAME {

class HoleRefs : public platform::Component {
public:
    platform::Transform* leftDoor = nullptr;
    platform::Transform* rightDoor = nullptr;
};

}  // namespace GAME
