#pragma once
// BoxRefs (Refs::Box): the box's side walls, which BoxEnlargeSystem moves sideways to fit the screen
// at every level start, and what the camera needs to frame the whole box on every screen shape. Set
// up by the game scene's world builder; no behaviour.

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {
class Transform;
}

namespace GAME {

class BoxRefs : public platform::Component {
public:
    platform::Transform* leftWall = nullptr;
    platform::Transform* rightWall = nullptr;

    // The box seen by the camera: its outer faces front to back and floor bottom to wall top (the
    // sides come from the fitted walls), and the band of the screen it is framed into, in reference
    // pixels of the UI canvas (which scales with the screen's width). No band (referenceWidth 0): the
    // camera stays where it was built.
    struct Frame {
        float wallThickness = 0.0f;
        float nearZ = 0.0f, farZ = 0.0f;
        float bottomY = 0.0f, topY = 0.0f;
        float referenceWidth = 0.0f;
        float top = 0.0f, bottom = 0.0f, side = 0.0f;
        platform::Vec3 cameraEulerAngles{0.0f};
    };
    Frame frame;
};

}  // namespace GAME
