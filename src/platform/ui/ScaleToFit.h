#pragma once
// ScaleToFit: keeps a rectangle inside its holder on every screen shape. It scales its own object
// uniformly, never above 1, so that `content` (a rectangle under it, placed from the holder's centre)
// stays within the holder's rectangle less `margin` on every side. Meant for a pop-up taller than a
// short window: its close button stays on screen. The panel animates its own scale, so the fit sits
// on a holder between the canvas and the panel.
//
// Contracts
//   - The holder's object needs a RectTransform; its size comes from its anchors (the scale it sets
//     does not change it). Sizes are read each frame (Update), so a resized window refits at once.
//   - A content or holder with no area leaves the scale at 1. Allocates nothing (once the rectangles
//     it reads are gathered, again only when the hierarchy changes).
//   - The fit is worked out again only when something it reads differs from the last time (the
//     fields of the content, the holder and every rectangle above them, the content's Transform x/y
//     and layout records, the screen and the canvas scale); the scale is set every frame.

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {

class Canvas;
class RectTransform;

class ScaleToFit : public Component {
public:
    RectTransform* content = nullptr;
    float margin = 0.0f;  // local units of the holder

    // The scale that fits the content now (1 when it fits as it is).
    float FitScale() const;
    void Fit();
    void Start() override { Fit(); }
    void Update() override { Fit(); }

private:
    // One rectangle the fit reads: what of it the sizes and the anchored position depend on.
    struct Link {
        const RectTransform* rect = nullptr;
        const Canvas* canvas = nullptr;  // when rect is a root canvas's: that canvas
        Vec2 anchorMin{0.0f};
        Vec2 anchorMax{0.0f};
        Vec2 pivot{0.0f};
        Vec2 sizeDelta{0.0f};
        float canvasScale = 0.0f;  // for a root canvas: its scale factor
    };
    void Gather();
    bool Unchanged() const;
    void Remember();
    static void Read(Link& link);
    static bool Same(const Link& a, const Link& b);

    std::vector<Link> _links;  // the content and its parents up to the root, then the holder and its own
    const RectTransform* _readContent = nullptr;
    float _readMargin = 0.0f;
    int _readWidth = 0;
    int _readHeight = 0;
    Vec2 _readLocal{0.0f};  // the content's Transform x/y
    uint32_t _readStamp = 0;
    uint64_t _readVersion = 0;  // Transform::StructureVersion when the links were gathered
    bool _read = false;
    float _fit = 1.0f;
};

}  // namespace platform
