#pragma once
// CoinsAtLevelViewRefs: the coin counter shown during a level beside the coin offers. A component of
// the game scene, reached as Refs::CoinsAtLevelView; pointers are non-owning.
//   view             its panel (EnumView::CoinsAtLevel)
//   coinsAmountText  the balance shown (TempData.coinsVisible)

#include "platform/object/Component.h"

namespace platform {
class Text;
class ViewPanel;
}  // namespace platform

namespace GAME {

class CoinsAtLevelViewRefs : public platform::Component {
public:
    platform::ViewPanel* view = nullptr;
    platform::Text* coinsAmountText = nullptr;
};

}  // namespace GAME
