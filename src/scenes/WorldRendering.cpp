/*
 * Turns the state of the game scene into what the renderer draws: item meshes, the box, the hole
 * with its light effects, and the table with the box's shadow. WorldLook::Update reads the item
 * states and eases two amounts, hover and wait, which PitLookOf turns into rim colour and glow. On
 * desktop and web builds, AttachWorldRendering gives the renderer a WorldFeed, which walks the
 * scenes and submits the pieces when called. The feed only reads the look, so the easing depends
 * on Update alone.
 */
#include "scenes/WorldRendering.h"

#include <cstdint>

#include <algorithm>
#include <cmath>

#include "core/Datas.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "items/HoleRefs.h"
#include "items/ItemRefs.h"
#include "items/ItemStates.h"
#include "items/ItemsSettings.h"
#include "levels/ItemModelRefs.h"
#include "levels/LevelsRefs.h"
#include "platform/engine/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"

namespace GAME {

// The opening is measured from the first shape of the lid's collider, so the drawn hole matches
// what the lid covers. Without a cover, a collider or a shape, the result is a default Pit.
platform::Pit PitOf(const HoleRefs& hole, float depth) {
    platform::Pit pit;
    if (!hole.cover) return pit;
    const platform::Collider* lid = hole.cover->GetObject().GetComponent<platform::Collider>();
    if (!lid || lid->shapes.empty()) return pit;
    const platform::Vec3 centre = hole.cover->TransformPoint(lid->shapes[0].position);
    pit.center = platform::Vec2(centre.x, centre.z);
    // Half the width in world units: a shape 1.7 wide at scale 1 gives 0.85. Only x is read, so
    // the opening is taken to be square.
    pit.halfSize = lid->shapes[0].size.x * 0.5f * hole.cover->GetLossyScale().x;
    pit.depth = depth;
    return pit;
}

namespace {

// The hole's look: a warm lip round the opening that lights up under a held item, an inner shadow
// along the walls, and a soft light pulsing on the empty place while an item waits for its partner.
constexpr float kRimWidth = 0.12f, kRimHeight = 0.05f, kRimGrowth = 0.06f;
const platform::Vec3 kRimColor(0.93f, 0.55f, 0.20f);
const platform::Vec3 kRimHover(1.0f, 0.80f, 0.16f);
constexpr float kInnerShadow = 0.32f;
constexpr float kSpotRadius = 0.42f;
const platform::Vec3 kSpotColor(0.55f, 0.75f, 1.0f);
constexpr float kPulsesPerSecond = 1.4f;
constexpr float kEaseRate = 14.0f;  // per second: a tenth of a second to follow
// The box's soft shadow on the table.
constexpr float kFootShadowBlur = 1.6f, kFootShadowOpacity = 0.4f;

}  // namespace

platform::Pit PitLookOf(const WorldLook& look) {
    if (!look.hole) return platform::Pit{};
    platform::Pit pit = PitOf(*look.hole, look.pitDepth);
    pit.innerShadow = kInnerShadow;
    pit.rimWidth = kRimWidth;
    pit.rimHeight = kRimHeight;
    pit.rimGrowth = kRimGrowth;
    pit.highlight = look.hover;
    pit.rimColor = glm::mix(kRimColor, kRimHover, look.hover);
    // The wave runs between 0 and 1, 1.4 times a second. At pulseSeconds = 0 it is 0.5 and rising.
    const float wave =
        0.5f + 0.5f * std::sin(static_cast<float>(look.pulseSeconds) * kPulsesPerSecond * 6.2831853f);
    pit.spot = look.emptyPlace;
    // The eased wait may linger just above 0, so it is the glow that fades the spot out, not the
    // radius.
    pit.spotRadius = look.wait > 0.0f ? kSpotRadius : 0.0f;
    // At full wait the glow swings between 0.15 and 0.6, so the light dims but does not go out
    // between pulses.
    pit.glow = look.wait * (0.15f + 0.45f * wave);
    pit.spotColor = kSpotColor;
    return pit;
}

void WorldLook::Update() {
    const float dt = platform::Time::DeltaTime();
    // The share of the remaining gap closed this frame: about 0.23 at 60 frames a second. The cap
    // at 1 makes a frame longer than 1/14 s land on the target instead of overshooting it.
    const float ease = std::min(1.0f, dt * kEaseRate);
    float hoverTarget = 0.0f, waitTarget = 0.0f;
    // If data, settings or level references are missing, both targets stay 0 and the effects fade
    // out rather than freeze.
    if (Datas::Exists() && Settings::Items && Refs::Levels && Refs::Levels->holeCenter) {
        const TempData& temp = Datas::Temp();
        const platform::Vec3 centre = Refs::Levels->holeCenter->GetPosition();
        // An item's id is its index in Refs::Items. A bad id, an empty slot or a missing body
        // returns false and leaves `out` untouched.
        const auto positionOf = [](int id, platform::Vec3& out) {
            if (id < 0 || static_cast<std::size_t>(id) >= Refs::Items.size() || !Refs::Items[id] ||
                !Refs::Items[id]->body)
                return false;
            out = Refs::Items[id]->body->GetTransform().GetPosition();
            return true;
        };
        // The last caught id is not enough by itself: the item must still be in the Catched state.
        // The distance ignores height, so an item held high above the hole lights the rim too.
        const int held = temp.lastCatchedItemId;
        platform::Vec3 p;
        if (held >= 0 && static_cast<std::size_t>(held) < temp.items.size() &&
            HasState(temp.items[static_cast<std::size_t>(held)], EnumItemState::Catched) &&
            positionOf(held, p) &&
            glm::length(platform::Vec2(p.x - centre.x, p.z - centre.z)) <= Settings::Items->holeRadius)
            hoverTarget = 1.0f;
        // Counts the unmatched items at the hole. `waiting` ends up as the last one found, which
        // is meaningful only when the count is exactly 1; with two or more no place is lit.
        int waiting = -1, atHole = 0;
        for (const ItemTempData& item : temp.items)
            if (HasState(item, EnumItemState::AtHole) && !HasState(item, EnumItemState::Matched)) {
                ++atHole;
                waiting = item.id;
            }
        if (atHole == 1 && positionOf(waiting, p) && Refs::Levels->holeLeftPoint &&
            Refs::Levels->holeRightPoint) {
            const platform::Vec3 l = Refs::Levels->holeLeftPoint->GetPosition();
            const platform::Vec3 r = Refs::Levels->holeRightPoint->GetPosition();
            // The empty place is the one farther from the waiting item; a tie picks the right one.
            const platform::Vec3 empty = glm::distance(p, l) > glm::distance(p, r) ? l : r;
            // Not reset when the wait ends, so the light fades out where it was shown.
            emptyPlace = platform::Vec2(empty.x, empty.z);
            waitTarget = 1.0f;
        }
    }
    hover += (hoverTarget - hover) * ease;
    wait += (waitTarget - wait) * ease;
    // Easing only approaches 0, so a small threshold counts as off. Until then the phase keeps
    // running, and the glow does not jump while it fades.
    if (wait < 0.002f)
        pulseSeconds = 0.0;  // each wait starts its pulse bright-going
    else
        pulseSeconds += dt;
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
    // Reached only by a value outside the cases above, which is then drawn as a box.
    return platform::MeshPart::Shape::Box;
}

void SubmitItems(const platform::Scene& scene, platform::Renderer& renderer) {
    for (const auto& object : scene.Objects()) {
        if (!object || object->IsDestroyed() || !object->IsActiveInHierarchy()) continue;
        const ItemMesh* mesh = object->GetComponent<ItemMesh>();
        if (!mesh || !mesh->IsEnabled() || !mesh->recipe) continue;
        // The mesh is built when its recipe is first met and looked up by the recipe afterwards,
        // so items that share a recipe share one mesh. Editing a recipe's parts after that does
        // not trigger a rebuild here.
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
        // Items are already submitted by now; the box, the hole and the table need a WorldLook and
        // are skipped in a scene without one.
        if (!look) return;
        VisitBoxPieces(*look, [&](const platform::Mat4& world, const platform::Vec3& color) {
            renderer.SubmitBox(world, color);
        });
        if (look->hole) renderer.SetPit(PitLookOf(*look));
        // The table: a slab under the box reaching far past what the camera sees, darker round the
        // box's foot.
        const float x0 = detail::OuterFaceX(look->leftSide, -1.0f, 0.0f);
        const float x1 = detail::OuterFaceX(look->rightSide, 1.0f, 0.0f);
        platform::FootprintShadow foot;
        // The x extent comes from the side walls' outer faces, so the shadow follows them when
        // they move; the z extent comes from the look. Faces at -2.7 and 2.7 give centre 0 and
        // half size 2.7.
        foot.center = platform::Vec2(0.5f * (x0 + x1), 0.5f * (look->footNearZ + look->footFarZ));
        foot.halfSize = platform::Vec2(0.5f * (x1 - x0), 0.5f * (look->footFarZ - look->footNearZ));
        foot.y = look->tableY;
        foot.blur = kFootShadowBlur;
        foot.opacity = kFootShadowOpacity;
        renderer.SetFootprintShadow(foot);
        // The slab is 1 unit thick and centred half a unit below tableY, which puts its top face
        // exactly at tableY.
        renderer.SubmitBox(
            glm::translate(platform::Mat4(1.0f), platform::Vec3(0.0f, look->tableY - 0.5f, 0.0f)) *
                glm::scale(platform::Mat4(1.0f), platform::Vec3(400.0f, 1.0f, 400.0f)),
            look->tableColor);
    }

private:
    // Keeps an id rather than a pointer, so a look destroyed with its scene is simply not found
    // and the active scene is searched again. While no look exists the id stays 0 and each call
    // repeats that search.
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
    // The feed holds a plain pointer to the engine, so the engine must live for as long as the
    // renderer may call it.
    renderer.SetWorldFeed(WorldFeed(engine));
}

#endif

}  // namespace GAME
