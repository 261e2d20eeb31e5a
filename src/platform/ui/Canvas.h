#pragma once
// Canvas: the root of a screen-space UI tree. Scales from a portrait reference resolution to the
// screen (matchWidthOrHeight 0 = fit width, 1 = fit height). Canvases draw and take touches in
// sortingOrder (higher on top); overrideSorting on a nested canvas lifts its subtree.
//
// Contracts
//   - Scale factor: 2^lerp(log2(screenW / refW), log2(screenH / refH), match), match clamped to 0..1;
//     a screen side of 0 counts as 1 pixel (a minimised window) and a bad reference gives 1.
//   - A root canvas (no parent RectTransform) gets a RectTransform covering the screen (see
//     RectTransform.h); one is added in Awake if the object has none.
//   - Drawing order: the sorting roots (root canvases and nested canvases with overrideSorting) by
//     sortingOrder, equal orders in the order they were enabled; within one, its hierarchy depth-first
//     (a parent before its children, siblings in order), leaving out inactive objects, disabled nested
//     canvases and nested sorting roots (drawn as their own layer). Later drawn is on top.
//   - The registry holds the canvases that are live (enabled and active); it is static, so it spans
//     engines, and a canvas leaves it in OnDisable (also on destroy).

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {

class Graphic;
class Transform;

// What the draw-order walk knows about one graphic: the CanvasGroups above it (and on its object).
struct UiVisit {
    Graphic* graphic = nullptr;
    float groupAlpha = 1.0f;     // product of the enabled CanvasGroup alphas
    bool blocksRaycasts = true;  // no enabled CanvasGroup above turns raycasts off
    bool interactable = true;    // no enabled CanvasGroup above is non-interactable
};

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080.0f, 2340.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    bool overrideSorting = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float ScaleFactor() const;
    bool IsRoot() const;         // no parent RectTransform: covers the screen
    bool IsSortingRoot() const;  // draws as its own layer: a root, or nested with overrideSorting
    // Enabled canvases, in drawing order (lowest sortingOrder first).
    static std::vector<Canvas*> Sorted();
    // The same without a copy; valid until a canvas is enabled or disabled. Allocates nothing.
    static const std::vector<Canvas*>& Enabled();

    // Calls visit for every live Graphic of the enabled canvases, in drawing order (see above).
    // The visitor must not change the hierarchy or enable/disable canvases. Allocates nothing.
    using Visitor = void (*)(void* context, const UiVisit& visit);
    static void VisitDrawOrder(Visitor visit, void* context);
    // Every live Graphic in drawing order (out is cleared, its capacity kept).
    static void CollectDrawOrder(std::vector<Graphic*>& out);

private:
    uint64_t _enableSeq = 0;
};

// CanvasGroup: multiplies the alpha of everything under its object; can stop touches.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Over the enabled CanvasGroups on `t`'s object and on every ancestor:
    static float GroupAlpha(const Transform& t);          // product of their alphas
    static bool GroupsInteractable(const Transform& t);   // none is non-interactable
    static bool GroupsBlockRaycasts(const Transform& t);  // none has blocksRaycasts off
};

}  // namespace platform
