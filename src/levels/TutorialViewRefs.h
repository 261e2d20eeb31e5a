#pragma once
// TutorialViewRefs: the tutorial's hint overlay. A component of the game scene, reached as
// Refs::TutorialView; pointers are non-owning.
//   view          the overlay panel
//   viewRect      the rectangle covering the overlay; screen points are mapped into its corners
//   animator      an animator on the overlay; the logic never drives it, so it may stay null
//   handImage     the hand that fades in over an item and slides to the hole
//   pointerImage  the pointer that fades in and out at its authored place
//   holeCenter    the overlay point over the hole, where the hand's slide ends

#include "platform/object/Component.h"

namespace platform {
class Image;
class RectTransform;
class Transform;
class ViewPanel;
}  // namespace platform

namespace GAME {

class TutorialViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::RectTransform* viewRect = nullptr;
    platform::Component* animator = nullptr;
    platform::Image* handImage = nullptr;
    platform::Image* pointerImage = nullptr;
    platform::Transform* holeCenter = nullptr;
};

}  // namespace GAME
