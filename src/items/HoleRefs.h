#pragma once
// HoleRefs (Refs::Hole): the two sliding doors under the hole, which the match effect of
// ItemsMatchSystem opens and closes, and the lid over the opening (its collider's box is the hole's
// square, which the world's drawing darkens as a pit). Set up by the game scene's world builder; no
// behaviour.

#include "platform/object/Component.h"

namespace platform {
class Transform;
}

namespace GAME {

class HoleRefs : public platform::Component {
public:
    platform::Transform* leftDoor = nullptr;
    platform::Transform* rightDoor = nullptr;
    platform::Transform* cover = nullptr;
};

}  // namespace GAME
