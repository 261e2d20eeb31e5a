#pragma once
// CoinsViewRefs: the lobby's coin counter in the top menu. A component of the game scene, reached as
// Refs::CoinsView; pointers are non-owning.
//   btn             the whole counter (no handler in the game; the fly-to-counter effect aims at it)
//   coinsCountText  the balance shown (TempData.coinsVisible)
//   coinsAddedText  the floating "+{0}" the fly-to-counter effect fills and animates; starts at alpha 0
//   canvas          the counter's nested canvas: its overrideSorting lifts the counter above other panels

#include "platform/object/Component.h"

namespace platform {
class Button;
class Canvas;
class Text;
}  // namespace platform

namespace GAME {

class CoinsViewRefs : public platform::Component {
public:
    platform::Button* btn = nullptr;
    platform::Text* coinsCountText = nullptr;
    platform::Text* coinsAddedText = nullptr;
    platform::Canvas* canvas = nullptr;
};

}  // namespace GAME
