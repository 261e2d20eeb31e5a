#pragma once
// StarsViewRefs: the in-level stars counter. A component of the game scene, reached as
// Refs::StarsView; pointers are non-owning.
//   view         the counter's panel
//   starsText    the stars earned in the level (the visible count)
//   levelText    "Level {0}"
//   starsPath    the flight path's points, the first being the launch point; their world positions
//                are read when a batch starts (UI points: screen pixels)
//   starsParent  where flying stars are created
//   icon         the star beside the number, which bounces as stars land
//   counter      the counter's pill, which pops to counterPopScale with the icon (null: no pop)

#include <vector>

#include "platform/object/Component.h"

namespace platform {
class RectTransform;
class Text;
class Transform;
class ViewPanel;
}  // namespace platform

namespace GAME {

class StarsViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Text* starsText = nullptr;
    platform::Text* levelText = nullptr;
    std::vector<platform::Transform*> starsPath;
    platform::RectTransform* starsParent = nullptr;
    platform::Transform* icon = nullptr;
    platform::Transform* counter = nullptr;
    float counterPopScale = 1.0f;
};

}  // namespace GAME
