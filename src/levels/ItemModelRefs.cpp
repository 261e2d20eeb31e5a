#include "levels/ItemModelRefs.h"

#include <algorithm>

#include "core/Layers.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

namespace GAME {

namespace {

// Below this ratio of smallest to largest diameter a sphere part (an ellipsoid) is closer to a box
// than to a ball: a leaf, a coin, a flat cap. A ball there would stick far out of the drawn shape.
constexpr float kFlatSphereRatio = 0.7f;

}  // namespace

platform::ColliderShape ItemModelRefs::ColliderShapeOf(const ItemPart& part) {
    platform::ColliderShape shape;
    shape.position = part.position;
    shape.rotation = platform::QuatFromEuler(part.rotation);
    const platform::Vec3& s = part.size;
    const float widest = std::max(s.x, s.z);
    switch (part.shape) {
        case PartShape::Box:
            shape.type = platform::ShapeType::Box;
            shape.size = s;
            break;
        case PartShape::Sphere: {
            const float largest = std::max({s.x, s.y, s.z});
            const float smallest = std::min({s.x, s.y, s.z});
            if (smallest < kFlatSphereRatio * largest) {
                shape.type = platform::ShapeType::Box;
                shape.size = s;
            } else {
                shape.type = platform::ShapeType::Sphere;
                shape.size = platform::Vec3(largest * 0.5f, 0.0f, 0.0f);
            }
            break;
        }
        case PartShape::Cylinder:
            shape.type = platform::ShapeType::Cylinder;
            shape.size = platform::Vec3(widest * 0.5f, s.y, 0.0f);
            break;
        case PartShape::Cone:
            shape.type = platform::ShapeType::Cone;
            shape.size = platform::Vec3(widest * 0.5f, s.y, 0.0f);
            break;
        case PartShape::Capsule:
            // A capsule shorter than its diameter is a ball; the recipe loader rejects it, this keeps
            // a recipe built in code from giving the physics a negative cylinder.
            shape.type = platform::ShapeType::Capsule;
            shape.size = platform::Vec3(widest * 0.5f, std::max(s.y, widest), 0.0f);
            break;
        case PartShape::Torus:
            // The ring's outline; its hole is too small to matter for items tumbling in a box.
            shape.type = platform::ShapeType::Cylinder;
            shape.size = platform::Vec3(s.x * 0.5f, s.y, 0.0f);
            break;
    }
    return shape;
}

bool ItemModelRefs::PickAreaOf(const ItemRecipe& r, platform::ColliderShape& out) {
    if (r.parts.empty()) return false;
    const auto volume = [](const ItemPart& p) { return p.size.x * p.size.y * p.size.z; };
    platform::Vec3 largest =
        std::max_element(r.parts.begin(), r.parts.end(), [&](const ItemPart& a, const ItemPart& b) {
            return volume(a) < volume(b);
        })->size;
    std::sort(&largest[0], &largest[0] + 3);
    if (!(largest[1] < kMinPickWidth)) return false;
    platform::Vec3 low(1e9f), high(-1e9f);
    for (const ItemPart& p : r.parts) {
        // The part's bounds: its box turned by its rotation (a round part lies inside it).
        const glm::mat3 turn = glm::mat3_cast(platform::QuatFromEuler(p.rotation));
        platform::Vec3 reach(0.0f);
        for (int axis = 0; axis < 3; ++axis) reach += glm::abs(turn[axis]) * (p.size[axis] * 0.5f);
        low = glm::min(low, p.position - reach);
        high = glm::max(high, p.position + reach);
    }
    const platform::Vec3 extent = high - low;
    out.type = platform::ShapeType::Box;
    out.size = glm::max(extent, platform::Vec3(kMinPickWidth));
    out.position = (low + high) * 0.5f;
    out.rotation = platform::Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

platform::Vec3 ItemModelRefs::TemplateEulerAngles() const {
    return recipe ? recipe->rotation : platform::Vec3(0.0f);
}

void ItemModelRefs::BuildColliderShapes(const ItemRecipe& r, std::vector<platform::ColliderShape>& out) {
    // The body is the recipe's big parts only: stems, beaks, eyes and trims change nothing a player
    // feels when items tumble, and every extra shape multiplies the contact tests of a crowded box.
    std::vector<std::pair<float, std::size_t>> byVolume;
    byVolume.reserve(r.parts.size());
    for (std::size_t i = 0; i < r.parts.size(); ++i) {
        const platform::Vec3& s = r.parts[i].size;
        byVolume.push_back({s.x * s.y * s.z, i});
    }
    std::stable_sort(byVolume.begin(), byVolume.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const float largest = byVolume.empty() ? 0.0f : byVolume.front().first;
    std::vector<std::size_t> kept;
    for (const auto& [volume, index] : byVolume) {
        if (kept.size() == kMaxColliderShapes || (!kept.empty() && volume < kMinColliderPartShare * largest))
            break;
        kept.push_back(index);
    }
    std::sort(kept.begin(), kept.end());  // recipe order, so the first shape is the recipe's first big part
    out.reserve(out.size() + kept.size());
    for (std::size_t index : kept) out.push_back(ColliderShapeOf(r.parts[index]));
}

ItemModelRefs& ItemModelRefs::Instantiate(platform::Engine& engine, const platform::Vec3& position) const {
    return Instantiate(engine, position, nullptr);
}

ItemModelRefs& ItemModelRefs::Instantiate(platform::Engine& engine, const platform::Vec3& position,
                                          platform::Transform* parent) const {
    platform::GameObject& object =
        engine.CreateObject(recipe ? recipe->name : std::string("ItemModel"), parent);
    // Inactive while it is assembled: the collider must have its shapes when it comes alive.
    object.SetActive(false);
    object.transform.SetPosition(position);
    object.transform.SetRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (recipe) {
        auto& collider = object.AddComponent<platform::Collider>();
        BuildColliderShapes(*recipe, collider.shapes);
        object.AddComponent<ItemMesh>().recipe = recipe;
        platform::ColliderShape pick;
        if (PickAreaOf(*recipe, pick)) {
            platform::GameObject& area = engine.CreateObject("PickArea", &object.transform);
            area.layer = kPickLayer;
            auto& touch = area.AddComponent<platform::Collider>();
            touch.joinsBody = false;
            touch.shapes.push_back(pick);
        }
    }
    auto& refs = object.AddComponent<ItemModelRefs>();
    refs.tag = tag;
    refs.dontUse = dontUse;
    refs.sizeInPercent = sizeInPercent;
    refs.recipe = recipe;
    object.SetActive(true);
    return refs;
}

}  // namespace GAME
