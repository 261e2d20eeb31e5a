#pragma once
// StarsMultiplierViewRefs: the in-level multiplier widget. A component of the game scene, reached as
// Refs::StarsMultiplierView; pointers are non-owning.
//   view            the widget's panel
//   imageToRotate   the dial part that turns with the drain (about the screen-facing z axis)
//   multiplierText  "{n}X"

#include "platform/object/Component.h"

namespace platform {
class Text;
class Transform;
class ViewPanel;
}  // namespace platform

namespace GAME {

class StarsMultiplierViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Transform* imageToRotate = nullptr;
    platform::Text* multiplierText = nullptr;
};

}  // namespace GAME
