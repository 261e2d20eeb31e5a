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
//   - Layout model: size = parent size * (anchorMax - anchorMin) + sizeDelta; the pivot sits at
//     anchoredPosition from the anchor reference point (the point between the anchors chosen by the
//     pivot, in the parent's rectangle). Sizes are computed on demand from the fields and the Screen,
//     so they are right even before a layout pass; only the Transform's position waits for the pass.
//   - "Moved" means: the Transform's local x/y differ from what the last layout (or SetAnchoredPosition)
//     wrote, or the element changed parents. A moved element keeps its pose at the next layout and its
//     anchored position follows; an unmoved one follows its anchors (a resized parent, a window resize).
//     An element never laid out takes its anchored position, unless its Transform was already placed
//     away from the local origin (code that creates an element and sets its Transform position).
//   - A root canvas's RectTransform (a Canvas with no parent rectangle) covers the screen: pivot and
//     anchors at (0, 0), position (0, 0), scale = the canvas scale factor, size = screen / scale.
//     A RectTransform with no parent rectangle and no Canvas is free: Layout leaves its Transform alone.
//   - Only the Transform's x and y are laid out; z, rotation and scale stay the caller's.

#include <array>
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {

class Canvas;

struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(const Vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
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
    Rect GetScreenRect() const;    // the screen-aligned bounds of the world corners
    Vec2 GetScreenCenter() const;  // the rectangle's centre on screen
    // True when the point lies inside the (possibly rotated) rectangle, edges included; a rectangle
    // squashed to no area contains nothing.
    bool ContainsScreenPoint(const Vec2& screen) const;
    // Positions the Transform from the anchors (called top-down by the UI layout pass).
    void Layout();
    // What the layout pass hands down to an element's children: its GetSize() and GetLocalRect().
    struct Extent {
        Vec2 size{0.0f};
        Rect local;
    };
    // Layout for the pass, which walks top-down and hands each element its parent's extent (`parent`
    // is ParentRect()); returns this element's extent. An element whose anchor reference point is
    // where the last layout put it keeps its Transform as it is (a layout would only write the same
    // position back).
    Extent LayoutIn(const RectTransform* parent, const Extent& parentExtent);

    RectTransform* ParentRect() const;
    // The Canvas on this object when it is a root canvas (no parent rectangle), else null.
    const Canvas* RootCanvas() const;

    // Changes whenever this element's own records of its last layout change (a layout that placed it,
    // SetAnchoredPosition, Layout): the layout pass may skip an element only while it has not.
    uint32_t LayoutStamp() const { return _stamp; }

private:
    Vec2 AnchorReference(const RectTransform& parent) const;
    // Lays out an element with a parent rectangle, given its anchor reference point there.
    void Place(const RectTransform* parent, const Vec2& reference);
    void Record(const RectTransform* parent, const Vec2& reference);

    Vec2 _anchored{0.0f};
    Vec3 _appliedLocal{0.0f};
    bool _laidOut = false;
    Vec2 _appliedRef{0.0f};                         // anchor reference point used by the last layout
    const RectTransform* _appliedParent = nullptr;  // compared only, never dereferenced
    uint32_t _stamp = 0;
};

}  // namespace platform
