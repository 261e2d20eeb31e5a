// UI layer: canvas scaling and anchor layout at two phone shapes (world corners included, rotated and
// scaled ancestors), the Transform staying the truth through tweens and layouts, hit testing order and
// what it skips, button press / release / click through the pointer, the touch being the UI's until
// release, view panels animating on unscaled time and taking over each other, particle bursts, and
// rich text.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/services/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/ViewPanel.h"

namespace {

using platform::Button;
using platform::Canvas;
using platform::CanvasGroup;
using platform::Color;
using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::Graphic;
using platform::Image;
using platform::Input;
using platform::ParticleEffect;
using platform::Rect;
using platform::RectTransform;
using platform::Screen;
using platform::Text;
using platform::TextRun;
using platform::Time;
using platform::UiBuilder;
using platform::UiInput;
using platform::UiRect;
using platform::Vec2;
using platform::Vec3;
using platform::ViewPanel;

constexpr float kFrame = 1.0f / 60.0f;
const Color kWhite{1.0f};

::testing::AssertionResult Near(const Vec2& actual, const Vec2& expected, float tolerance = 0.01f) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not near ("
                                         << expected.x << ", " << expected.y << ")";
}

// The corners GetWorldCorners must give for a screen-aligned rectangle.
::testing::AssertionResult Corners(const RectTransform& rt, const Rect& expected, float tolerance = 0.01f) {
    const auto c = rt.GetWorldCorners();
    const Vec2 want[4] = {expected.min, Vec2(expected.min.x, expected.max.y), expected.max,
                          Vec2(expected.max.x, expected.min.y)};
    const char* names[4] = {"bottom-left", "top-left", "top-right", "bottom-right"};
    for (int i = 0; i < 4; ++i) {
        const Vec2 got(c[static_cast<std::size_t>(i)]);
        if (glm::length(got - want[i]) > tolerance)
            return ::testing::AssertionFailure() << names[i] << " (" << got.x << ", " << got.y << ") is not ("
                                                 << want[i].x << ", " << want[i].y << ")";
    }
    return ::testing::AssertionSuccess();
}

Rect R(float x0, float y0, float x1, float y1) {
    return Rect{Vec2(x0, y0), Vec2(x1, y1)};
}

class UiFixture : public ::testing::Test {
protected:
    void SetScreen(int w, int h) {
        Screen::width = w;
        Screen::height = h;
    }
    void TearDown() override {
        UiInput::Reset();
        Input::Reset();
        Time::SetTimeScale(1.0f);
        Screen::width = _savedWidth;
        Screen::height = _savedHeight;
    }
    // Frames of real time; the UI is laid out at the start of each, as the input phase does.
    void Run(float seconds) {
        for (float left = seconds; left > 1e-6f; left -= kFrame) {
            UiInput::LayoutAll();
            engine.Tick(kFrame);
        }
    }
    // One frame of pointer input as the input phase sees it; returns whether the UI took the pointer.
    bool Pointer(const Vec2& at, bool pressed) {
        Input::SetPointer(at, pressed);
        Input::BeginFrame();
        return UiInput::Process();
    }
    RectTransform& Root(Canvas& c) { return *c.GetObject().GetComponent<RectTransform>(); }
    RectTransform& RectOf(Component& c) { return *c.GetObject().GetComponent<RectTransform>(); }

    int _savedWidth = Screen::width;
    int _savedHeight = Screen::height;
    Engine engine;
};

// ------------------------------------------------------------------------------------------ layout

TEST_F(UiFixture, CanvasScaleBlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        int w, h;
        float match, scale;
    };
    const Case cases[] = {
        {1080, 2340, 0.5f, 1.0f},
        {540, 1170, 0.5f, 0.5f},
        {1080, 1920, 0.0f, 1.0f},                          // fit width
        {1080, 1920, 1.0f, 1920.0f / 2340.0f},             // fit height
        {1080, 1920, 0.5f, std::sqrt(1920.0f / 2340.0f)},  // geometric mean
        {720, 2520, 0.5f, std::sqrt(720.0f / 1080.0f * 2520.0f / 2340.0f)},
        {0, 0, 0.5f, std::sqrt(1.0f / 1080.0f * 1.0f / 2340.0f)},  // a minimised window: no zero, no NaN
    };
    Canvas& canvas = UiBuilder::CreateCanvas(engine, "Canvas", 0);
    for (const Case& c : cases) {
        SetScreen(c.w, c.h);
        canvas.matchWidthOrHeight = c.match;
        UiInput::LayoutAll();
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas.GetTransform().localScale.x, c.scale, 1e-5f);
        // The canvas covers the screen whatever its scale.
        EXPECT_TRUE(Corners(
            Root(canvas), R(0, 0, static_cast<float>(std::max(c.w, 1)), static_cast<float>(std::max(c.h, 1))),
            0.05f));
    }
}

