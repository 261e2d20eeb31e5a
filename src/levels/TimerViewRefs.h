#pragma once
// TimerViewRefs: the level timer's panel and its "mm:ss" label. A component of the game scene,
// reached as Refs::TimerView; pointers are non-owning.

#include "platform/object/Component.h"

namespace platform {
class Text;
class ViewPanel;
}  // namespace platform

namespace GAME {

class TimerViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Text* timerText = nullptr;
};

}  // namespace GAME
