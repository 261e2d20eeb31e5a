#pragma once
// TimeIsUpViewRefs: the time-is-up pop-up, which offers extra seconds when the level timer ran out. A
// component of the game scene, reached as Refs::TimeIsUpView; pointers are non-owning.
//   view                  the pop-up's panel (shown and hidden with its animation)
//   closeBtn              refuses the offer (the level-failed view follows)
//   getMoreBtnByAd        the video button (its object is active only while a rewarded video is ready)
//   getMoreBtnByPurchase  the coin button (rewardText and costText)

#include "platform/object/Component.h"

namespace platform {
class Button;
class ViewPanel;
}  // namespace platform

namespace GAME {

class GetMoreBtnRefs;

class TimeIsUpViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Button* closeBtn = nullptr;
    GetMoreBtnRefs* getMoreBtnByAd = nullptr;
    GetMoreBtnRefs* getMoreBtnByPurchase = nullptr;
};

}  // namespace GAME