TEST_F(UiFixture, AnchorsAndStretchFollowTheScreenAt9x16And9x21) {
    SetScreen(1080, 1920);
    Canvas& canvas = UiBuilder::CreateCanvas(engine, "Canvas", 0);
    RectTransform& root = Root(canvas);
    RectTransform& topBar =
        UiBuilder::CreateRect(root, "TopBar", UiRect::At({0.5f, 1.0f}, {0, -50}, {600, 200}));
    RectTransform& body = UiBuilder::CreateRect(root, "Body", UiRect::Fill(40, 100, 40, 200));
    RectTransform& corner =
        UiBuilder::CreateRect(root, "Corner", UiRect::At({1.0f, 0.0f}, {-20, 20}, {100, 100}));
    RectTransform& lowerHalf = UiBuilder::CreateRect(topBar, "LowerHalf", UiRect::Stretch({0, 0}, {1, 0.5f}));

    // 9:16, then the window turns into 9:21: the next pass lays everything out again.
    for (const int h : {1920, 2520}) {
        SetScreen(1080, h);
        UiInput::LayoutAll();
        const float s = std::sqrt(static_cast<float>(h) / 2340.0f);
        const float W = 1080.0f;
        const float H = static_cast<float>(h);
        SCOPED_TRACE(testing::Message() << "1080x" << h);
        EXPECT_TRUE(Corners(topBar, R(W / 2 - 300 * s, H - 250 * s, W / 2 + 300 * s, H - 50 * s)));
        EXPECT_TRUE(Corners(body, R(40 * s, 100 * s, W - 40 * s, H - 200 * s)));
        EXPECT_TRUE(Corners(corner, R(W - 120 * s, 20 * s, W - 20 * s, 120 * s)));
        EXPECT_TRUE(Corners(lowerHalf, R(W / 2 - 300 * s, H - 250 * s, W / 2 + 300 * s, H - 150 * s)));
        // Sizes are in reference pixels; a stretched one grows with the screen.
        EXPECT_TRUE(Near(topBar.GetSize(), Vec2(600, 200)));
        EXPECT_TRUE(Near(body.GetSize(), Vec2(W / s - 80, H / s - 300), 0.05f));
        EXPECT_TRUE(Near(topBar.GetAnchoredPosition(), Vec2(0, -50)));
    }
}

TEST_F(UiFixture, WorldCornersAndHitsIncludeAncestorRotationAndScale) {
    SetScreen(1080, 2340);  // canvas scale 1
    Canvas& canvas = UiBuilder::CreateCanvas(engine, "Canvas", 0);
    Image& card =
        UiBuilder::CreateImage(Root(canvas), "Card", UiRect::At({0.5f, 0.5f}, {0, 0}, {400, 200}), kWhite);
    Image& badge =
        UiBuilder::CreateImage(RectOf(card), "Badge", UiRect::At({1, 1}, {0, 0}, {40, 40}), kWhite);
    card.GetTransform().SetLocalEulerAngles(Vec3(0, 0, 90));  // a quarter turn anticlockwise
    UiInput::LayoutAll();
    // Local (x, y) turns into (-y, x) about the centre (540, 1170).
    const auto c = RectOf(card).GetWorldCorners();
    EXPECT_TRUE(Near(Vec2(c[0]), Vec2(640, 970)));      // bottom-left (-200, -100)
    EXPECT_TRUE(Near(Vec2(c[1]), Vec2(440, 970)));      // top-left (-200, 100)
    EXPECT_TRUE(Near(Vec2(c[2]), Vec2(440, 1370)));     // top-right (200, 100)
    EXPECT_TRUE(Near(Vec2(c[3]), Vec2(640, 1370)));     // bottom-right (200, -100)
    EXPECT_EQ(UiInput::HitTest({630, 1300}), &card);    // inside only once turned
    EXPECT_EQ(UiInput::HitTest({720, 1170}), nullptr);  // inside the unturned card, outside the turned one

    card.GetTransform().localScale = Vec3(0.5f);
    UiInput::LayoutAll();
    // The badge's top-right corner sits on the card's (200, 100), which is now (-50, 100) from the centre.
    EXPECT_TRUE(Near(Vec2(RectOf(badge).GetWorldCorners()[2]), Vec2(490, 1270)));
    EXPECT_TRUE(Near(RectOf(badge).GetScreenRect().Size(), Vec2(20, 20)));

    card.GetTransform().localScale = Vec3(0.0f);  // squashed to nothing: holds no point
    EXPECT_EQ(UiInput::HitTest({540, 1170}), nullptr);
}

