#pragma once
// LevelsRefs (Refs::Levels): a plain record of scene transforms set up by the game scene's world
// builder. itemsParent holds every item wrapper; the three hole transforms give, by their world
// positions, the hole's left and right places and its centre (ItemsMatchSystem).

namespace platform {
class Transform;
}

namespace GAME {

struct LevelsRefs {
    platform::Transform* itemsParent = nullptr;
    platform::Transform* holeLeftPoint = nullptr;
    platform::Transform* holeRightPoint = nullptr;
    platform::Transform* holeCenter = nullptr;
};

}  // namespace GAME
