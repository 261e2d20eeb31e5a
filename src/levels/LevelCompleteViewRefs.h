#pragma once
// LevelCompleteViewRefs: the level-complete view's panel, its title and its two buttons. A component
// of the game scene, reached as Refs::LevelCompleteView; pointers are non-owning.
//   view               the panel (shown and hidden with its animation)
//   levelCompleteText  "Level {0} Clear!" with the number of the level just won
//   nextLevelBtn       starts the next level; its object is inactive while a chest is full
//   lobbyBtn           back to the lobby; always there

#include "platform/object/Component.h"

namespace platform {
class Button;
class Text;
class ViewPanel;
}  // namespace platform

namespace GAME {

class LevelCompleteViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Text* levelCompleteText = nullptr;
    platform::Button* nextLevelBtn = nullptr;
    platform::Button* lobbyBtn = nullptr;
};

}  // namespace GAME
