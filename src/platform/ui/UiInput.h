#pragma once
// UiInput: the UI's share of the input phase. Lays out every canvas, then finds the topmost element
// under the pointer that takes touches (an active Graphic with raycastTarget, not under a CanvasGroup
// that blocks nothing, alpha above 0). A press on a Button (the element or an ancestor) presses it;
// the release over the same button clicks it. Any hit element swallows the touch: the 3D objects
// behind get nothing.
//
// Contracts
//   - LayoutAll: every root canvas tree of Canvas::Enabled(), top-down, inactive objects included
//     (a panel shown later in the frame is already in place). The result is that of laying out every
//     element; only those whose inputs changed since the last pass are touched (docs/architecture.md).
//   - HitTest: the last drawn match in Canvas drawing order (highest sortingOrder, then later in the
//     hierarchy), skipping subtrees under a CanvasGroup with blocksRaycasts off or group alpha 0.
//   - Process (called once per frame by the InputRouter, before anything else sees the pointer):
//       press:   the hit element's nearest live Button (itself or an ancestor) is pressed if it is
//                interactable; a press on UI without a button is still the UI's.
//       release: the pressed button is released, and clicked if ButtonUnder(release point) is it.
//       returns: true from the frame a press began on a hit element through the frame of its
//                release (the release belongs to the UI too); false otherwise.
//     A press and release in one frame is a tap (press, then release). If the pointer was already
//     held and the frame has both, the release of the old press comes first; the result then tells
//     about the new press.
//   - The pressed button is held by pointer; Button::OnDisable (also on destroy) makes UiInput forget
//     it, so it never dangles.
//   - State is static (one pointer); Reset clears it and releases a pressed button without a click.

#include "platform/math/Math.h"

namespace platform {

class Button;
class Canvas;
class Graphic;

struct UiInput {
    static void LayoutAll();
    // The topmost touch-taking element under the point, or null.
    static Graphic* HitTest(const Vec2& screen);
    // The button a tap at the point would click (nearest live Button over the hit element), or null.
    static Button* ButtonUnder(const Vec2& screen);
    // Handles this frame's pointer; returns true when the UI took the pointer (press began on UI).
    static bool Process();
    static void Reset();

    static Button* PressedButton() { return _pressed; }
    static bool IsPointerOnUi() { return _pointerOnUi; }

private:
    friend class Button;
    static void GatherLayout(Canvas& canvas);
    static void LayoutCanvas(Canvas& canvas);
    static void Forget(const Button& button);
    static void Press(const Vec2& screen);
    static void Release(const Vec2& screen, bool click);

    static inline Button* _pressed = nullptr;
    static inline bool _pointerOnUi = false;  // the current press began on UI
    static inline bool _held = false;         // a press is being tracked
};

}  // namespace platform
