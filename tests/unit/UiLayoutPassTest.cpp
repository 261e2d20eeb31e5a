// The UI's layout and draw-order passes keep what they found between frames and redo only what
// changed. Each case makes one kind of change between two frames to a UI tree and its twin; the tree
// is laid out by UiInput::LayoutAll, the twin (under a disabled canvas, so LayoutAll leaves it alone)
// by a full top-down layout of every element, and the two must agree bit for bit, in that frame and
// in a quiet frame after it. The draw order is checked the same way against a full walk.

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScaleToFit.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiInput.h"

namespace {

using platform::Canvas;
using platform::CanvasGroup;
using platform::Color;
using platform::Engine;
using platform::GameObject;
using platform::Graphic;
using platform::RectTransform;
using platform::Screen;
using platform::Transform;
using platform::UiBuilder;
using platform::UiInput;
using platform::UiRect;
using platform::Vec2;
using platform::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
const Color kWhite{1.0f};

// Every element handed its parent's extent, top-down: the layout with nothing kept.
void FullLayout(const Transform& t, const RectTransform* parent, const RectTransform::Extent& extent) {
    // An object without a RectTransform gives its children a null parent and an empty extent, so
    // the rectangles under it are laid out as if nothing were above them. The walk does not skip
    // inactive objects.
    RectTransform* rt = t.GetObject().GetComponent<RectTransform>();
    const RectTransform::Extent mine = rt ? rt->LayoutIn(parent, extent) : RectTransform::Extent{};
    for (const Transform* child : t.Children()) FullLayout(*child, rt, mine);
}

template <class T>
bool Bits(const T& a, const T& b) {
    // Compares the raw bytes, so unlike == it tells 0.0 from -0.0 and counts a NaN equal to itself
    // when the bits match. Use it just on types without padding, whose bytes would be compared
    // too.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One UI, its elements in creation order.
struct Tree {
    Canvas* canvas = nullptr;
    // Agree pairs the two trees by index here, so a change that adds or removes an element has to
    // update this list the same way in both. The canvas's own rectangle comes first. The pointers
    // do not own anything.
    std::vector<RectTransform*> rects;
    RectTransform* panel = nullptr;
    RectTransform* title = nullptr;
    RectTransform* badge = nullptr;
    RectTransform* dot = nullptr;
    RectTransform* hidden = nullptr;
    RectTransform* bar = nullptr;
    GameObject* plain = nullptr;  // an object without a RectTransform, with one under it

    void Build(Engine& engine, const std::string& name) {
        canvas = &UiBuilder::CreateCanvas(engine, name, 0);
        RectTransform& root = *canvas->GetObject().GetComponent<RectTransform>();
        rects.push_back(&root);
        auto add = [this](RectTransform& rt) {
            rects.push_back(&rt);
            return &rt;
        };
        panel = add(UiBuilder::RectOf(
            UiBuilder::CreateImage(root, "Panel", UiRect::At({0.5f, 0.5f}, {0, 40}, {600, 800}), kWhite)));
        title = add(UiBuilder::RectOf(UiBuilder::CreateText(
            *panel, "Title", UiRect::Stretch({0, 1}, {1, 1}, 20, -90, 20, 10), "Hello", 40.0f, kWhite)));
        badge = add(UiBuilder::RectOf(
            UiBuilder::CreateImage(*title, "Badge", UiRect::At({1, 1}, {-8, -8}, {60, 60}), kWhite)));
        dot = add(UiBuilder::RectOf(
            UiBuilder::CreateImage(*badge, "Dot", UiRect::At({0, 0}, {5, 5}, {12, 12}), kWhite)));
        hidden = add(UiBuilder::CreateRect(*panel, "Hidden", UiRect::Fill(30, 30, 30, 120)));
        add(UiBuilder::CreateRect(*hidden, "Inside", UiRect::At({0.5f, 0}, {0, 20}, {200, 80})));
        // Hidden after its child is built, so the tree starts with an inactive element that has
        // content. FullLayout visits these too and Agree compares them, so LayoutAll may not leave
        // hidden rectangles stale.
        hidden->GetObject().SetActive(false);
        bar = add(UiBuilder::CreateRect(root, "Bar", UiRect::Stretch({0, 1}, {1, 1}, 0, -160, 0, 0)));
        add(UiBuilder::RectOf(
            UiBuilder::CreateImage(*bar, "Coins", UiRect::At({0, 0.5f}, {40, 0}, {220, 90}), kWhite)));
        // Breaks the chain of RectTransforms: Free hangs below the canvas but has no rectangle as
        // its direct parent, so it is placed here through localPosition.
        plain = &engine.CreateObject("Plain", &root.GetTransform());
        GameObject& free = engine.CreateObject("Free", &plain->transform);
        add(free.AddComponent<RectTransform>());
        free.transform.localPosition = Vec3(15, 25, 0);
    }
};

// Both trees live in one engine, so a tick advances both by the same step. A layout test applies
// the same change to each, calls Frame and then Agree; without the Frame between, Agree would
// compare layouts from before the change.
class LayoutPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::width = 1080;
        Screen::height = 2340;
        kept.Build(engine, "Kept");
        twin.Build(engine, "Twin");
        twin.canvas->SetEnabled(false);  // out of the registry: LayoutAll never sees it
    }
    void TearDown() override {
        Screen::width = _savedWidth;
        Screen::height = _savedHeight;
    }
    void Frame() {
        UiInput::LayoutAll();
        FullLayout(twin.canvas->GetTransform(), nullptr, RectTransform::Extent{});
    }
    ::testing::AssertionResult Agree() {
        if (kept.rects.size() != twin.rects.size()) return ::testing::AssertionFailure() << "different trees";
        for (std::size_t i = 0; i < kept.rects.size(); ++i) {
            const RectTransform& a = *kept.rects[i];
            const RectTransform& b = *twin.rects[i];
            const std::string& name = a.GetObject().name;
            if (!Bits(a.GetTransform().localPosition, b.GetTransform().localPosition))
                return ::testing::AssertionFailure()
                       << name << ": at (" << a.GetTransform().localPosition.x << ", "
                       << a.GetTransform().localPosition.y << "), a full layout puts it at ("
                       << b.GetTransform().localPosition.x << ", " << b.GetTransform().localPosition.y << ")";
            if (!Bits(a.GetTransform().localScale, b.GetTransform().localScale))
                return ::testing::AssertionFailure() << name << ": scale differs";
            if (!Bits(a.GetAnchoredPosition(), b.GetAnchoredPosition()))
                return ::testing::AssertionFailure() << name << ": anchored position differs";
            // Corners are in world space, so they also catch an ancestor's scale or position that
            // the local values of this element do not show.
            if (!Bits(a.GetWorldCorners(), b.GetWorldCorners()))
                return ::testing::AssertionFailure() << name << ": corners differ";
        }
        return ::testing::AssertionSuccess();
    }