TEST_F(UiFixture, TweenedTransformKeepsItsPoseThroughLayoutAndAnchoredPositionFollows) {
    SetScreen(1080, 1920);
    Canvas& canvas = UiBuilder::CreateCanvas(engine, "Canvas", 0);
    const float s = canvas.ScaleFactor();
    RectTransform& hand =
        UiBuilder::CreateRect(Root(canvas), "Hand", UiRect::At({0.5f, 0.5f}, {0, 0}, {80, 80}));
    UiInput::LayoutAll();
    const Vec3 target(700.0f, 400.0f, 0.0f);
    engine.Tweens().Move(hand.GetTransform(), target, 0.5f);
    Run(1.0f);
    UiInput::LayoutAll();
    UiInput::LayoutAll();
    EXPECT_TRUE(Near(Vec2(hand.GetTransform().GetPosition()), Vec2(target)));
    const Vec2 anchored = (Vec2(target) - Vec2(540, 960)) / s;  // reference pixels from the centre anchor
    EXPECT_TRUE(Near(hand.GetAnchoredPosition(), anchored, 0.05f));

    // Anchored to the centre with its new offset: a taller window moves it with the centre.
    SetScreen(1080, 2520);
    UiInput::LayoutAll();
    const float s2 = canvas.ScaleFactor();
    EXPECT_TRUE(Near(Vec2(hand.GetTransform().GetPosition()), Vec2(540, 1260) + anchored * s2, 0.05f));

    // SetAnchoredPosition moves the Transform at once; the next layout keeps it.
    hand.SetAnchoredPosition({-100, 0});
    EXPECT_TRUE(Near(Vec2(hand.GetTransform().GetPosition()), Vec2(540 - 100 * s2, 1260)));
    UiInput::LayoutAll();
    EXPECT_TRUE(Near(Vec2(hand.GetTransform().GetPosition()), Vec2(540 - 100 * s2, 1260)));
}

TEST_F(UiFixture, ElementPlacedByItsTransformBeforeAnyLayoutStaysThere) {
    // What the fly-to-counter effect does: create an icon under the canvas and put it somewhere.
    SetScreen(1080, 2340);
    Canvas& canvas = UiBuilder::CreateCanvas(engine, "Canvas", 0);
    GameObject& icon = engine.CreateObject("Icon", &canvas.GetTransform());
    RectTransform& rt = icon.AddComponent<RectTransform>();
    icon.transform.SetPosition(Vec3(100, 200, 0));
    UiInput::LayoutAll();
    EXPECT_TRUE(Near(Vec2(icon.transform.GetPosition()), Vec2(100, 200)));
    EXPECT_TRUE(Near(rt.GetAnchoredPosition(), Vec2(100 - 540, 200 - 1170)));
}

// ------------------------------------------------------------------------------------------ hit testing

class HitFixture : public UiFixture {
protected:
    void SetUp() override {
        SetScreen(1080, 2340);
        // The upper canvas is created first: sorting order, not creation, puts it on top.
        Canvas& top = UiBuilder::CreateCanvas(engine, "Top", 5);
        Canvas& main = UiBuilder::CreateCanvas(engine, "Main", 0);
        back = &UiBuilder::CreateImage(Root(main), "Back", UiRect::Fill(), kWhite);
        left =
            &UiBuilder::CreateImage(Root(main), "Left", UiRect::At({0, 0}, {100, 100}, {400, 400}), kWhite);
        right =
            &UiBuilder::CreateImage(Root(main), "Right", UiRect::At({0, 0}, {300, 100}, {400, 400}), kWhite);
        child =
            &UiBuilder::CreateImage(RectOf(*left), "Child", UiRect::At({0, 0}, {0, 0}, {100, 100}), kWhite);
        popup =
            &UiBuilder::CreateImage(Root(top), "Popup", UiRect::At({0, 0}, {600, 100}, {200, 200}), kWhite);
        UiInput::LayoutAll();
    }
    Image* back = nullptr;
    Image* left = nullptr;   // (100..500, 100..500)
    Image* right = nullptr;  // (300..700, 100..500), a later sibling overlapping left
    Image* child = nullptr;  // (100..200, 100..200), under left
    Image* popup = nullptr;  // (600..800, 100..300) on the higher canvas
};

