#pragma once
// HintsAtLevelViewRefs: the hint button of a level. A component of the game scene, reached as
// Refs::HintsAtLevelView; pointers are non-owning.
//   view             the button's panel (EnumView::Hints)
//   countText        the number of hints shown (TempData.visibleHints)
//   nonZeroHintsObj  the badge with the count, active while the player has hints
//   plusObj          the plus sign, active while the player has none (the button then opens the offer)
//   btn              the hint button (the fly-to-counter effect aims at it)
//   coolDownImage    optional: an overlay drawn over the icon during the cool-down after a use; its
//                    radial fill shows the share of the cool-down still to run

#include "platform/object/Component.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class ViewPanel;
}  // namespace platform

namespace GAME {

class HintsAtLevelViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Text* countText = nullptr;
    platform::GameObject* nonZeroHintsObj = nullptr;
    platform::GameObject* plusObj = nullptr;
    platform::Button* btn = nullptr;
    platform::Image* coolDownImage = nullptr;
};

}  // namespace GAME
