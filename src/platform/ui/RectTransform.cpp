#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Camera.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

Vec2 ScreenSize() {
    return Vec2(static_cast<float>(std::max(Screen::width, 1)),
                static_cast<float>(std::max(Screen::height, 1)));
}

float Cross(const Vec2& a, const Vec2& b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().GetParent();
    return parent ? parent->GetObject().GetComponent<RectTransform>() : nullptr;
}

const Canvas* RectTransform::RootCanvas() const {
    if (ParentRect()) return nullptr;
    return GetObject().GetComponent<Canvas>();
}

Vec2 RectTransform::GetSize() const {
    if (const RectTransform* parent = ParentRect())
        return parent->GetSize() * (anchorMax - anchorMin) + sizeDelta;
    if (const Canvas* canvas = GetObject().GetComponent<Canvas>())
        return ScreenSize() / canvas->ScaleFactor();
    return sizeDelta;
}

Rect RectTransform::GetLocalRect() const {
    const Vec2 size = GetSize();
    // A root canvas's pivot is its bottom-left corner whatever the field says (see the header).
    const Vec2 p = RootCanvas() ? Vec2(0.0f) : pivot;
    Rect r;
    r.min = -p * size;
    r.max = r.min + size;
    return r;
}

Vec2 RectTransform::AnchorReference(const RectTransform& parent) const {
    const Rect pr = parent.GetLocalRect();
    const Vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return pr.min + pr.Size() * anchor;
}

void RectTransform::Record(const RectTransform* parent, const Vec2& reference) {
    _appliedLocal = GetTransform().localPosition;
    _appliedRef = reference;
    _appliedParent = parent;
    _laidOut = true;
    ++_stamp;
}

Vec2 RectTransform::GetAnchoredPosition() const {
    const RectTransform* parent = ParentRect();
    const Vec2 local(GetTransform().localPosition);
    if (!parent) return RootCanvas() ? Vec2(0.0f) : local;
    if (!_laidOut) return local != Vec2(0.0f) ? local - AnchorReference(*parent) : _anchored;
    if (parent != _appliedParent) return local - AnchorReference(*parent);
    if (local == Vec2(_appliedLocal)) return _anchored;
    return local - _appliedRef;
}

void RectTransform::SetAnchoredPosition(const Vec2& p) {
    const RectTransform* parent = ParentRect();
    Transform& t = GetTransform();
    if (!parent) {
        if (RootCanvas()) return;  // a root canvas sits at the screen's origin
        t.localPosition.x = p.x;
        t.localPosition.y = p.y;
        _anchored = p;
        Record(nullptr, Vec2(0.0f));
        return;
    }
    _anchored = p;
    const Vec2 reference = AnchorReference(*parent);
    t.localPosition.x = reference.x + p.x;
    t.localPosition.y = reference.y + p.y;
    Record(parent, reference);
}

void RectTransform::Layout() {
    const RectTransform* parent = ParentRect();
    Transform& t = GetTransform();
    if (!parent) {
        const Canvas* canvas = GetObject().GetComponent<Canvas>();
        if (!canvas) return;  // a free rectangle: its Transform is its own
        const float scale = canvas->ScaleFactor();
        anchorMin = anchorMax = pivot = Vec2(0.0f);
        sizeDelta = ScreenSize() / scale;
        t.localPosition = Vec3(0.0f);
        t.localRotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
        t.localScale = Vec3(scale);
        _anchored = Vec2(0.0f);
        Record(nullptr, Vec2(0.0f));
        return;
    }
    Place(parent, AnchorReference(*parent));
}

void RectTransform::Place(const RectTransform* parent, const Vec2& reference) {
    Transform& t = GetTransform();
    const Vec2 local(t.localPosition);
    if (!_laidOut) {
        if (local != Vec2(0.0f)) _anchored = local - reference;  // placed by its Transform before any layout
    } else if (parent != _appliedParent) {
        _anchored = local - reference;  // reparented: the pose it was given is the truth
    } else if (local != Vec2(_appliedLocal)) {
        _anchored = local - _appliedRef;  // moved by a tween or by code since the last layout
    }
    t.localPosition.x = reference.x + _anchored.x;
    t.localPosition.y = reference.y + _anchored.y;
    Record(parent, reference);
}

RectTransform::Extent RectTransform::LayoutIn(const RectTransform* parent, const Extent& parentExtent) {
    if (!parent) {
        Layout();
        return Extent{GetSize(), GetLocalRect()};
    }
    // The same arithmetic as GetSize, GetLocalRect and AnchorReference, from the parent's extent.
    const Vec2 span = anchorMax - anchorMin;
    const Rect& pr = parentExtent.local;
    const Vec2 reference = pr.min + pr.Size() * (anchorMin + span * pivot);
    // With the reference where it was, Layout would write back the Transform's own position and only
    // note a move, which GetAnchoredPosition and the next layout derive from the same records.
    if (!_laidOut || parent != _appliedParent || reference != _appliedRef) Place(parent, reference);
    Extent e;
    e.size = parentExtent.size * span + sizeDelta;
    e.local.min = -pivot * e.size;
    e.local.max = e.local.min + e.size;
    return e;
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = GetLocalRect();
    const Mat4 m = GetTransform().LocalToWorld();
    auto at = [&m](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)};
}

Rect RectTransform::GetScreenRect() const {
    const auto c = GetWorldCorners();
    Rect r{Vec2(c[0]), Vec2(c[0])};
    for (const Vec3& p : c) {
        r.min = glm::min(r.min, Vec2(p));
        r.max = glm::max(r.max, Vec2(p));
    }
    return r;
}

Vec2 RectTransform::GetScreenCenter() const {
    const auto c = GetWorldCorners();
    return (Vec2(c[0]) + Vec2(c[1]) + Vec2(c[2]) + Vec2(c[3])) * 0.25f;
}

bool RectTransform::ContainsScreenPoint(const Vec2& screen) const {
    const auto c = GetWorldCorners();
    const Vec2 q[4] = {Vec2(c[0]), Vec2(c[1]), Vec2(c[2]), Vec2(c[3])};
    // Twice the signed area: zero for a rectangle squashed flat (scale 0), which holds nothing.
    const float area = Cross(q[2] - q[0], q[3] - q[1]);
    if (!(std::fabs(area) > 1e-6f)) return false;
    // Convex quad: the point is on the same side of every edge (or on one).
    bool anyPositive = false;
    bool anyNegative = false;
    for (int i = 0; i < 4; ++i) {
        const float side = Cross(q[(i + 1) % 4] - q[i], screen - q[i]);
        if (side > 0.0f) anyPositive = true;
        if (side < 0.0f) anyNegative = true;
    }
    return !(anyPositive && anyNegative);
}

}  // namespace platform
