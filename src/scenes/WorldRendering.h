#pragma once
// WorldRendering: what the renderer draws of the game's 3D world, handed over every frame: the items
// (every live, enabled ItemMesh with its object's LocalToWorld; a recipe's mesh is built the first
// time it is seen), the box's static pieces with their colours, the table under the box (with the box's soft
// shadow on it), the pit under the hole with its look (a lip that lights up under a held item, an inner
// shadow, the empty place pulsing while an item waits for its partner) and the look of the backdrop and the
// contact shadows.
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

#include <algorithm>
#include <cmath>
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
        // Drawn only between the side walls' outer faces: the floor and the front and back walls are
        // long enough for the widest fitting, and the narrower box does not show what sticks out.
        bool betweenSides = false;
    };
    std::vector<Piece> pieces;                     // in drawing order
    const platform::Collider* leftSide = nullptr;  // the side walls (their first box shape)
    const platform::Collider* rightSide = nullptr;
    const HoleRefs* hole = nullptr;
    float pitDepth = 0.0f;  // from the lid down to the hole's bottom
    // The table under the box: its top at tableY, as wide as the camera can see.
    platform::Vec3 tableColor{0.0f};
    float tableY = 0.0f;
    float footNearZ = 0.0f, footFarZ = 0.0f;  // the box's foot on the table (its sides: the side walls)

    // The hole's state as the player sees it, eased every frame in game time (Update):
    //   hover  0..1, towards 1 while the held item is within ItemsSettings.holeRadius of the centre
    //   wait   0..1, towards 1 while exactly one item lies on (or moves onto) a place
    //   emptyPlace the other place (world x, z), which pulses while an item waits for its partner
    float hover = 0.0f, wait = 0.0f;
    platform::Vec2 emptyPlace{0.0f};
    double pulseSeconds = 0.0;

    void Update() override;
};

namespace detail {
// The world x of a side wall's outer face (`outwards` -1 for the left wall, +1 for the right one).
inline float OuterFaceX(const platform::Collider* wall, float outwards, float fallback) {
    if (!wall || wall->shapes.empty()) return fallback;
    const platform::Mat4 m = wall->GetObject().transform.LocalToWorld();
    const platform::ColliderShape& s = wall->shapes[0];
    return platform::Vec3(m * platform::Vec4(s.position, 1.0f)).x +
           outwards * 0.5f * s.size.x * glm::length(platform::Vec3(m[0]));
}
}  // namespace detail

// Calls f(world, color) for every box shape of the look's active pieces: `world` maps the unit cube
// onto the shape.
template <class F>
void VisitBoxPieces(const WorldLook& look, F&& f) {
    const float minX = detail::OuterFaceX(look.leftSide, -1.0f, -1e30f);
    const float maxX = detail::OuterFaceX(look.rightSide, 1.0f, 1e30f);
    for (const WorldLook::Piece& piece : look.pieces) {
        if (!piece.collider) continue;
        const platform::GameObject& object = piece.collider->GetObject();
        if (!object.IsActiveInHierarchy()) continue;
        const platform::Mat4 world = object.transform.LocalToWorld();
        const std::vector<platform::ColliderShape>& shapes = piece.collider->shapes;
        for (std::size_t i = 0; i < shapes.size() && i < piece.colors.size(); ++i) {
            const platform::ColliderShape& s = shapes[i];
            if (s.type != platform::ShapeType::Box) continue;
            platform::Mat4 m = world * glm::translate(platform::Mat4(1.0f), s.position) *
                               glm::mat4_cast(s.rotation) * glm::scale(platform::Mat4(1.0f), s.size);
            if (piece.betweenSides) {  // axis-aligned pieces: cut their x extent to the walls' span
                const float half = 0.5f * std::abs(m[0].x);
                const float x0 = std::max(m[3].x - half, minX), x1 = std::min(m[3].x + half, maxX);
                if (x1 <= x0) continue;
                m[0] *= (x1 - x0) / (2.0f * half);
                m[3].x = 0.5f * (x0 + x1);
            }
            f(m, piece.colors[i]);
        }
    }
}

// The pit under the hole: the lid's square (its first box shape, in the world), `depth` deep. No lid:
// no pit.
platform::Pit PitOf(const HoleRefs& hole, float depth);
// The pit of `look` this frame: PitOf its hole with the lip, the inner shadow, the lip's highlight
// (look.hover) and the pulsing empty place (look.wait, at pulse time look.pulseSeconds).
platform::Pit PitLookOf(const WorldLook& look);

#if defined(PAIRDROP_DESKTOP) || defined(PAIRDROP_WEB)
void AttachWorldRendering(platform::Engine& engine, platform::Renderer& renderer);
#endif

}  // namespace GAME
