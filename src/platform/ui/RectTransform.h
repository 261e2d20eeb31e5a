#pragma once
// RectTransform: a UI element's rectangle, laid out in its parent's rectangle from anchors, pivot,
// anchored position and size delta (the usual anchor model). UI space is screen pixels (origin at the
// bottom-left); under a Canvas, local units are reference pixels scaled by the canvas.
//
// Contracts
//   - The Transform stays the source of the element's pose: its position is the pivot point. Moving
//     the Transform (a tween, a parent) moves the element; the next layout derives the anchored
//     position from it. Changing anchoredPosition moves the Transform at the next layout (or at once
//     through SetAnchoredPosition).
//   - GetWorldCorners: bottom-left, top-left, top-right, bottom-right, in screen pixels.

#include <array>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {

struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{100.0f};

    Vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(const Vec2& p);
    // Size in local units (parent size * anchor span + sizeDelta).
    Vec2 GetSize() const;
    // Local rectangle relative to the pivot.
    Rect GetLocalRect() const;
    std::array<Vec3, 4> GetWorldCorners() const;
    Rect GetScreenRect() const;
    bool ContainsScreenPoint(const Vec2& screen) const;
    // Positions the Transform from the anchors (called top-down by the UI layout pass).
    void Layout();

    RectTransform* ParentRect() const;

private:
    Vec2 _anchored{0.0f};
    Vec3 _appliedLocal{0.0f};
    bool _laidOut = false;
};

}  // namespace platform
