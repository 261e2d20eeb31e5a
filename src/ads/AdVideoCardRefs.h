#pragma once
// AdVideoCardRefs: the full-screen card on which our simulated ad network's "video" plays (built by
// BuildAdVideoCard, drawn above every other canvas). Read by AdVideoCardSystem and, to act on it as a
// player would, by the bot.

#include "platform/object/Component.h"

namespace platform {
class Button;
class RectTransform;
class Text;
class ViewPanel;
}  // namespace platform

namespace GAME {

class AdVideoCardRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;         // the whole card; takes every touch while shown
    platform::Button* clickBtn = nullptr;        // the card itself: a tap is a click on the advert
    platform::Text* countdownText = nullptr;     // "Reward in 5", then "Reward earned!"
    platform::Button* skipBtn = nullptr;         // the early close, shown during the countdown
    platform::Button* closeBtn = nullptr;        // shown when the countdown is over
    platform::RectTransform* picture = nullptr;  // the animated picture (spins and bobs in real time)
    float pictureY = 0.0f;                       // the picture's resting height (anchored y)
};

}  // namespace GAME
