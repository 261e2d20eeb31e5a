#pragma once
// Item models: the authored recipes (content/models/*.json) and ItemModelRefs, the description on
// every model template and instance.
//
// A recipe is a handful of primitive parts with colours; the same recipe gives the mesh (drawn by the
// renderer through ItemMesh) and the compound collider. The catalogue's templates are ItemModelRefs
// owned by the loaded Content and never attached to an object; Instantiate() makes a live instance.

#include <string>
#include <vector>

#include "levels/LevelsSettings.h"
#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {
class Engine;
class Transform;
struct ColliderShape;
}  // namespace platform

namespace GAME {

enum class PartShape { Box, Sphere, Cylinder, Cone, Torus, Capsule };

struct ItemPart {
    PartShape shape = PartShape::Box;
    // Box: full extents. Sphere: diameters (an ellipsoid when they differ). Cylinder, Cone, Capsule:
    // x and z diameters, y full height. Torus: x = outer diameter, y = tube diameter.
    // Axes (what the authored recipes assume): every part is centred on `position`; cylinder, cone
    // and capsule run along local y, a cone's apex at +y; a torus's ring lies in the local xz plane.
    platform::Vec3 size{1.0f};
    platform::Vec3 position{0.0f};
    platform::Vec3 rotation{0.0f};  // Euler degrees
    platform::Color color{1.0f};
};

struct ItemRecipe {
    std::string name;
    EnumItemTag tag = EnumItemTag::None;
    bool dontUse = false;
    float sizeInPercent = 100.0f;
    platform::Vec3 rotation{0.0f};  // the template's own rotation: how the item lies on the hole
    std::vector<ItemPart> parts;
};

// What the renderer draws for an item model instance.
class ItemMesh : public platform::Component {
public:
    const ItemRecipe* recipe = nullptr;
};

class ItemModelRefs : public platform::Component {
public:
    // The collider keeps at most this many of the recipe's parts, the largest by volume, and none
    // smaller than this share of the largest.
    static constexpr std::size_t kMaxColliderShapes = 3;
    static constexpr float kMinColliderPartShare = 0.2f;

    EnumItemTag tag = EnumItemTag::None;
    bool dontUse = false;
    float sizeInPercent = 100.0f;
    const ItemRecipe* recipe = nullptr;

    // Euler angles (degrees) of the template's own rotation.
    platform::Vec3 TemplateEulerAngles() const;
    // A live instance: an object named after the recipe at `position` with identity rotation, carrying
    // the recipe's Collider shapes, an ItemMesh and its own ItemModelRefs (fields copied from this one),
    // and for a thin item a child "PickArea" with its touch area.
    ItemModelRefs& Instantiate(platform::Engine& engine, const platform::Vec3& position) const;
    // The same, created under `parent` (keeping the world position, world rotation identity) before its
    // components come alive, so that the collider joins the parent's body at once.
    ItemModelRefs& Instantiate(platform::Engine& engine, const platform::Vec3& position,
                               platform::Transform* parent) const;

    // The compound collider of a recipe, one shape per part, in the model's local space (appended to
    // `out`): Box as is; Sphere as a sphere of the largest half-diameter, or a box of its extents when
    // it is strongly flattened; Cylinder, Cone, Capsule with the larger of the x/z radii; Torus as a
    // short cylinder of its outer diameter and tube height.
    static void BuildColliderShapes(const ItemRecipe& recipe, std::vector<platform::ColliderShape>& out);
    // Thin items (a knife, a banana) are hard to touch: when the recipe's largest part is below this
    // width (the middle of its three extents) the item gets a touch area, a box of the recipe's bounds
    // made at least this wide every way, on the pick layer (a collider of its own: the body stays as
    // thin as drawn).
    static constexpr float kMinPickWidth = 0.42f;
    // The touch area of a recipe, in the model's local space; false when the item is wide enough.
    static bool PickAreaOf(const ItemRecipe& recipe, platform::ColliderShape& out);
    // The collider shape that stands for one part.
    static platform::ColliderShape ColliderShapeOf(const ItemPart& part);
};

}  // namespace GAME
