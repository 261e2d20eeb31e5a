#pragma once
// LevelFailedViewRefs: the level-failed view's panel and its two buttons. A component of the game
// scene, reached as Refs::LevelFailedView; pointers are non-owning.
//   view        the panel (shown and hidden with its animation)
//   restartBtn  restarts the level while a life is left, otherwise opens the get-more-lives offer
//   lobbyBtn    leaves the level for the lobby

#include "platform/object/Component.h"

namespace platform {
class Button;
class ViewPanel;
}  // namespace platform

namespace GAME {

class LevelFailedViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Button* restartBtn = nullptr;
    platform::Button* lobbyBtn = nullptr;
};

}  // namespace GAME
