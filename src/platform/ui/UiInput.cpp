#include "platform/ui/UiInput.h"

#include <cstdint>
#include <cstring>

#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

// Bit for bit: a value that compares equal this way gives the layout exactly the same result.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

uint64_t Bits(const Vec2& v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

bool SameExtent(const RectTransform::Extent& a, const RectTransform::Extent& b) {
    return Same(a.size, b.size) && Same(a.local.min, b.local.min) && Same(a.local.max, b.local.max);
}

}  // namespace

// Every RectTransform of the tree top-down (a parent before its children, siblings in order, inactive
// objects included), each with the node of its parent rectangle: a flat list, so that a frame needs
// no component lookups and no recursion. Below an object without one, rectangles have no parent.
void UiInput::GatherLayout(Canvas& canvas) {
    auto& nodes = canvas._layoutNodes;
    nodes.clear();  // capacity kept: gathering again allocates only when the tree grew
    auto gather = [&nodes](auto& self, const Transform& t, int parent) -> void {
        RectTransform* rt = t.GetObject().GetComponent<RectTransform>();
        int mine = -1;
        if (rt) {
            mine = static_cast<int>(nodes.size());
            Canvas::LayoutNode n;
            n.rect = rt;
            n.transform = &rt->GetTransform();
            n.parent = parent;
            nodes.push_back(n);
        }
        for (const Transform* child : t.Children()) self(self, *child, mine);
    };
    gather(gather, canvas.GetTransform(), -1);
    ReserveRoom(nodes);
    // The root's layout depends on the screen when it is this canvas's own rectangle (always, once
    // Awake has given it one).
    const bool rooted = !nodes.empty() && &nodes.front().rect->GetObject() == &canvas.GetObject();
    canvas._layoutCanvas = rooted ? canvas.GetObject().GetComponent<Canvas>() : nullptr;
    canvas._layoutVersion = Transform::StructureVersion();
    canvas._layoutFresh = true;
}

// An element is laid out again when anything its layout reads differs from what it had the last
// time: its anchors, pivot, size or Transform x/y, its own records (SetAnchoredPosition, another pass),
// or its parent's extent (which this pass just computed). The root also reads the screen and the
// canvas scale, and rewrites its own pose. Anything else would write back what is there already.
void UiInput::LayoutCanvas(Canvas& canvas) {
    if (canvas._layoutVersion != Transform::StructureVersion()) GatherLayout(canvas);
    auto& nodes = canvas._layoutNodes;
    if (nodes.empty()) return;
    const bool all = canvas._layoutFresh;
    canvas._layoutFresh = false;
    static const RectTransform::Extent kNone{};
    auto layOut = [&nodes, all](Canvas::LayoutNode& n) {
        const Canvas::LayoutNode* parent =
            n.parent >= 0 ? &nodes[static_cast<std::size_t>(n.parent)] : nullptr;
        RectTransform& rt = *n.rect;
        const RectTransform::Extent e =
            rt.LayoutIn(parent ? parent->rect : nullptr, parent ? parent->extent : kNone);
        n.changed = all || !SameExtent(e, n.extent);
        n.extent = e;
        n.stamp = rt.LayoutStamp();
        n.anchorMin = rt.anchorMin;
        n.anchorMax = rt.anchorMax;
        n.pivot = rt.pivot;
        n.sizeDelta = rt.sizeDelta;
        n.local = Vec2(n.transform->localPosition);
    };
    auto unchanged = [](const Canvas::LayoutNode& n) {
        const RectTransform& rt = *n.rect;
        const uint64_t diff = (Bits(n.anchorMin) ^ Bits(rt.anchorMin)) |
                              (Bits(n.anchorMax) ^ Bits(rt.anchorMax)) | (Bits(n.pivot) ^ Bits(rt.pivot)) |
                              (Bits(n.sizeDelta) ^ Bits(rt.sizeDelta)) |
                              (Bits(n.local) ^ Bits(Vec2(n.transform->localPosition)));
        return diff == 0 && n.stamp == rt.LayoutStamp();
    };

    std::size_t first = 0;
    if (const Canvas* c = canvas._layoutCanvas) {
        // The root: its own fields and pose as it wrote them, and the screen and scale it read.
        Canvas::LayoutNode& n = nodes.front();
        const Transform& t = *n.transform;
        Canvas::LayoutRoot now{Screen::width,         Screen::height,  c->referenceResolution,
                               c->matchWidthOrHeight, t.localPosition, t.localRotation,
                               t.localScale};
        const Canvas::LayoutRoot& was = canvas._layoutRoot;
        const bool same = !all && unchanged(n) && now.screenWidth == was.screenWidth &&
                          now.screenHeight == was.screenHeight &&
                          Same(now.referenceResolution, was.referenceResolution) &&
                          Same(now.match, was.match) && Same(now.position, was.position) &&
                          Same(now.rotation, was.rotation) && Same(now.scale, was.scale);
        if (same) {
            n.changed = false;
        } else {
            layOut(n);
            now.position = t.localPosition;
            now.rotation = t.localRotation;
            now.scale = t.localScale;
            canvas._layoutRoot = now;
        }
        first = 1;
    }
    // Laying out changes no list: the loop keeps its pointer and count.
    Canvas::LayoutNode* const data = nodes.data();
    const std::size_t count = nodes.size();
    if (all) {
        for (std::size_t i = first; i < count; ++i) layOut(data[i]);
        return;
    }
    for (std::size_t i = first; i < count; ++i) {
        Canvas::LayoutNode& n = data[i];
        // A rectangle with no parent rectangle inside the tree is rare: always laid out.
        if (n.parent >= 0 && !data[n.parent].changed && unchanged(n)) {
            n.changed = false;
            continue;
        }
        layOut(n);
    }
}

