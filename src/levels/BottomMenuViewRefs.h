#pragma once
// BottomMenuViewRefs: the bottom menu's panel and its three buttons (shop, main menu, leaderboard),
// drawn as authored with no behaviour attached. Components of the game scene, reached as
// Refs::BottomMenuView; pointers are non-owning.

#include "platform/object/Component.h"

namespace platform {
class Button;
class GameObject;
class Text;
class ViewPanel;
}  // namespace platform

namespace GAME {

// One bottom-menu button: its plain and highlighted icons, its label and the button itself.
class BottomMenuBtnRefs : public platform::Component {
public:
    platform::GameObject* normalIcon = nullptr;
    platform::GameObject* boldIcon = nullptr;
    platform::Text* text = nullptr;
    platform::Button* btn = nullptr;
};

class BottomMenuViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    BottomMenuBtnRefs* shopBtn = nullptr;
    BottomMenuBtnRefs* mainMenuBtn = nullptr;
    BottomMenuBtnRefs* leaderboardBtn = nullptr;
};

}  // namespace GAME
