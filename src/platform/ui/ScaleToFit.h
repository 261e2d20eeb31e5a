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
//   - A content or holder with no area leaves the scale at 1. Allocates nothing.

#include "platform/object/Component.h"

namespace platform {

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
};

}  // namespace platform
