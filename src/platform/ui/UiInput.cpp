/*
 * Turns the state of one pointer into button presses and clicks. Each frame the canvases are laid
 * out first, so hit tests see current rectangles; the graphic that is hit then leads up its
 * ancestors to a live button. That button is kept in static state until the release, which clicks
 * it only if it is still the one under the pointer.
 */
#include "platform/ui/UiInput.h"

#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

// Top-down, each element handed its parent's rectangle: one component lookup per element instead of
// one per ancestor for every size it asks for.
void LayoutTree(const Transform& t, const RectTransform* parent, const RectTransform::Extent& parentExtent) {
    // An object without a RectTransform hands down null and an empty extent, so rectangles
    // directly below it are laid out as having no parent rectangle.
    RectTransform* rt = t.GetObject().GetComponent<RectTransform>();
    const RectTransform::Extent extent = rt ? rt->LayoutIn(parent, parentExtent) : RectTransform::Extent{};
    for (const Transform* child : t.Children()) LayoutTree(*child, rt, extent);
}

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
        if (canvas->IsRoot())  // nested canvases come with their root
            LayoutTree(canvas->GetTransform(), nullptr, RectTransform::Extent{});
}

Graphic* UiInput::HitTest(const Vec2& screen) {
    HitQuery q{screen};
    Canvas::VisitDrawOrder(&VisitForHit, &q);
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
