#pragma once
// GetMoreBtnRefs: one offer button of the three "get more" offers (extra time, lives, hints). A
// component on the button's own object, so activating or deactivating that object shows or hides the
// whole button; pointers are non-owning.
//   btn         the button the player presses
//   rewardText  what the button gives, written "+" followed by the amount
//   costText    the price in coins; only purchase buttons have one (null on a video button, which
//               nobody writes a price into)

#include "platform/object/Component.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace GAME {

class GetMoreBtnRefs : public platform::Component {
public:
    platform::Button* btn = nullptr;
    platform::Text* rewardText = nullptr;
    platform::Text* costText = nullptr;
};

}  // namespace GAME
