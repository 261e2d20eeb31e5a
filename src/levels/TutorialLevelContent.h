#pragma once
// TutorialLevelContent: the authored tutorial level (content/settings/TutorialLevel.json) as read at
// start-up, before any scene exists: the items' world positions, the recipe names of the tutorial's
// models (indexed by group id) and one group id per point. The loader (Content) checks it: one group
// id per point, every id indexing `models`, every name in the catalogue and listed once, an even
// number of items per group (a group that cannot be paired could never be cleared) and every point
// inside the box. TutorialLevelRefs is built from it in the game scene.

#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace GAME {

struct TutorialLevelContent {
    std::vector<platform::Vec3> points;
    std::vector<std::string> models;
    std::vector<int> groupIds;
};

template <class V>
void VisitFields(TutorialLevelContent& s, V& v) {
    v("points", s.points);
    v("models", s.models);
    v("groupIds", s.groupIds);
}

}  // namespace GAME
