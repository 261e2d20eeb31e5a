#pragma once
// StarsMultiplierViewRefs: the in-level multiplier widget. A component of the game scene, reached as
// Refs::StarsMultiplierView; pointers are non-owning.
//   view            the widget's panel
//   imageToRotate   the dial part that turns with the drain (about the screen-facing z axis)
//   multiplierText  "{n}X"
//   body            the dial's face and parts, which grow with the multiplier (null: no growth)
//   drainRing       a ring over the track whose radial fill is the multiplier's remaining life
//   look            growth per step above 1X up to maxScale; stepColors[n - 2] colours the ring and
//                   the number at nX (the last one from there on), calmText the number at 1X

#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {
class Image;
class Text;
class Transform;
class ViewPanel;
}  // namespace platform

namespace GAME {

struct MultiplierDialLook {
    float growPerStep = 0.0f;
    float maxScale = 1.0f;
    std::vector<platform::Color> stepColors;
    platform::Color calmText{1.0f};
};

class StarsMultiplierViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Transform* imageToRotate = nullptr;
    platform::Text* multiplierText = nullptr;
    platform::Transform* body = nullptr;
    platform::Image* drainRing = nullptr;
    MultiplierDialLook look;
};

}  // namespace GAME