TEST_F(HitFixture, TopmostIsHigherCanvasThenLaterInHierarchy) {
    EXPECT_EQ(UiInput::HitTest({650, 200}), popup);  // over right, but its canvas sorts higher
    EXPECT_EQ(UiInput::HitTest({400, 300}), right);  // the later sibling is drawn over left
    EXPECT_EQ(UiInput::HitTest({150, 150}), child);  // a child is drawn after its parent
    EXPECT_EQ(UiInput::HitTest({250, 450}), left);
    EXPECT_EQ(UiInput::HitTest({900, 2000}), back);
    EXPECT_EQ(UiInput::HitTest({-5, 2000}), nullptr);  // off screen

    std::vector<Graphic*> drawn;
    Canvas::CollectDrawOrder(drawn);
    EXPECT_EQ(drawn, (std::vector<Graphic*>{back, left, child, right, popup}));
}

TEST_F(HitFixture, HitTestSkipsWhatCannotTakeTheTouch) {
    const Vec2 overPopupAndRight{650, 200};
    popup->GetObject().SetActive(false);
    EXPECT_EQ(UiInput::HitTest(overPopupAndRight), right);
    popup->GetObject().SetActive(true);

    popup->raycastTarget = false;
    EXPECT_EQ(UiInput::HitTest(overPopupAndRight), right);
    popup->raycastTarget = true;

    popup->SetEnabled(false);
    EXPECT_EQ(UiInput::HitTest(overPopupAndRight), right);
    popup->SetEnabled(true);

    // Invisible by colour still takes touches (a hit area); invisible by its group does not.
    popup->color.a = 0.0f;
    EXPECT_EQ(UiInput::HitTest(overPopupAndRight), popup);

    CanvasGroup& group = left->GetObject().AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    EXPECT_EQ(UiInput::HitTest({150, 150}), back);  // left and its child are skipped together
    group.alpha = 0.3f;
    EXPECT_EQ(UiInput::HitTest({150, 150}), child);
    group.blocksRaycasts = false;
    EXPECT_EQ(UiInput::HitTest({150, 150}), back);
    group.SetEnabled(false);  // a disabled group counts for nothing
    EXPECT_EQ(UiInput::HitTest({150, 150}), child);
}

TEST_F(HitFixture, NestedCanvasWithOverrideSortingLiftsItsSubtree) {
    Canvas& nested = left->GetObject().AddComponent<Canvas>();
    nested.sortingOrder = 10;
    UiInput::LayoutAll();
    EXPECT_EQ(UiInput::HitTest({400, 300}), right);  // without override: still inside Main's order
    nested.overrideSorting = true;
    EXPECT_EQ(UiInput::HitTest({400, 300}), left);  // now above right and above the Top canvas
    EXPECT_EQ(UiInput::HitTest({150, 150}), child);
    std::vector<Graphic*> drawn;
    Canvas::CollectDrawOrder(drawn);
    EXPECT_EQ(drawn,
              (std::vector<Graphic*>{back, right, popup, left, child}));  // once each, as its own layer
    // The groups above a lifted canvas still count.
    left->GetTransform().GetParent()->GetObject().AddComponent<CanvasGroup>().alpha = 0.0f;
    EXPECT_EQ(UiInput::HitTest({400, 300}), nullptr);
}

TEST_F(UiFixture, CanvasesSortByOrderThenByEnableOrder) {
    Canvas& a = UiBuilder::CreateCanvas(engine, "A", 3);
    Canvas& b = UiBuilder::CreateCanvas(engine, "B", -1);
    Canvas& c = UiBuilder::CreateCanvas(engine, "C", 3);
    EXPECT_EQ(Canvas::Sorted(), (std::vector<Canvas*>{&b, &a, &c}));
    a.sortingOrder = 4;
    EXPECT_EQ(Canvas::Sorted(), (std::vector<Canvas*>{&b, &c, &a}));
    c.GetObject().SetActive(false);
    EXPECT_EQ(Canvas::Sorted(), (std::vector<Canvas*>{&b, &a}));
}

