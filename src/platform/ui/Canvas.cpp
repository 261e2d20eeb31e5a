/*
 * Keeps enabled canvases sorted and reports their graphics to a visitor in that order, each with
 * the alpha, raycast blocking and interactability its groups give it. Each layer's hierarchy is
 * flattened by GatherDraw into parallel arrays, which VisitLayer replays until
 * Transform::StructureVersion changes; group values are read afresh on every visit. A nested
 * canvas draws inside its parent's layer unless overrideSorting makes it a layer of its own. The
 * arrays hold raw pointers and the walks iterate live containers, so a visitor must not enable or
 * disable canvases or alter the hierarchy.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/input/Camera.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t g_nextEnableSeq = 1;

}  // namespace

void Canvas::Awake() {
    if (!GetObject().GetComponent<RectTransform>()) GetObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    // A new number on every enable puts a re-enabled canvas after others with an equal
    // sortingOrder.
    _enableSeq = g_nextEnableSeq++;
    auto& r = Registry();
    // A canvas listed twice would have its whole layer visited twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

float Canvas::ScaleFactor() const {
    // Asked for by every size under the canvas: the last answer is kept while its inputs stay the
    // same bit for bit (the logarithms are most of the cost).
    ScaleInputs now{Screen::width, Screen::height, referenceResolution, matchWidthOrHeight};
    if (std::memcmp(&now, &_scaleInputs, sizeof now) == 0) return _scale;
    _scaleInputs = now;
    _scale = ComputeScaleFactor();
    return _scale;
}

float Canvas::ComputeScaleFactor() const {
    // Written as a negated test so that NaN also takes this exit, along with zero and negative
    // sizes.
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
    const float w = static_cast<float>(std::max(Screen::width, 1));
    const float h = static_cast<float>(std::max(Screen::height, 1));
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logW = std::log2(w / referenceResolution.x);
    const float logH = std::log2(h / referenceResolution.y);
    // Blending logarithms gives a geometric mean of the two ratios. With a 1000x1000 reference and
    // a 4000x1000 screen, logW is 2 and logH is 0: match 0 gives 4, match 1 gives 1, and 0.5 gives
    // 2, not the arithmetic 2.5.
    return std::exp2(logW * (1.0f - match) + logH * match);
}

bool Canvas::IsRoot() const {
    // Asked for every canvas in every frame; only the hierarchy and the components decide it.
    if (_rootVersion == Transform::StructureVersion()) return _root;
    const RectTransform* rt = GetObject().GetComponent<RectTransform>();
    // With a RectTransform, what counts is whether a parent rectangle exists; without one, any
    // parent transform makes the canvas nested.
    _root = rt ? rt->ParentRect() == nullptr : GetTransform().GetParent() == nullptr;
    _rootVersion = Transform::StructureVersion();
    return _root;
}

bool Canvas::IsSortingRoot() const {
    return overrideSorting || IsRoot();
}

const std::vector<Canvas*>& Canvas::Enabled() {
    // Insertion sort in place: stable, allocation-free, and the list is short and nearly sorted.
    auto& r = Registry();
    // Canvases before i are already in order. With sortingOrder 0, 5, 2, the last one moves past 5
    // and stops at 0.
    for (std::size_t i = 1; i < r.size(); ++i) {
        Canvas* c = r[i];
        std::size_t j = i;
        auto before = [](const Canvas* a, const Canvas* b) {
            return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                      : a->_enableSeq < b->_enableSeq;
        };
        while (j > 0 && before(c, r[j - 1])) {
            r[j] = r[j - 1];
            --j;
        }
        r[j] = c;
    }
    return r;
}

// Returns a copy, so the caller's list is unaffected when canvases are enabled or disabled later.
std::vector<Canvas*> Canvas::Sorted() {
    return Enabled();
}

// The same decisions as Walk, minus those that can change without Transform::StructureVersion
// changing: the groups' values and a nested canvas's overrideSorting are only referenced.
void Canvas::GatherDraw() {
    _drawNodes.clear();  // capacities kept: gathering again allocates only when the tree grew
    _drawGroups.clear();
    // Groups above this canvas go first, in entries 0 to _drawAbove - 1, because they belong to no
    // node of this layer.
    for (const Transform* at = GetTransform().GetParent(); at; at = at->GetParent())
        for (const auto& c : at->GetObject().Components())
            if (const auto* g = ComponentAs<CanvasGroup>(c.get()); g && g->IsEnabled())
                _drawGroups.push_back(g);
    _drawAbove = static_cast<uint32_t>(_drawGroups.size());
    auto gather = [this](auto& self, const Transform& t, int parent, bool layerRoot) -> void {
        const GameObject& o = t.GetObject();
        // Returning here drops the whole subtree, not just this object.
        if (!o.IsActiveSelf() || o.IsDestroyed()) return;
        DrawNode n;
        n.parent = parent;
        n.groupsBegin = static_cast<uint32_t>(_drawGroups.size());
        const Canvas* canvas = nullptr;
        Graphic* graphic = nullptr;
        for (const auto& c : o.Components()) {
            Component* raw = c.get();
            if (auto* g = ComponentAs<Graphic>(raw)) {
                if (!graphic) graphic = g;
            } else if (auto* group = ComponentAs<CanvasGroup>(raw)) {
                if (group->IsEnabled()) _drawGroups.push_back(group);
            } else if (auto* cv = ComponentAs<Canvas>(raw)) {
                if (!canvas) canvas = cv;
            }
        }
        n.groupsEnd = static_cast<uint32_t>(_drawGroups.size());
        if (!layerRoot && canvas) {
            if (!canvas->IsEnabled()) {  // a disabled nested canvas draws nothing
                // Takes back the groups just added, since no node will own them.
                _drawGroups.resize(n.groupsBegin);
                return;
            }
            n.nested = canvas;
        }
        // A disabled graphic is left out, but its children are still gathered.
        if (graphic && graphic->IsActiveAndEnabled()) n.graphic = graphic;
        int mine = parent;
        std::size_t at = _drawNodes.size();
        // Objects that neither draw, nest a canvas nor carry a group get no node; their children
        // attach to the nearest kept ancestor.
        const bool keep = n.graphic || n.nested || n.groupsEnd != n.groupsBegin;
        if (keep) {
            mine = static_cast<int>(at);
            _drawNodes.push_back(n);
        }
        for (const Transform* child : t.Children()) self(self, *child, mine, false);
        // One past the last descendant, so a walk can skip the subtree by jumping to it. If node 1
        // has a single descendant, node 2, its end is 3. Indexed again because the recursion may
        // have reallocated the vector.
        if (keep) _drawNodes[at].end = static_cast<uint32_t>(_drawNodes.size());
    };
    gather(gather, GetTransform(), -1, true);
    _drawStates.resize(_drawNodes.size());
    ReserveRoom(_drawNodes);
    ReserveRoom(_drawGroups);
    ReserveRoom(_drawStates);
    _drawVersion = Transform::StructureVersion();
}

template <bool kRaycasts>
void Canvas::VisitLayer(Visitor visit, void* context) {
    if (_drawVersion != Transform::StructureVersion()) GatherDraw();
    // A nested layer inherits the groups above it; the products run in the walk's order, so the
    // alphas come out bit for bit as a walk would give them.
    DrawState top;
    for (uint32_t g = 0; g < _drawAbove; ++g) top.alpha *= _drawGroups[g]->alpha;
    for (uint32_t g = 0; g < _drawAbove; ++g) top.blocks = top.blocks && _drawGroups[g]->blocksRaycasts;
    for (uint32_t g = 0; g < _drawAbove; ++g)
        top.interactable = top.interactable && _drawGroups[g]->interactable;
    const std::size_t count = _drawNodes.size();
    for (std::size_t i = 0; i < count;) {
        const DrawNode& n = _drawNodes[i];
        // overrideSorting is read on each visit, so toggling it takes effect without gathering
        // again.
        if (n.nested && n.nested->overrideSorting) {  // its own layer, visited on its own
            i = n.end;
            continue;
        }
        // Parents precede children in the array and a skipped node skips its whole subtree, so the
        // parent's state was already written in this pass. A parent at alpha 0.5 and an own group
        // of 0.5 give 0.25.
        DrawState state = n.parent >= 0 ? _drawStates[static_cast<std::size_t>(n.parent)] : top;
        for (uint32_t g = n.groupsBegin; g < n.groupsEnd; ++g) {
            const CanvasGroup& group = *_drawGroups[g];
            state.alpha *= group.alpha;
            state.blocks = state.blocks && group.blocksRaycasts;
            state.interactable = state.interactable && group.interactable;
        }
        // Only raycast walks prune; a draw walk still reports graphics with alpha 0.
        if (kRaycasts && (!state.blocks || state.alpha == 0.0f || std::isnan(state.alpha))) {
            // Nothing below can take a touch: blocking stays off, and the alpha stays 0 or NaN.
            i = n.end;
            continue;
        }
        _drawStates[i] = state;
        if (n.graphic) visit(context, UiVisit{n.graphic, state.alpha, state.blocks, state.interactable});
        ++i;
    }
}

void Canvas::VisitDrawOrder(Visitor visit, void* context) {
    for (Canvas* canvas : Enabled())
        if (canvas->IsSortingRoot()) canvas->VisitLayer<false>(visit, context);
}

void Canvas::VisitRaycastOrder(Visitor visit, void* context) {
    for (Canvas* canvas : Enabled())
        if (canvas->IsSortingRoot()) canvas->VisitLayer<true>(visit, context);
}

// Replaces the previous contents of out. Graphics faded to alpha 0 are included, and the pointers
// stay owned by their objects.
void Canvas::CollectDrawOrder(std::vector<Graphic*>& out) {
    out.clear();
    VisitDrawOrder(
        [](void* context, const UiVisit& v) {
            static_cast<std::vector<Graphic*>*>(context)->push_back(v.graphic);
        },
        &out);
}

// ------------------------------------------------------------------------------------------ CanvasGroup

namespace {
// Starts at t itself, so its own groups count, and climbs to the top of the hierarchy without
// stopping at canvases.
template <class F>
void ForEachGroup(const Transform& t, F&& f) {
    for (const Transform* at = &t; at; at = at->GetParent())
        for (const auto& c : at->GetObject().Components())
            if (const auto* g = ComponentAs<CanvasGroup>(c.get()); g && g->IsEnabled()) f(*g);
}
}  // namespace

// Multiplies live values on each call, independent of the gathered arrays; with no enabled group
// the result is 1.
float CanvasGroup::GroupAlpha(const Transform& t) {
    float a = 1.0f;
    ForEachGroup(t, [&a](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::GroupsInteractable(const Transform& t) {
    bool all = true;
    ForEachGroup(t, [&all](const CanvasGroup& g) { all = all && g.interactable; });
    return all;
}

// One enabled group with blocksRaycasts off, at t or above, makes this false; no groups means
// true.
bool CanvasGroup::GroupsBlockRaycasts(const Transform& t) {
    bool all = true;
    ForEachGroup(t, [&all](const CanvasGroup& g) { all = all && g.blocksRaycasts; });
    return all;
}

}  // namespace platform
