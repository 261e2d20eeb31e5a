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
#include "platform/ui/RectTransform.h"

namespace platform {

class CanvasGroup;
class Graphic;
class Transform;

// Room for a kept list to grow by half again: a tree that gains a few elements (a match's effects)
// is gathered again without allocating.
template <class T>
void ReserveRoom(std::vector<T>& v) {
    const std::size_t want = v.size() + v.size() / 2 + 16;
    if (v.capacity() < want) v.reserve(want * 2);
}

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
    // The same, leaving out the subtrees that take no touches: under a CanvasGroup with
    // blocksRaycasts off, or whose group alpha is 0 (or not a number).
    static void VisitRaycastOrder(Visitor visit, void* context);
    // Every live Graphic in drawing order (out is cleared, its capacity kept).
    static void CollectDrawOrder(std::vector<Graphic*>& out);

private:
    friend struct UiInput;
    float ComputeScaleFactor() const;
    struct ScaleInputs {
        int screenWidth = -1;
        int screenHeight = -1;
        Vec2 referenceResolution{-1.0f};
        float match = -1.0f;
    };
    mutable ScaleInputs _scaleInputs;  // what the kept scale factor was computed from
    mutable float _scale = 1.0f;
    mutable bool _root = false;
    mutable uint64_t _rootVersion = 0;  // Transform::StructureVersion when _root was found
    // What the layout pass keeps of this root canvas's tree between frames (see UiInput.cpp): every
    // RectTransform in the order the pass visits them, with what each had when last laid out.
    struct LayoutNode {
        RectTransform* rect = nullptr;
        const Transform* transform = nullptr;  // rect's
        int parent = -1;                       // the node of its parent rectangle; -1: it has none
        uint32_t stamp = 0;                    // rect's LayoutStamp after its last layout
        bool changed = false;                  // its extent changed in the current pass
        Vec2 anchorMin{0.0f};
        Vec2 anchorMax{0.0f};
        Vec2 pivot{0.0f};
        Vec2 sizeDelta{0.0f};
        Vec2 local{0.0f};  // the Transform's local x, y
        RectTransform::Extent extent;
    };
    // The inputs of the root's own layout (the screen, the canvas scale) and the pose it wrote.
    struct LayoutRoot {
        int screenWidth = 0;
        int screenHeight = 0;
        Vec2 referenceResolution{0.0f};
        float match = 0.0f;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{0.0f};
    };
    std::vector<LayoutNode> _layoutNodes;
    LayoutRoot _layoutRoot;
    const Canvas* _layoutCanvas = nullptr;  // the Canvas the root's layout reads (the object's first)
    uint64_t _layoutVersion = 0;            // Transform::StructureVersion when the nodes were gathered
    bool _layoutFresh = true;               // nothing laid out from the nodes yet

    // What the draw-order walk of this sorting root finds, kept until Transform::StructureVersion
    // changes (what it depends on beyond that, the group values and overrideSorting, is read at each
    // visit). One node per object that has a live first Graphic, enabled CanvasGroups or a nested
    // canvas; the others are left out, their children hanging from the nearest kept ancestor.
    struct DrawNode {
        Graphic* graphic = nullptr;  // visited (the object's first Graphic, live when gathered)
        // An enabled nested canvas: its subtree is left out while it overrides sorting.
        const Canvas* nested = nullptr;
        int parent = -1;           // the nearest kept ancestor; -1: the layer's top
        uint32_t groupsBegin = 0;  // the object's enabled groups, in _drawGroups
        uint32_t groupsEnd = 0;
        uint32_t end = 0;  // one past the last node of its subtree
    };
    struct DrawState {
        float alpha = 1.0f;
        bool blocks = true;
        bool interactable = true;
    };
    template <bool kRaycasts>
    void VisitLayer(Visitor visit, void* context);
    void GatherDraw();
    std::vector<DrawNode> _drawNodes;
    std::vector<const CanvasGroup*> _drawGroups;  // the groups above the layer come first
    uint32_t _drawAbove = 0;                      // how many of them
    std::vector<DrawState> _drawStates;           // per node, during a visit
    uint64_t _drawVersion = 0;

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
