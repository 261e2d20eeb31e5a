#pragma once
// RateUsViewRefs: the rate prompt (Refs::RateUsView): its panel and shade, the rate and not-now
// buttons, and a note line that tells the player when the page could not be opened.

#include "platform/object/Component.h"

namespace platform {
class Button;
class Text;
class ViewPanel;
}  // namespace platform

namespace GAME {

class RateUsViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::ViewPanel* shadeView = nullptr;
    platform::Button* notNowBtn = nullptr;
    platform::Button* rateBtn = nullptr;
    platform::Text* noteText = nullptr;
};

}  // namespace GAME
