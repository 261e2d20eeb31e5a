#pragma once
// GetMoreLivesViewRefs: the get-more-lives pop-up. A component of the game scene, reached as
// Refs::GetMoreLivesView; pointers are non-owning.
//   view                     the pop-up's panel (shown and hidden with its animation)
//   shade                    its own dim, shown only over another pop-up (the pause or level-failed
//                            view), so that the pop-up beneath takes no touches
//   livesLeftCountText       the real number of lives
//   timeLeftForNextLifeText  "mm:ss" to the next life, or "Full"
//   closeBtn                 closes the pop-up
//   getMoreBtnByAds          the video button (its object is active only while a video is ready)
//   getMoreBtnByPurchase     the coin button (rewardText and costText)

#include "platform/object/Component.h"

namespace platform {
class Button;
class Text;
class ViewPanel;
}  // namespace platform

namespace GAME {

class GetMoreBtnRefs;

class GetMoreLivesViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::ViewPanel* shade = nullptr;
    platform::Text* livesLeftCountText = nullptr;
    platform::Text* timeLeftForNextLifeText = nullptr;
    platform::Button* closeBtn = nullptr;
    GetMoreBtnRefs* getMoreBtnByAds = nullptr;
    GetMoreBtnRefs* getMoreBtnByPurchase = nullptr;
};

}  // namespace GAME
