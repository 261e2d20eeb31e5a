#pragma once
// ChestsRefs: the lobby's two chest widgets (Refs::Chests). A plain record owned by the scene; each
// ChestProgressViewRefs is a component on its widget's card. Pointers are non-owning.
//   chest          the chest the widget shows
//   inProgressObj  shown while the chest is filling (the bar and its counter)
//   progressText   the "{0}/{1}" counter
//   fillImage      the bar's fill rectangle, slid horizontally between the settings' x range
//   collectObj     shown when the chest is full (the glowing open button)
//   btn            opens a full chest
//   chestImage     the chest picture: icons flying to the chest land on it and it bounces

#include <vector>

#include "core/Enums.h"
#include "platform/object/Component.h"

namespace platform {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace platform

namespace GAME {

class ChestProgressViewRefs : public platform::Component {
public:
    EnumChest chest = EnumChest::None;
    platform::GameObject* inProgressObj = nullptr;
    platform::Text* progressText = nullptr;
    platform::RectTransform* fillImage = nullptr;
    platform::GameObject* collectObj = nullptr;
    platform::Button* btn = nullptr;
    platform::RectTransform* chestImage = nullptr;
};

struct ChestsRefs {
    std::vector<ChestProgressViewRefs*> chestProgresses;
};

// The first widget of `chest`, or null.
inline ChestProgressViewRefs* FindChestWidget(const ChestsRefs& refs, EnumChest chest) {
    for (ChestProgressViewRefs* w : refs.chestProgresses)
        if (w && w->chest == chest) return w;
    return nullptr;
}

}  // namespace GAME