    // Read when the fixture is constructed, before SetUp changes the static size, so TearDown can
    // give later tests the size they would have had.
    int _savedWidth = Screen::width;
    int _savedHeight = Screen::height;
    Engine engine;
    Tree kept;
    Tree twin;
};

// In the layout test one entry is run on both trees, so its function must reach elements through
// the Tree it is given and not through the fixture; the Engine is shared.
struct Change {
    const char* what;
    std::function<void(Engine&, Tree&)> make;
};

// Entries run in order on the same fixture and are not undone, so each meets what the earlier ones
// left. An entry placed after "an element is destroyed" must not use dot, whose object is gone by
// then.
const Change kChanges[] = {
    {"nothing", [](Engine&, Tree&) {}},
    {"a text grows taller", [](Engine&, Tree& t) { t.title->sizeDelta.y += 30.0f; }},
    {"a parent gets wider", [](Engine&, Tree& t) { t.panel->sizeDelta.x = 700.0f; }},
    {"a parent is moved by code",
     [](Engine&, Tree& t) { t.panel->GetTransform().localPosition += Vec3(13, -7, 0); }},
    {"a child is moved by code", [](Engine&, Tree& t) { t.dot->GetTransform().localPosition.x = 31.0f; }},
    {"an element is scaled", [](Engine&, Tree& t) { t.panel->GetTransform().localScale = Vec3(0.8f); }},
    {"anchors change", [](Engine&, Tree& t) { t.bar->anchorMin.y = 0.9f; }},
    {"a pivot changes", [](Engine&, Tree& t) { t.badge->pivot = Vec2(0.0f); }},
    {"an anchored position is set",
     [](Engine&, Tree& t) {
         t.badge->SetAnchoredPosition({-30, -12});
     }},
    {"an anchored position is set where it is",
     [](Engine&, Tree& t) { t.badge->SetAnchoredPosition(t.badge->GetAnchoredPosition()); }},
    {"a panel is shown", [](Engine&, Tree& t) { t.hidden->GetObject().SetActive(true); }},
    {"a panel is hidden", [](Engine&, Tree& t) { t.panel->GetObject().SetActive(false); }},
    {"an element is re-enabled",
     [](Engine&, Tree& t) {
         // The size changes while the element is inactive, and it is active again before the next
         // frame. A pass that looked just at the active flag would see no difference and keep the
         // old height of 800.
         t.panel->GetObject().SetActive(false);
         t.panel->sizeDelta.y = 500.0f;
         t.panel->GetObject().SetActive(true);
     }},
    {"an element changes parents",
     [](Engine&, Tree& t) { t.dot->GetTransform().SetParent(&t.bar->GetTransform(), false); }},
    {"an element changes parents keeping its pose",
     [](Engine&, Tree& t) { t.dot->GetTransform().SetParent(&t.bar->GetTransform(), true); }},
    {"an element is added",
     [](Engine&, Tree& t) {
         t.rects.push_back(&UiBuilder::CreateRect(*t.panel, "New", UiRect::At({0, 0}, {10, 10}, {50, 50})));
     }},
    {"an element is destroyed",
     [](Engine& e, Tree& t) {
         e.Destroy(t.dot->GetObject());
         // The pointer is erased in the same step because the object is freed by a later tick,
         // while Agree goes on reading what is in rects in the frames after.
         t.rects.erase(std::find(t.rects.begin(), t.rects.end(), t.dot));
     }},
    {"the root canvas is moved",
     [](Engine&, Tree& t) { t.rects.front()->GetTransform().localPosition = Vec3(5, 5, 0); }},
    {"the canvas matches height", [](Engine&, Tree& t) { t.canvas->matchWidthOrHeight = 1.0f; }},
    {"the reference resolution changes",
     [](Engine&, Tree& t) { t.canvas->referenceResolution = Vec2(720, 1560); }},
    {"a free rectangle is moved",
     [](Engine&, Tree& t) { t.rects.back()->GetTransform().localPosition.y = 99.0f; }},
    {"a tween moves and scales an element",
     [](Engine& e, Tree& t) {
         // 0.1 s is about six frames, so of the eight that the test runs after a change the first
         // ones are laid out with the tween under way and the last ones are quiet.
         e.Tweens().Move(t.badge->GetTransform(), Vec3(300, 200, 0), 0.1f);
         e.Tweens().Scale(t.panel->GetTransform(), Vec3(1.2f), 0.1f);
     }},
};

