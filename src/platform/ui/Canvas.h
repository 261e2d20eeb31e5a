#pragma once
// Canvas: the root of a screen-space UI tree. Scales from a portrait reference resolution to the
// screen (matchWidthOrHeight 0 = fit width, 1 = fit height). Canvases draw and take touches in
// sortingOrder (higher on top); overrideSorting on a nested canvas lifts its subtree.

#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080.0f, 2340.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    bool overrideSorting = false;

    void OnEnable() override;
    void OnDisable() override;

    float ScaleFactor() const;
    // Enabled canvases, in drawing order (lowest sortingOrder first).
    static std::vector<Canvas*> Sorted();
};

// CanvasGroup: multiplies the alpha of everything under its object; can stop touches.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace platform
