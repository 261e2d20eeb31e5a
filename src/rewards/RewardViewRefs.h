#pragma once
// RewardViewRefs: the reward screen (Refs::RewardView), a component on its panel; RewardStuffRefs is
// one reward line. Pointers are non-owning.
//   view            the screen's panel
//   closedChest     the closed chest picture (it shakes)
//   openedChest     the opened chest picture in the same place; its alpha is its visibility
//   openBtn         opens the chest        (on openBtnView)
//   claimButton     takes the reward       (on claimBtnView)
//   rewardStuffs    one line per kind: CoinsAtLobby, Lives, Hints (each found by its stuff)
//   rewardStuffView the panel of the lines

#include <vector>

#include "core/Enums.h"
#include "platform/object/Component.h"

namespace platform {
class Button;
class Image;
class Text;
class ViewPanel;
}  // namespace platform

namespace GAME {

class RewardStuffRefs : public platform::Component {
public:
    EnumStuff stuff = EnumStuff::None;
    platform::Text* countText = nullptr;
};

class RewardViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Image* closedChest = nullptr;
    platform::Image* openedChest = nullptr;
    platform::Button* openBtn = nullptr;
    platform::Button* claimButton = nullptr;
    std::vector<RewardStuffRefs*> rewardStuffs;
    platform::ViewPanel* rewardStuffView = nullptr;
    platform::ViewPanel* openBtnView = nullptr;
    platform::ViewPanel* claimBtnView = nullptr;
};

}  // namespace GAME
