#pragma once
// TopMenuViewRefs: the top menu's panel and its settings button (the settings view answers the click).
// A component of the game scene, reached as Refs::TopMenuView; pointers are non-owning.

#include "platform/object/Component.h"

namespace platform {
class Button;
class ViewPanel;
}  // namespace platform

namespace GAME {

class TopMenuViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Button* openSettingsBtn = nullptr;
};

}  // namespace GAME
