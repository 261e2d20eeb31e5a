#pragma once
// TimerViewRefs: the level timer's panel and its "mm:ss" label. A component of the game scene,
// reached as Refs::TimerView; pointers are non-owning.
//   pill, pulse       the pill's picture and the part that pulses (may be null: no warning look)
//   warning           the last seconds' look: from `seconds` left down to 0 the pill takes
//                     `pillColor` and the label `textColor`, and pulses to `pulseScale` once every
//                     `pulsePeriod` seconds of game time; above it the pill keeps its own colours

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {
class Image;
class Text;
class Transform;
class ViewPanel;
}  // namespace platform

namespace GAME {

struct TimerWarningLook {
    int seconds = 10;
    platform::Color pillColor{1.0f};
    platform::Color textColor{1.0f};
    float pulseScale = 1.0f;
    float pulsePeriod = 1.0f;
};

class TimerViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Text* timerText = nullptr;
    platform::Image* pill = nullptr;
    platform::Transform* pulse = nullptr;
    TimerWarningLook warning;
};

}  // namespace GAME
