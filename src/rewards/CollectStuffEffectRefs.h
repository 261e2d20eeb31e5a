#pragma once
// CollectStuffEffectRefs: the scene side of the fly-to-counter effect (Refs::CollectStuffEffects), one
// StuffRefs per kind; the first element of the wanted type is used. Pointers are non-owning.
//   spawnZone       the area in which a request's icons appear
//   coinsAddedText  the kind's floating "+N" text
//   destination     the counter the icons fly to; it bounces as each lands
//   parent          where icons are created (a rectangle of a screen canvas)

#include <vector>

#include "core/Enums.h"

namespace platform {
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace GAME {

struct StuffRefs {
    EnumStuff type = EnumStuff::None;
    platform::RectTransform* spawnZone = nullptr;
    platform::Text* coinsAddedText = nullptr;
    platform::Transform* destination = nullptr;
    platform::Transform* parent = nullptr;
};

struct CollectStuffEffectRefs {
    std::vector<StuffRefs> stuffs;
};

inline StuffRefs* FindStuffRefs(CollectStuffEffectRefs& refs, EnumStuff type) {
    for (StuffRefs& s : refs.stuffs)
        if (s.type == type) return &s;
    return nullptr;
}

}  // namespace GAME