TEST_F(LayoutPassTest, AChangeIsLaidOutInItsFrameExactlyAsAFullLayout) {
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.what);
        Screen::width = 1080;
        Screen::height = 2340;
        // The first frame takes in the size set above and the second finds nothing changed, so the
        // change below is made against results that are being kept.
        Frame();
        Frame();
        ASSERT_TRUE(Agree());
        c.make(engine, kept);
        c.make(engine, twin);
        Frame();
        EXPECT_TRUE(Agree());
        for (int i = 0; i < 8; ++i) {  // a tween runs on; then quiet frames
            engine.Tick(kFrame);
            Frame();
            EXPECT_TRUE(Agree()) << "frame " << i + 1 << " after";
        }
        // Undo what can be undone for the next case through the window: a resize on top of the change.
        Screen::width = 540;
        Screen::height = 1170;
        Frame();
        EXPECT_TRUE(Agree()) << "after a window resize";
    }
}

TEST_F(LayoutPassTest, AWindowResizeIsLaidOutInItsFrame) {
    // A window of 0 x 0 has no area, and both layouts must still give the same bits for it. The
    // last size comes twice, so the second is a resize that changes nothing.
    const int sizes[][2] = {{1080, 2340}, {540, 1170}, {1080, 1920}, {0, 0}, {720, 2520}, {720, 2520}};
    for (const auto& s : sizes) {
        Screen::width = s[0];
        Screen::height = s[1];
        Frame();
        SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
        EXPECT_TRUE(Agree());
        EXPECT_FLOAT_EQ(kept.rects.front()->GetTransform().localScale.x, kept.canvas->ScaleFactor());
    }
}

