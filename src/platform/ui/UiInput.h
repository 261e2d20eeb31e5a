#pragma once
// UiInput: the UI's share of the input phase. Lays out every canvas, then finds the topmost element
// under the pointer that takes touches (an active Graphic with raycastTarget, not under a CanvasGroup
// that blocks nothing, alpha above 0). A press on a Button (the element or an ancestor) presses it;
// the release over the same button clicks it. Any hit element swallows the touch: the 3D objects
// behind get nothing.

#include "platform/math/Math.h"

namespace platform {

class Button;
class Graphic;

struct UiInput {
    static void LayoutAll();
    // The topmost touch-taking element under the point, or null.
    static Graphic* HitTest(const Vec2& screen);
    // Handles this frame's pointer; returns true when the UI took the pointer (press began on UI).
    static bool Process();
    static void Reset();
};

}  // namespace platform
