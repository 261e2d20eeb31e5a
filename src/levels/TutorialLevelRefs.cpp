/*
 * Builds the scene form of the tutorial level: one child object per authored point, and catalogue
 * models in place of recipe names.
 */
#include "levels/TutorialLevelRefs.h"

#include <string>

#include "levels/LevelsContent.h"
#include "platform/engine/Engine.h"

namespace GAME {

TutorialLevelRefs& CreateTutorialLevelRefs(platform::Engine& engine, const TutorialLevelContent& level,
                                           const ItemCatalogue& catalogue, platform::Transform* parent) {
    platform::GameObject& root = engine.CreateObject("TutorialLevel", parent);
    auto& refs = root.AddComponent<TutorialLevelRefs>();
    refs.points.reserve(level.points.size());
    // Order matters: point i belongs to groupIds[i], so ids {0, 1, 0} give points 0 and 2 the same
    // model.
    for (std::size_t i = 0; i < level.points.size(); ++i) {
        platform::GameObject& point =
            engine.CreateObject("TutorialPoint" + std::to_string(i), &root.transform);
        point.transform.SetPosition(level.points[i]);
        refs.points.push_back(&point.transform);
    }
    refs.models.reserve(level.models.size());
    // One entry per name, in the authored order, because group ids index this list.
    for (const std::string& name : level.models) refs.models.push_back(catalogue.FindModel(name));
    refs.groupIds = level.groupIds;
    return refs;
}

}  // namespace GAME