TEST_F(UiFixture, EffectiveAlphaMultipliesEveryGroupAbove) {
    Canvas& canvas = UiBuilder::CreateCanvas(engine, "Canvas", 0);
    RectTransform& outer = UiBuilder::CreateRect(Root(canvas), "Outer", UiRect::Fill());
    RectTransform& inner = UiBuilder::CreateRect(outer, "Inner", UiRect::Fill());
    Image& image = UiBuilder::CreateImage(inner, "Image", UiRect::Fill(), Color(1, 1, 1, 0.8f));
    outer.GetObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    CanvasGroup& mid = inner.GetObject().AddComponent<CanvasGroup>();
    mid.alpha = 0.5f;
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.2f);
    mid.SetEnabled(false);
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.4f);
}

// ------------------------------------------------------------------------------------------ buttons

class ButtonFixture : public UiFixture {
protected:
    void SetUp() override {
        SetScreen(1080, 2340);
        canvas = &UiBuilder::CreateCanvas(engine, "Canvas", 0);
        auto parts =
            UiBuilder::CreateButton(Root(*canvas), "Play", UiRect::At({0.5f, 0.5f}, {0, 0}, {400, 160}),
                                    kWhite, "Play", 64, Color(0, 0, 0, 1));
        button = &parts.button;
        label = &parts.label;
        button->onClick.Subscribe<&ButtonFixture::Clicked>(this);
        UiInput::LayoutAll();
        center = button->ScreenCenter();
    }
    void Clicked() { ++clicks; }

    Canvas* canvas = nullptr;
    Button* button = nullptr;
    Text* label = nullptr;
    Vec2 center{0.0f};
    Vec2 outside{100, 100};
    int clicks = 0;
};

TEST_F(ButtonFixture, PressThenReleaseOverItClicksAndSquashesOnUnscaledTime) {
    EXPECT_TRUE(Near(center, Vec2(540, 1170)));
    EXPECT_EQ(UiInput::ButtonUnder(center), button);  // the label over it takes no touch
    Time::SetTimeScale(0.0f);                         // a pop-up stopped game time: buttons still answer
    EXPECT_TRUE(Pointer(center, true));
    EXPECT_TRUE(button->IsPressed());
    Run(0.3f);
    EXPECT_FLOAT_EQ(button->GetTransform().localScale.x, button->pressedScale);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Pointer(center, false));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    Run(0.5f);
    EXPECT_FLOAT_EQ(button->GetTransform().localScale.x, 1.0f);
}

TEST_F(ButtonFixture, ReleaseElsewhereOrPressElsewhereDoesNotClick) {
    Pointer(center, true);
    Pointer(outside, true);
    Pointer(outside, false);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());

    // Pressed off the button, released over it: not a click either.
    Pointer(outside, true);
    EXPECT_FALSE(button->IsPressed());
    Pointer(center, true);
    Pointer(center, false);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, TapWithinOneFrameClicks) {
    Input::SetPointer(center, true);
    Input::SetPointer(center, false);
    Input::BeginFrame();
    EXPECT_TRUE(UiInput::Process());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Pointer(center, false));  // the touch is over
}

