#pragma once
// GetMoreHintsViewRefs: the get-more-hints pop-up, opened from the hint button at 0 hints. A component
// of the game scene, reached as Refs::GetMoreHintsView; pointers are non-owning.
//   view                  the pop-up's panel (shown and hidden with its animation)
//   shade                 the pop-up's own dim over the level
//   closeBtn              closes the pop-up
//   getMoreBtnByAd        the video button (its object is active only while a video is ready)
//   getMoreBtnByPurchase  the coin button (rewardText and costText)

#include "platform/object/Component.h"

namespace platform {
class Button;
class ViewPanel;
}  // namespace platform

namespace GAME {

class GetMoreBtnRefs;

class GetMoreHintsViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::ViewPanel* shade = nullptr;
    platform::Button* closeBtn = nullptr;
    GetMoreBtnRefs* getMoreBtnByAd = nullptr;
    GetMoreBtnRefs* getMoreBtnByPurchase = nullptr;
};

}  // namespace GAME
