/*
 * Keeps a static list of the live canvases and turns it into one ordered stream of graphics.
 * OnEnable and OnDisable maintain the list, Enabled sorts it in place, and VisitDrawOrder walks
 * the hierarchy under each sorting root, carrying the combined CanvasGroup state down with it. The
 * CanvasGroup queries at the end get the same state the other way, by climbing from a transform,
 * and VisitDrawOrder uses them to seed a nested layer.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Camera.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

// A function-local static is built on first use, so a canvas enabled during static initialisation
// still finds a constructed list.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
// Gives each enabling a fresh number, so re-enabling a canvas moves it above others of equal
// sortingOrder.
uint64_t g_nextEnableSeq = 1;

struct WalkState {
    float alpha = 1.0f;
    bool blocks = true;
    bool interactable = true;
};

// One pass over the object's components: the first Canvas and Graphic, and every enabled group
// folded into the state.
struct Parts {
    Canvas* canvas = nullptr;
    Graphic* graphic = nullptr;
};

// Groups fold into the caller's state before the object's graphic is visited, so a group also
// affects a graphic on its own object, whatever the component order.
Parts FindParts(const GameObject& o, WalkState& state) {
    Parts p;
    for (const auto& c : o.Components()) {
        Component* raw = c.get();
        if (auto* g = ComponentAs<Graphic>(raw)) {
            if (!p.graphic) p.graphic = g;
        } else if (auto* group = ComponentAs<CanvasGroup>(raw)) {
            if (group->IsEnabled()) {
                state.alpha *= group->alpha;
                state.blocks = state.blocks && group->blocksRaycasts;
                state.interactable = state.interactable && group->interactable;
            }
        } else if (auto* cv = ComponentAs<Canvas>(raw)) {
            if (!p.canvas) p.canvas = cv;
        }
    }
    return p;
}

// The state is passed by value: groups found in one subtree reach its descendants but never its
// siblings. layerRoot is true only for the canvas a layer starts from, which must not be skipped
// for its own overrideSorting.
void Walk(const Transform& t, WalkState state, bool layerRoot, Canvas::Visitor visit, void* context) {
    const GameObject& o = t.GetObject();
    if (!o.IsActiveSelf() || o.IsDestroyed()) return;
    const Parts parts = FindParts(o, state);
    if (!layerRoot && parts.canvas) {
        if (!parts.canvas->IsEnabled()) return;     // a disabled nested canvas draws nothing
        if (parts.canvas->overrideSorting) return;  // its own layer, walked on its own
    }
    // A disabled graphic is only left out itself; its children are still walked.
    if (parts.graphic && parts.graphic->IsActiveAndEnabled())
        visit(context, UiVisit{parts.graphic, state.alpha, state.blocks, state.interactable});
    for (const Transform* child : t.Children()) Walk(*child, state, false, visit, context);
}

}  // namespace

void Canvas::Awake() {
    if (!GetObject().GetComponent<RectTransform>()) GetObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    _enableSeq = g_nextEnableSeq++;
    auto& r = Registry();
    // Guards against a second entry, which would draw the whole layer twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

float Canvas::ScaleFactor() const {
    // Written as a negated test so that NaN also takes the fallback, not just zero and negative
    // sizes.
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
    const float w = static_cast<float>(std::max(Screen::width, 1));
    const float h = static_cast<float>(std::max(Screen::height, 1));
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Mixing in log space makes doubling and halving cancel out. With reference 1080x2340, a
    // 2160x2340 screen and match 0.5, logW is 1 and logH is 0, so the factor is 2^0.5, about 1.41.
    const float logW = std::log2(w / referenceResolution.x);
    const float logH = std::log2(h / referenceResolution.y);
    return std::exp2(logW * (1.0f - match) + logH * match);
}

// Before Awake has added a RectTransform, the test falls back to having no parent transform at
// all.
bool Canvas::IsRoot() const {
    const RectTransform* rt = GetObject().GetComponent<RectTransform>();
    return rt ? rt->ParentRect() == nullptr : GetTransform().GetParent() == nullptr;
}

bool Canvas::IsSortingRoot() const {
    return overrideSorting || IsRoot();
}

// Sorting on every call means a changed sortingOrder takes effect at the next call without any
// notification. It reorders the shared list itself, so don't call it while iterating over an
// earlier result.
const std::vector<Canvas*>& Canvas::Enabled() {
    // Insertion sort in place: stable, allocation-free, and the list is short and nearly sorted.
    auto& r = Registry();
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

std::vector<Canvas*> Canvas::Sorted() {
    return Enabled();
}

void Canvas::VisitDrawOrder(Visitor visit, void* context) {
    for (Canvas* canvas : Enabled()) {
        // Other nested canvases are in the list too, but Walk reaches them through the layer that
        // contains them.
        if (!canvas->IsSortingRoot()) continue;
        // A nested layer inherits the groups above it.
        WalkState state;
        // Seeding starts at the parent because Walk folds in the canvas's own groups; starting at
        // the canvas would apply its alpha twice, turning 0.5 into 0.25.
        if (const Transform* parent = canvas->GetTransform().GetParent()) {
            state.alpha = CanvasGroup::GroupAlpha(*parent);
            state.blocks = CanvasGroup::GroupsBlockRaycasts(*parent);
            state.interactable = CanvasGroup::GroupsInteractable(*parent);
        }
        Walk(canvas->GetTransform(), state, true, visit, context);
    }
}

void Canvas::CollectDrawOrder(std::vector<Graphic*>& out) {
    out.clear();
    // The lambda captures nothing, so it converts to the plain function pointer Visitor; the
    // vector travels through context.
    VisitDrawOrder(
        [](void* context, const UiVisit& v) {
            static_cast<std::vector<Graphic*>*>(context)->push_back(v.graphic);
        },
        &out);
}

// ------------------------------------------------------------------------------------------ CanvasGroup

namespace {
// Climbs from t's own object up to the root. It tests IsEnabled just as FindParts does, which
// keeps these queries in agreement with the draw-order walk.
template <class F>
void ForEachGroup(const Transform& t, F&& f) {
    for (const Transform* at = &t; at; at = at->GetParent())
        for (const auto& c : at->GetObject().Components())
            if (const auto* g = ComponentAs<CanvasGroup>(c.get()); g && g->IsEnabled()) f(*g);
}
}  // namespace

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

bool CanvasGroup::GroupsBlockRaycasts(const Transform& t) {
    bool all = true;
    ForEachGroup(t, [&all](const CanvasGroup& g) { all = all && g.blocksRaycasts; });
    return all;
}

}  // namespace platform