TEST_F(ButtonFixture, ReleaseOverAPopupThatOpenedMeanwhileDoesNotClick) {
    Pointer(center, true);
    Canvas& top = UiBuilder::CreateCanvas(engine, "Top", 1);
    UiBuilder::CreateImage(Root(top), "Shade", UiRect::Fill(), Color(0, 0, 0, 0.5f));
    Pointer(center, false);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonFixture, NonInteractableButtonTakesTheTouchButNeitherSquashesNorClicks) {
    button->interactable = false;
    EXPECT_TRUE(Pointer(center, true));
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(Pointer(center, false));
    EXPECT_EQ(clicks, 0);

    button->interactable = true;
    CanvasGroup& group = canvas->GetObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    button->Click();
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    button->Click();
    EXPECT_EQ(clicks, 1);
    button->GetObject().SetActive(false);
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, PressOnUiIsTakenUntilReleaseAndElsewhereNever) {
    UiBuilder::CreateImage(Root(*canvas), "Hud", UiRect::At({0, 0}, {0, 0}, {50, 50}), kWhite);
    EXPECT_TRUE(Pointer({10, 10}, true));  // any hit element, button or not
    EXPECT_TRUE(Pointer({10, 10}, true));
    EXPECT_TRUE(Pointer({900, 2000}, true));   // dragged off the UI: still the UI's touch
    EXPECT_TRUE(Pointer({900, 2000}, false));  // the release belongs to the UI too
    EXPECT_FALSE(Pointer({900, 2000}, false));

    EXPECT_FALSE(Pointer({900, 2000}, true));  // began on nothing: the items' touch
    EXPECT_FALSE(Pointer(center, true));       // dragged over a button: still not the UI's
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(Pointer(center, false));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, ButtonHiddenWhilePressedIsForgottenAndRestored) {
    Pointer(center, true);
    Run(0.3f);
    ASSERT_EQ(UiInput::PressedButton(), button);
    button->GetObject().SetActive(false);
    EXPECT_EQ(UiInput::PressedButton(), nullptr);
    EXPECT_FLOAT_EQ(button->GetTransform().localScale.x, 1.0f);
    EXPECT_TRUE(Pointer(center, false));  // still the UI's touch, but no click
    EXPECT_EQ(clicks, 0);
    button->GetObject().SetActive(true);
    EXPECT_FALSE(button->IsPressed());

    // Destroyed while pressed: nothing dangles.
    Pointer(center, true);
    engine.Destroy(button->GetObject());
    EXPECT_EQ(UiInput::PressedButton(), nullptr);
    EXPECT_TRUE(Pointer(center, false));
}

TEST_F(ButtonFixture, QuickTapsNeverShrinkTheButtonForGood) {
    for (int i = 0; i < 5; ++i) {
        Pointer(center, true);
        Run(2 * kFrame);
        Pointer(center, false);
        Run(2 * kFrame);  // the bounce back is still under way when the next press comes
    }
    Run(0.5f);
    EXPECT_FLOAT_EQ(button->GetTransform().localScale.x, 1.0f);
    EXPECT_EQ(clicks, 5);
}

TEST_F(ButtonFixture, ClickHandlerThatDestroysTheButtonIsSafe) {
    struct Destroyer {
        Engine* engine;
        Button* button;
        void OnClick() { engine->Destroy(button->GetObject()); }
    } destroyer{&engine, button};
    button->onClick.Subscribe<&Destroyer::OnClick>(&destroyer);
    Pointer(center, true);
    Pointer(center, false);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UiInput::ButtonUnder(center), nullptr);
}

// ------------------------------------------------------------------------------------------ view panels

class PanelFixture : public UiFixture {
protected:
    void SetUp() override {
        SetScreen(1080, 2340);
        canvas = &UiBuilder::CreateCanvas(engine, "Canvas", 0);
        panel = &UiBuilder::CreateViewPanel(Root(*canvas), "Pause", UiRect::Fill(), Color(0, 0, 0, 0.6f));
        Time::SetTimeScale(0.0f);  // pop-ups stop game time while shown
    }
    GameObject& Object() { return panel->GetObject(); }
    float Alpha() { return panel->Group().alpha; }
    float Scale() { return panel->GetTransform().localScale.x; }

    Canvas* canvas = nullptr;
    ViewPanel* panel = nullptr;
};

