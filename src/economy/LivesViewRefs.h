#pragma once
// LivesViewRefs: the lives counter beside the top menu. A component of the game scene, reached as
// Refs::LivesView; pointers are non-owning.
//   btn            the whole counter (the get-more-lives offer answers its click)
//   livesLeftText  the number of lives shown
//   timeLeftText   time to the next life ("mm:ss") or "Full"

#include "platform/object/Component.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace GAME {

class LivesViewRefs : public platform::Component {
public:
    platform::Button* btn = nullptr;
    platform::Text* livesLeftText = nullptr;
    platform::Text* timeLeftText = nullptr;
};

}  // namespace GAME
