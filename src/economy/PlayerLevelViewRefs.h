#pragma once
// PlayerLevelViewRefs: the lobby's player-level widget. A component of the game scene, reached as
// Refs::PlayerLevelView; pointers are non-owning.
//   levelText  the player level shown (visualLevel + 1)
//   fillImage  the experience bar, its fillAmount showing the experience

#include "platform/object/Component.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace GAME {

class PlayerLevelViewRefs : public platform::Component {
public:
    platform::Text* levelText = nullptr;
    platform::Image* fillImage = nullptr;
};

}  // namespace GAME