TEST_F(PanelFixture, ShowAndHideRunOnUnscaledTimeAndHideDeactivatesAtTheEnd) {
    EXPECT_FALSE(Object().IsActiveSelf());  // starts hidden
    EXPECT_FALSE(panel->IsShown());

    panel->Show();
    EXPECT_TRUE(Object().IsActiveSelf());  // at once
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(Scale(), panel->hiddenScale);
    Run(panel->showTime / 2);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    EXPECT_GT(Scale(), panel->hiddenScale);
    Run(panel->showTime);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(panel->IsAnimating());

    panel->Hide();
    EXPECT_FALSE(panel->IsShown());
    Run(panel->hideTime / 2);
    EXPECT_TRUE(Object().IsActiveSelf());  // still fading out
    EXPECT_LT(Alpha(), 1.0f);
    Run(panel->hideTime);
    EXPECT_FALSE(Object().IsActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(Scale(), panel->hiddenScale);
    EXPECT_FALSE(panel->IsAnimating());
}

TEST_F(PanelFixture, ShowDuringHideTakesOverAndTheOldHideNeverDeactivates) {
    panel->ShowInstant();
    panel->Hide();
    Run(panel->hideTime / 2);
    const float midAlpha = Alpha();
    panel->Show();
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FLOAT_EQ(Alpha(), midAlpha);  // goes on from where it was: no jump
    Run(panel->hideTime + panel->showTime);
    EXPECT_TRUE(Object().IsActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    // And the reverse: a Hide during a Show ends hidden.
    panel->HideInstant();
    panel->Show();
    Run(panel->showTime / 2);
    panel->Hide();
    Run(panel->showTime + panel->hideTime);
    EXPECT_FALSE(Object().IsActiveSelf());
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(PanelFixture, ShowOnAShownPanelAndHideOnAHiddenOneChangeNothing) {
    panel->ShowInstant();
    panel->Show();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);  // no flash back to transparent
    EXPECT_FALSE(panel->IsAnimating());
    panel->HideInstant();
    panel->Hide();
    EXPECT_FALSE(Object().IsActiveSelf());
    EXPECT_FALSE(panel->IsAnimating());
}

TEST_F(PanelFixture, ClosingPanelSwallowsTouchesButItsButtonsNoLongerClick) {
    auto parts =
        UiBuilder::CreateButton(RectOf(*panel), "Continue", UiRect::At({0.5f, 0.5f}, {0, 0}, {400, 160}),
                                kWhite, "Continue", 64, kWhite);
    int clicks = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&clicks};
    parts.button.onClick.Subscribe<&Counter::On>(&counter);
    panel->Show();
    Run(panel->showTime);
    const Vec2 at = parts.button.ScreenCenter();
    panel->Hide();
    EXPECT_TRUE(Pointer(at, true));
    EXPECT_TRUE(Pointer(at, false));
    EXPECT_EQ(clicks, 0);
    panel->Show();  // shown again: clickable again
    Pointer(at, true);
    Pointer(at, false);
    EXPECT_EQ(clicks, 1);
}

TEST(UiPanelStart, PanelStartsHiddenUnlessTheSceneBuilderShowsIt) {
    Engine engine;
    ViewPanel* hidden = nullptr;
    ViewPanel* shown = nullptr;
    ViewPanel* byHand = nullptr;
    engine.RegisterScene("S", [&](Engine& e) {
        Canvas& canvas = UiBuilder::CreateCanvas(e, "Canvas", 0);
        RectTransform& root = *canvas.GetObject().GetComponent<RectTransform>();
        hidden = &UiBuilder::CreateViewPanel(root, "Hidden", UiRect::Fill());
        shown = &UiBuilder::CreateViewPanel(root, "Shown", UiRect::Fill());
        shown->ShowInstant();
        GameObject& o = e.CreateObject("ByHand", &canvas.GetTransform());
        o.AddComponent<RectTransform>();
        byHand = &o.AddComponent<ViewPanel>();
    });
    engine.LoadScene("S");
    EXPECT_FALSE(hidden->GetObject().IsActiveSelf());
    EXPECT_TRUE(shown->GetObject().IsActiveSelf());
    EXPECT_TRUE(shown->IsShown());
    EXPECT_FLOAT_EQ(shown->Group().alpha, 1.0f);
    EXPECT_FALSE(byHand->GetObject().IsActiveSelf());
    EXPECT_FALSE(byHand->IsShown());
}

TEST_F(PanelFixture, DestroyedWhileAnimatingStopsCleanly) {
    panel->Show();
    Run(kFrame);
    const float showTime = panel->showTime;
    engine.Destroy(Object());
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0);
    Run(showTime);  // nothing left to touch the freed panel
}

// ------------------------------------------------------------------------------------------ particles

