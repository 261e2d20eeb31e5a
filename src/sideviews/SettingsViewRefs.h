#pragma once
// SettingsViewRefs: the settings pop-up (Refs::SettingsView): its panel and shade, the close, support,
// sounds and vibrations buttons, the two looks of each switch, and a note line that tells the player
// when the support page could not be opened. Pointers are non-owning.

#include "platform/object/Component.h"

namespace platform {
class Button;
class GameObject;
class Text;
class ViewPanel;
}  // namespace platform

namespace GAME {

class SettingsViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::ViewPanel* shadeView = nullptr;
    platform::Button* closeBtn = nullptr;
    platform::Button* supportBtn = nullptr;
    platform::Button* soundsBtn = nullptr;
    platform::Button* vibrationsBtn = nullptr;
    platform::GameObject* soundsOnObj = nullptr;
    platform::GameObject* soundsOffObj = nullptr;
    platform::GameObject* vibrationsOnObj = nullptr;
    platform::GameObject* vibrationsOffObj = nullptr;
    platform::Text* noteText = nullptr;
};

}  // namespace GAME
