#pragma once
// TutorialLevelRefs (Refs.TutorialLevel): the tutorial level's scene set-up. `points` are the item
// places (world positions), `models` the tutorial's model templates indexed by group id, `groupIds`
// one per point, parallel to `points`. Read by the tutorial system; nothing here has behaviour.
//
// CreateTutorialLevelRefs builds it from the loaded content: an object "TutorialLevel" with one child
// "TutorialPoint<i>" per authored point and the models resolved to the catalogue's templates. The
// content loader has already checked the lists, so every group id indexes `models`.

#include <vector>

#include "platform/object/Component.h"

namespace platform {
class Engine;
class Transform;
}  // namespace platform

namespace GAME {

class ItemModelRefs;
struct ItemCatalogue;
struct TutorialLevelContent;

class TutorialLevelRefs : public platform::Component {
public:
    std::vector<platform::Transform*> points;
    std::vector<ItemModelRefs*> models;
    std::vector<int> groupIds;
};

// `catalogue` must outlive the scene (the models point at its templates).
TutorialLevelRefs& CreateTutorialLevelRefs(platform::Engine& engine, const TutorialLevelContent& level,
                                           const ItemCatalogue& catalogue,
                                           platform::Transform* parent = nullptr);

}  // namespace GAME
