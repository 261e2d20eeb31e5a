#pragma once
// WorldRendering: what the renderer draws of the game's 3D world, handed over every frame: the items
// (every live, enabled ItemMesh with its object's LocalToWorld; a recipe's mesh is built the first
// time it is seen), the box's static pieces with their colours, the pit under the hole and the look of
// the backdrop and the contact shadows.
//
// WorldLook sits on the game scene's "Box" object (GameWorld builds it from content/scene/BoxLayout.json):
// the collider objects drawn as the box, one linear colour per box shape, and the hole whose lid marks
// the pit. Objects the look does not list (the invisible barriers, the lid itself) are never drawn.
//
// Contracts
//   - AttachWorldRendering sets the renderer's backdrop, contact shadows and world feed; the feed keeps
//     `engine` and runs inside Renderer::Draw (only while there is a main camera).
//   - The look is found once per scene (then by instance id): no search on steady frames.
//   - VisitBoxPieces and PitOf are the frame's box and pit as the feed submits them (tests use them
//     without a window).

#include <cstddef>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"

#include "platform/render/Renderer.h"

namespace platform {
class Engine;
}  // namespace platform

namespace GAME {

class HoleRefs;

class WorldLook : public platform::Component {
public:
    struct Piece {
        const platform::Collider* collider = nullptr;
        std::vector<platform::Vec3> colors;  // linear, one per box shape of the collider
    };
    std::vector<Piece> pieces;  // in drawing order
    const HoleRefs* hole = nullptr;
    float pitDepth = 0.0f;  // from the lid down to the hole's bottom
};

// Calls f(world, color) for every box shape of the look's active pieces: `world` maps the unit cube
// onto the shape.
template <class F>
void VisitBoxPieces(const WorldLook& look, F&& f) {
    for (const WorldLook::Piece& piece : look.pieces) {
        if (!piece.collider) continue;
        const platform::GameObject& object = piece.collider->GetObject();
        if (!object.IsActiveInHierarchy()) continue;
        const platform::Mat4 world = object.transform.LocalToWorld();
        const std::vector<platform::ColliderShape>& shapes = piece.collider->shapes;
        for (std::size_t i = 0; i < shapes.size() && i < piece.colors.size(); ++i) {
            const platform::ColliderShape& s = shapes[i];
            if (s.type != platform::ShapeType::Box) continue;
            f(world * glm::translate(platform::Mat4(1.0f), s.position) * glm::mat4_cast(s.rotation) *
                  glm::scale(platform::Mat4(1.0f), s.size),
              piece.colors[i]);
        }
    }
}

// The pit under the hole: the lid's square (its first box shape, in the world), `depth` deep. No lid:
// no pit.
platform::Pit PitOf(const HoleRefs& hole, float depth);

#if defined(PAIRDROP_DESKTOP) || defined(PAIRDROP_WEB)
void AttachWorldRendering(platform::Engine& engine, platform::Renderer& renderer);
#endif

}  // namespace GAME