// ------------------------------------------------------------------------------------------ draw order

struct Visit {
    // One drawn graphic with what it inherits: alpha is the product of the enabled groups on and
    // above it, and the two flags are true only if each of those groups allows it.
    Graphic* graphic;
    float alpha;
    bool blocks;
    bool interactable;
    bool operator==(const Visit& o) const {
        return graphic == o.graphic && Bits(alpha, o.alpha) && blocks == o.blocks &&
               interactable == o.interactable;
    }
};

// The draw order walked afresh: see Canvas.h.
void WalkAfresh(const Transform& t, Visit state, bool layerRoot, std::vector<Visit>& out) {
    // The state is taken by value, so what a group does to it reaches its own descendants and not
    // its siblings. layerRoot is true just for the canvas a walk starts from and false for the
    // children.
    const GameObject& o = t.GetObject();
    if (!o.IsActiveSelf() || o.IsDestroyed()) return;
    Graphic* graphic = o.GetComponent<Graphic>();
    for (const auto& c : o.Components())
        if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->IsEnabled()) {
            // Groups multiply: with the panel at 0.25 and the badge inside it at 0.7, the badge's
            // graphic is drawn at 0.175. This happens before the graphic is listed, so a group
            // also covers the graphic on its own object.
            state.alpha *= g->alpha;
            state.blocks = state.blocks && g->blocksRaycasts;
            state.interactable = state.interactable && g->interactable;
        }
    // A nested canvas that overrides sorting is left out here because DrawnAfresh walks it as a
    // layer of its own; listing it in both would draw it twice. One that is disabled takes its
    // branch with it. The canvas the walk started from is exempt, or an overriding one would never
    // be listed.
    if (const Canvas* nested = o.GetComponent<Canvas>(); nested && !layerRoot)
        if (!nested->IsEnabled() || nested->overrideSorting) return;
    // A parent is listed before its children, so a later entry is drawn over an earlier one;
    // HitAfresh depends on this order.
    if (graphic && graphic->IsActiveAndEnabled())
        out.push_back({graphic, state.alpha, state.blocks, state.interactable});
    for (const Transform* child : t.Children()) WalkAfresh(*child, state, false, out);
}

std::vector<Visit> DrawnAfresh() {
    std::vector<Visit> out;
    for (Canvas* canvas : Canvas::Enabled()) {
        if (!canvas->IsSortingRoot()) continue;
        Visit top{nullptr, 1.0f, true, true};
        // An overriding canvas starts its own walk but still sits inside its parents' groups.
        // Their combined effect is taken from the parent, not the canvas object, because
        // WalkAfresh applies the groups on the canvas object itself and they would count twice.
        if (const Transform* parent = canvas->GetTransform().GetParent()) {
            top.alpha = CanvasGroup::GroupAlpha(*parent);
            top.blocks = CanvasGroup::GroupsBlockRaycasts(*parent);
            top.interactable = CanvasGroup::GroupsInteractable(*parent);
        }
        WalkAfresh(canvas->GetTransform(), top, true, out);
    }
    return out;
}

