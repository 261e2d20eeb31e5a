#pragma once
// PauseViewRefs and PauseBtnViewRefs: the pause view and the pause button of a level. Components of
// the game scene, reached as Refs::PauseView and Refs::PauseBtnView; pointers are non-owning.
//   PauseViewRefs     view (the pop-up's panel), restartBtn, lobbyBtn (home), closeBtn (back to the level)
//   PauseBtnViewRefs  view (the button's panel), btn

#include "platform/object/Component.h"

namespace platform {
class Button;
class ViewPanel;
}  // namespace platform

namespace GAME {

class PauseViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Button* restartBtn = nullptr;
    platform::Button* lobbyBtn = nullptr;
    platform::Button* closeBtn = nullptr;
};

class PauseBtnViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Button* btn = nullptr;
};

}  // namespace GAME