TEST_F(UiFixture, ParticlesEmitCountInTheConeAndDieAfterLifetime) {
    SetScreen(1080, 2340);  // canvas scale 1: UI units are screen pixels
    platform::Random::Seed(7);
    Canvas& canvas = UiBuilder::CreateCanvas(engine, "Canvas", 0);
    RectTransform& at =
        UiBuilder::CreateRect(Root(canvas), "Burst", UiRect::At({0, 0}, {300, 400}, {10, 10}));
    UiInput::LayoutAll();
    // Configured before it comes alive, as a scene builder does: Awake sizes the pool from it.
    at.GetObject().SetActive(false);
    auto& fx = at.GetObject().AddComponent<ParticleEffect>();
    fx.count = 12;
    fx.lifetime = 1.0f;
    fx.spreadDegrees = 30.0f;
    fx.speed = 1000.0f;
    fx.speedRandomness = 0.5f;
    fx.palette = {Color(1, 0, 0, 1), Color(0, 0, 1, 0.5f)};
    at.GetObject().SetActive(true);
    EXPECT_EQ(fx.PoolSize(), fx.count * fx.maxBursts);

    fx.Play();
    ASSERT_EQ(fx.AliveCount(), 12);
    EXPECT_TRUE(fx.IsPlaying());
    for (const auto& p : fx.Particles()) {
        EXPECT_TRUE(Near(Vec2(p.position), Vec2(300, 400)));
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 500.0f - 0.01f);
        EXPECT_LE(speed, 1000.0f + 0.01f);
        const float angle = glm::degrees(std::acos(std::clamp(p.velocity.y / speed, -1.0f, 1.0f)));
        EXPECT_LE(angle, 30.0f + 0.01f);
        EXPECT_FLOAT_EQ(p.velocity.z, 0.0f);  // UI bursts stay in the screen plane
    }

    Time::SetTimeScale(0.0f);  // a pop-up's burst still plays
    const float vy = fx.Particles()[0].velocity.y;
    Run(0.5f);
    ASSERT_EQ(fx.AliveCount(), 12);
    EXPECT_LT(fx.Particles()[0].velocity.y, vy);  // gravity
    EXPECT_GT(fx.Particles()[0].position.y, 400.0f);
    Run(0.6f);
    EXPECT_EQ(fx.AliveCount(), 0);
    EXPECT_FALSE(fx.IsPlaying());
}

TEST_F(UiFixture, OverlappingBurstsBeyondThePoolReplaceTheOldest) {
    GameObject& o = engine.CreateObject("Fx");
    o.SetActive(false);
    auto& fx = o.AddComponent<ParticleEffect>();
    fx.count = 5;
    fx.lifetime = 1.0f;
    o.SetActive(true);
    EXPECT_EQ(fx.PoolSize(), 10);
    fx.Play();
    Run(0.25f);
    fx.Play();
    Run(0.25f);
    fx.Play();  // the first burst makes room
    EXPECT_EQ(fx.AliveCount(), 10);
    EXPECT_EQ(fx.PoolSize(), 10);
    Run(0.6f);  // the second burst (0.85 s old) is still alive, none of the first is left
    EXPECT_EQ(fx.AliveCount(), 10);
    Run(0.2f);
    EXPECT_EQ(fx.AliveCount(), 5);
    fx.Stop();
    EXPECT_EQ(fx.AliveCount(), 0);
    EXPECT_FALSE(fx.IsPlaying());
}

// ------------------------------------------------------------------------------------------ rich text

TEST(UiText, PlainTextStripsSizeTagsOnly) {
    struct Case {
        const char* rich;
        const char* plain;
    };
    const Case cases[] = {
        {"<size=80>12</size>/30", "12/30"},
        {"Level <size=120>5</size> Clear!", "Level 5 Clear!"},
        {"<size=50%>a<size=+10>b</size>c</size>", "abc"},
        {"x </size>y", "x y"},     // a stray close is dropped
        {"<size=>x", "<size=>x"},  // malformed: text as it stands
        {"<size=big>x</size>", "<size=big>x"},
        {"<size=80", "<size=80"},              // never closed
        {"a < b <b>c</b>", "a < b <b>c</b>"},  // other tags are not ours
        {"", ""},
    };
    Text text;
    for (const Case& c : cases) {
        text.text = c.rich;
        EXPECT_EQ(text.PlainText(), c.plain) << c.rich;
    }
}

TEST(UiText, RunsCarryTheirSizes) {
    std::vector<TextRun> runs;
    Text::ParseRuns("a<size=120>b<size=50%>c</size>d<size=-20>e</size></size>f", 48.0f, runs);
    ASSERT_EQ(runs.size(), 6u);
    const std::pair<const char*, float> want[] = {{"a", 48},  {"b", 120}, {"c", 60},
                                                  {"d", 120}, {"e", 100}, {"f", 48}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, want[i].first);
        EXPECT_FLOAT_EQ(runs[i].size, want[i].second);
    }
}

}  // namespace