std::vector<Visit> Drawn() {
    std::vector<Visit> out;
    // The visitor is a function without captures, so the list travels through the void pointer and
    // is cast back to the type of &out.
    Canvas::VisitDrawOrder(
        [](void* context, const platform::UiVisit& v) {
            static_cast<std::vector<Visit>*>(context)->push_back(
                {v.graphic, v.groupAlpha, v.blocksRaycasts, v.interactable});
        },
        &out);
    return out;
}

Graphic* HitAfresh(const Vec2& at) {
    Graphic* hit = nullptr;
    // The list runs from back to front, so the last match is the one on top and wins. A graphic
    // whose groups bring alpha to 0 is passed over and the one beneath can be hit; no match gives
    // null.
    for (const Visit& v : DrawnAfresh())
        if (v.blocks && v.alpha > 0.0f && v.graphic->raycastTarget &&
            v.graphic->GetRect()->ContainsScreenPoint(at))
            hit = v.graphic;
    return hit;
}

Graphic* GraphicOf(RectTransform* rt) {
    return rt->GetObject().GetComponent<Graphic>();
}

// Each change is made on top of the ones before it, so later ones meet groups and nested canvases.
const Change kDrawChanges[] = {
    {"nothing", [](Engine&, Tree&) {}},
    {"a group is added",
     [](Engine&, Tree& t) { t.panel->GetObject().AddComponent<CanvasGroup>().alpha = 0.5f; }},
    {"its alpha changes",
     [](Engine&, Tree& t) { t.panel->GetObject().GetComponent<CanvasGroup>()->alpha = 0.25f; }},
    {"an inner group fades out",
     [](Engine&, Tree& t) { t.badge->GetObject().AddComponent<CanvasGroup>().alpha = 0.0f; }},
    {"it fades in again",
     [](Engine&, Tree& t) { t.badge->GetObject().GetComponent<CanvasGroup>()->alpha = 0.7f; }},
    {"a group stops blocking",
     [](Engine&, Tree& t) { t.panel->GetObject().GetComponent<CanvasGroup>()->blocksRaycasts = false; }},
    {"the group is disabled",
     [](Engine&, Tree& t) { t.panel->GetObject().GetComponent<CanvasGroup>()->SetEnabled(false); }},
    {"a graphic stops taking touches", [](Engine&, Tree& t) { GraphicOf(t.dot)->raycastTarget = false; }},
    {"a graphic is disabled", [](Engine&, Tree& t) { GraphicOf(t.badge)->SetEnabled(false); }},
    {"and enabled", [](Engine&, Tree& t) { GraphicOf(t.badge)->SetEnabled(true); }},
    {"a nested canvas",
     [](Engine&, Tree& t) { t.title->GetObject().AddComponent<Canvas>().sortingOrder = 3; }},
    {"it overrides sorting",
     [](Engine&, Tree& t) { t.title->GetObject().GetComponent<Canvas>()->overrideSorting = true; }},
    {"a group above it fades",
     [](Engine&, Tree& t) { t.panel->GetObject().GetComponent<CanvasGroup>()->SetEnabled(true); }},
    {"it sorts below",
     [](Engine&, Tree& t) { t.title->GetObject().GetComponent<Canvas>()->sortingOrder = -3; }},
    {"it stops overriding",
     [](Engine&, Tree& t) { t.title->GetObject().GetComponent<Canvas>()->overrideSorting = false; }},
    {"it is disabled",
     [](Engine&, Tree& t) { t.title->GetObject().GetComponent<Canvas>()->SetEnabled(false); }},
    {"it is enabled",
     [](Engine&, Tree& t) { t.title->GetObject().GetComponent<Canvas>()->SetEnabled(true); }},
    {"a hidden panel is shown", [](Engine&, Tree& t) { t.hidden->GetObject().SetActive(true); }},
    {"an element changes parents",
     [](Engine&, Tree& t) { t.badge->GetTransform().SetParent(&t.bar->GetTransform(), false); }},
    {"an image is added",
     [](Engine&, Tree& t) { UiBuilder::CreateImage(*t.bar, "Late", UiRect::Fill(), kWhite); }},
    {"an element is destroyed", [](Engine& e, Tree& t) { e.Destroy(t.dot->GetObject()); }},
    {"the panel is hidden", [](Engine&, Tree& t) { t.panel->GetObject().SetActive(false); }},
};