namespace {

// A disabled button is passed over and the climb goes on, but an enabled one that is not
// interactable ends it, so Press does not fall through to a button further up.
Button* NearestButton(const Graphic* hit) {
    if (!hit) return nullptr;
    for (const Transform* t = &hit->GetTransform(); t; t = t->GetParent())
        for (const auto& c : t->GetObject().Components())
            if (auto* b = ComponentAs<Button>(c.get()); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

struct HitQuery {
    Vec2 point;
    Graphic* hit = nullptr;
};

void VisitForHit(void* context, const UiVisit& v) {
    auto& q = *static_cast<HitQuery*>(context);
    if (!v.blocksRaycasts || !(v.groupAlpha > 0.0f) || !v.graphic->raycastTarget) return;
    const RectTransform* rt = v.graphic->GetRect();
    if (rt && rt->ContainsScreenPoint(q.point)) q.hit = v.graphic;  // later drawn wins
}

}  // namespace

void UiInput::LayoutAll() {
    for (Canvas* canvas : Canvas::Enabled())
        if (canvas->IsRoot()) LayoutCanvas(*canvas);  // nested canvases come with their root
}

Graphic* UiInput::HitTest(const Vec2& screen) {
    HitQuery q{screen};
    Canvas::VisitRaycastOrder(&VisitForHit, &q);
    return q.hit;
}

Button* UiInput::ButtonUnder(const Vec2& screen) {
    return NearestButton(HitTest(screen));
}

void UiInput::Press(const Vec2& screen) {
    if (_held) Release(screen, false);  // a release we never saw: end that press without a click
    Graphic* hit = HitTest(screen);
    _held = true;
    _pointerOnUi = hit != nullptr;
    Button* b = NearestButton(hit);
    if (b && b->IsInteractable()) {
        _pressed = b;
        b->SetPressed(true);
    }
}

void UiInput::Release(const Vec2& screen, bool click) {
    // The press state is cleared before the button is called, so code run by SetPressed or Click
    // already finds no press in progress.
    Button* b = _pressed;
    _pressed = nullptr;
    _held = false;
    if (!b) return;
    const bool over = click && ButtonUnder(screen) == b;
    b->SetPressed(false);
    if (over) b->Click();
}

bool UiInput::Process() {
    LayoutAll();
    const Vec2 p = Input::PointerPosition();
    const bool down = Input::PointerWentDown();
    const bool up = Input::PointerWentUp();
    if (down && up && _held) {
        // The old press ends, a new one begins.
        Release(p, true);
        Press(p);
        const bool taken = _pointerOnUi;
        if (!Input::IsPointerPressed()) {  // ...and was let go again: a tap
            Release(p, true);
            _pointerOnUi = false;
        }
        return taken;
    }
    if (down) Press(p);
    // Read before the release below clears the flag, so the release frame still counts as the
    // UI's.
    const bool taken = _held && _pointerOnUi;
    if (up && _held) {
        Release(p, true);
        _pointerOnUi = false;
    }
    return taken;
}

void UiInput::Reset() {
    Button* b = _pressed;
    _pressed = nullptr;
    _held = false;
    _pointerOnUi = false;
    if (b) b->SetPressed(false);
}

void UiInput::Forget(const Button& button) {
    // Only the button is dropped: the press stays tracked, so the UI keeps the pointer until
    // release, but nothing is clicked.
    if (_pressed == &button) _pressed = nullptr;
}

}  // namespace platform
