#include "scenes/WorldRendering.h"

#include <cstdint>

#include "items/HoleRefs.h"
#include "levels/ItemModelRefs.h"
#include "platform/engine/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"

namespace GAME {

platform::Pit PitOf(const HoleRefs& hole, float depth) {
    platform::Pit pit;
    if (!hole.cover) return pit;
    const platform::Collider* lid = hole.cover->GetObject().GetComponent<platform::Collider>();
    if (!lid || lid->shapes.empty()) return pit;
    const platform::Vec3 centre = hole.cover->TransformPoint(lid->shapes[0].position);
    pit.center = platform::Vec2(centre.x, centre.z);
    pit.halfSize = lid->shapes[0].size.x * 0.5f * hole.cover->GetLossyScale().x;
    pit.depth = depth;
    return pit;
}

#if defined(PAIRDROP_DESKTOP) || defined(PAIRDROP_WEB)

namespace {

// The sky over the box and the warm light at its foot (sRGB, the backdrop is drawn as given).
const platform::Vec3 kBackdropTop(0.64f, 0.83f, 0.95f);
const platform::Vec3 kBackdropBottom(0.99f, 0.90f, 0.82f);

// A soft disc under each item that fades out as the item rises three units; none for an item that
// has sunk into the hole.
platform::ContactShadows Shadows() {
    platform::ContactShadows s;
    s.opacity = 0.55f;
    s.fadeHeight = 3.0f;
    s.spread = 1.15f;
    s.growth = 0.25f;
    s.lift = 0.004f;
    s.hideBelow = -0.2f;
    return s;
}

platform::MeshPart::Shape ShapeOf(PartShape s) {
    switch (s) {
        case PartShape::Box:
            return platform::MeshPart::Shape::Box;
        case PartShape::Sphere:
            return platform::MeshPart::Shape::Sphere;
        case PartShape::Cylinder:
            return platform::MeshPart::Shape::Cylinder;
        case PartShape::Cone:
            return platform::MeshPart::Shape::Cone;
        case PartShape::Torus:
            return platform::MeshPart::Shape::Torus;
        case PartShape::Capsule:
            return platform::MeshPart::Shape::Capsule;
    }
    return platform::MeshPart::Shape::Box;
}

void SubmitItems(const platform::Scene& scene, platform::Renderer& renderer) {
    for (const auto& object : scene.Objects()) {
        if (!object || object->IsDestroyed() || !object->IsActiveInHierarchy()) continue;
        const ItemMesh* mesh = object->GetComponent<ItemMesh>();
        if (!mesh || !mesh->IsEnabled() || !mesh->recipe) continue;
        if (!renderer.HasMesh(mesh->recipe)) {
            std::vector<platform::MeshPart> parts;
            for (const ItemPart& p : mesh->recipe->parts)
                parts.push_back(
                    platform::MeshPart{ShapeOf(p.shape), p.size, p.position, p.rotation, p.color});
            renderer.BuildMesh(mesh->recipe, parts);
        }
        renderer.SubmitItem(mesh->recipe, object->transform.LocalToWorld());
    }
}

// The world feed: remembers where the look was found, so that a frame looks it up by id.
class WorldFeed {
public:
    explicit WorldFeed(platform::Engine& engine) : _engine(&engine) {}

    void operator()(platform::Renderer& renderer) {
        if (_engine->ActiveScene()) SubmitItems(*_engine->ActiveScene(), renderer);
        SubmitItems(_engine->PersistentScene(), renderer);
        const WorldLook* look = Look();
        if (!look) return;
        VisitBoxPieces(*look, [&](const platform::Mat4& world, const platform::Vec3& color) {
            renderer.SubmitBox(world, color);
        });
        if (look->hole) renderer.SetPit(PitOf(*look->hole, look->pitDepth));
    }

private:
    const WorldLook* Look() {
        if (const platform::GameObject* o = _engine->FindByInstanceId(_lookObject))
            if (const WorldLook* look = o->GetComponent<WorldLook>()) return look;
        _lookObject = 0;
        if (!_engine->ActiveScene()) return nullptr;
        for (const auto& object : _engine->ActiveScene()->Objects()) {  // a new scene: look for it once
            if (!object || object->IsDestroyed()) continue;
            if (const WorldLook* look = object->GetComponent<WorldLook>()) {
                _lookObject = object->InstanceId();
                return look;
            }
        }
        return nullptr;
    }

    platform::Engine* _engine;
    uint64_t _lookObject = 0;
};

}  // namespace

void AttachWorldRendering(platform::Engine& engine, platform::Renderer& renderer) {
    renderer.SetBackdrop(kBackdropTop, kBackdropBottom);
    renderer.SetContactShadows(Shadows());
    renderer.SetWorldFeed(WorldFeed(engine));
}

#endif

}  // namespace GAME