TEST_F(LayoutPassTest, TheDrawOrderAndTheHitTestFollowEveryChangeAsAFreshWalk) {
    const Vec2 points[] = {{540, 1210}, {800, 1570}, {780, 1550}, {150, 2260},
                           {540, 2300}, {560, 1000}, {5, 5}};
    for (const Change& c : kDrawChanges) {
        SCOPED_TRACE(c.what);
        // Just the kept tree is changed. The twin's canvas is disabled, so it is in neither walk;
        // from the first real change on the trees differ and Agree cannot be used.
        c.make(engine, kept);
        engine.Tick(kFrame);  // destroyed objects are freed
        Frame();
        EXPECT_EQ(Drawn(), DrawnAfresh());
        for (const Vec2& p : points)
            EXPECT_EQ(UiInput::HitTest(p), HitAfresh(p)) << "at " << p.x << ", " << p.y;
    }
}

// ------------------------------------------------------------------------------------------ fit

TEST_F(LayoutPassTest, AFitFollowsEveryChangeOfWhatItReads) {
    // A pop-up taller than the window: the holder fills the canvas, the panel sits under it.
    RectTransform& holder = UiBuilder::CreateRect(*kept.rects.front(), "Holder", UiRect::Fill());
    RectTransform& popup =
        UiBuilder::CreateRect(holder, "Popup", UiRect::At({0.5f, 0.5f}, {0, 0}, {900, 2000}));
    // The component sits on the holder and scales it, and the measured content is scaled along
    // with it. FitScale is read again after that scale is set and must give the same number, so it
    // cannot depend on the holder's current scale.
    platform::ScaleToFit& fit = holder.GetObject().AddComponent<platform::ScaleToFit>();
    fit.content = &popup;
    fit.margin = 40.0f;
    using Step = std::pair<const char*, std::function<void()>>;
    // The steps add up on the same holder and are not undone, so their order matters: the shrink
    // to 600, for instance, is tried in the window 2600 tall.
    const Step steps[] = {
        {"nothing", [] {}},
        {"the pop-up grows", [&] { popup.sizeDelta.y = 2300.0f; }},
        {"it is moved up", [&] { popup.GetTransform().localPosition.y += 120.0f; }},
        {"its anchored position is set",
         [&] {
             popup.SetAnchoredPosition({0, -60});
         }},
        {"the margin widens", [&] { fit.margin = 90.0f; }},
        {"the holder is inset", [&] { holder.sizeDelta = Vec2(-200, -300); }},
        {"the canvas matches height", [&] { kept.canvas->matchWidthOrHeight = 1.0f; }},
        {"the window gets short",
         [&] {
             Screen::width = 1080;
             Screen::height = 1400;
         }},
        {"the window gets tall",
         [&] {
             Screen::width = 1080;
             Screen::height = 2600;
         }},
        {"the pop-up shrinks to fit", [&] { popup.sizeDelta.y = 600.0f; }},
        {"someone else scales the holder", [&] { holder.GetTransform().localScale = Vec3(0.3f); }},
        {"the content is another rectangle", [&] { fit.content = kept.panel; }},
        {"the holder moves under another parent",
         [&] { holder.GetTransform().SetParent(&kept.bar->GetTransform(), false); }},
    };
    for (const auto& [what, make] : steps) {
        SCOPED_TRACE(what);
        make();
        engine.Tick(kFrame);  // Update fits
        // Computed anew after the update and compared with the scale it set. If the component kept
        // an old result because it missed a change in one of its inputs, the two would differ.
        const float fresh = fit.FitScale();
        EXPECT_FLOAT_EQ(holder.GetTransform().localScale.x, fresh);
        EXPECT_FLOAT_EQ(holder.GetTransform().localScale.y, fresh);
        Frame();
    }
}

}  // namespace
