// Camera projections, the pointer's frame latching, and the InputRouter's pointer events on objects
// (through the real physics ray cast and the real UI input).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiInput.h"

namespace {

using platform::Camera;
using platform::Collider;
using platform::ColliderShape;
using platform::CollisionMatrix;
using platform::Engine;
using platform::GameObject;
using platform::Input;
using platform::InputRouter;
using platform::Key;
using platform::Mat4;
using platform::ObjectTapCatcher;
using platform::PhysicsWorld;
using platform::Quat;
using platform::RigidBody;
using platform::Screen;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// The axis may have any length but zero, since normalizing a zero vector yields no direction.
Quat AxisAngle(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// Leaves the static screen and input state as it found them.
class ScreenAndInputState : public ::testing::Test {
protected:
    // The screen and input state is static, so what one test leaves would show up in the next. A
    // derived SetUp must call this before it changes the screen size, or TearDown would restore
    // the changed size.
    void SetUp() override {
        _width = Screen::width;
        _height = Screen::height;
        Input::Reset();
        platform::UiInput::Reset();
    }
    void TearDown() override {
        Screen::width = _width;
        Screen::height = _height;
        Input::Reset();
        platform::UiInput::Reset();
    }

private:
    int _width = 0;
    int _height = 0;
};

// --------------------------------------------------------------------------------------- Camera

class CameraTest : public ScreenAndInputState {
protected:
    Camera& MakeCamera(const Vec3& position, const Quat& rotation) {
        GameObject& o = engine.CreateObject("camera");
        o.transform.localPosition = position;
        o.transform.localRotation = rotation;
        return o.AddComponent<Camera>();
    }
    Engine engine;
};

// Follows a screen point along its ray to a world point and back, then checks the viewport and
// matrix paths against it. One camera serves all sizes of a pose, so it has to follow Screen when
// the aspect changes.
TEST_F(CameraTest, ScreenRaysAndWorldPointsRoundTripAtSeveralAspects) {
    struct Size {
        int w;
        int h;
    };
    const Size sizes[] = {{1080, 2340}, {1080, 1920}, {1536, 2048}, {1920, 1080}, {720, 1600}};
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    const Pose poses[] = {
        {Vec3(0, 10, -6), AxisAngle(60, Vec3(1, 0, 0))},
        {Vec3(1, 2, 3), AxisAngle(37, Vec3(0.3f, 1, -0.2f))},
        {Vec3(0, 0, 0), Quat(1, 0, 0, 0)},
    };
    for (const Pose& pose : poses) {
        Camera& cam = MakeCamera(pose.position, pose.rotation);
        cam.fieldOfView = 50.0f;
        for (const Size& size : sizes) {
            Screen::width = size.w;
            Screen::height = size.h;
            const float w = static_cast<float>(size.w);
            const float h = static_cast<float>(size.h);
            const Vec2 points[] = {
                {0, 0}, {w * 0.5f, h * 0.5f}, {w * 0.9f, h * 0.2f}, {w, h}, {w * 0.1f, h * 0.75f}};
            for (const Vec2& s : points) {
                const platform::Ray ray = cam.ScreenPointToRay(s);
                EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
                for (float t : {0.5f, 7.0f, 40.0f}) {
                    const Vec3 world = ray.origin + ray.direction * t;
                    const Vec3 back = cam.WorldToScreenPoint(world);
                    EXPECT_NEAR(back.x, s.x, 0.05f) << size.w << "x" << size.h << " t=" << t;
                    EXPECT_NEAR(back.y, s.y, 0.05f) << size.w << "x" << size.h << " t=" << t;
                    EXPECT_GT(back.z, 0.0f);
                    // Viewport point and back.
                    const Vec3 again = cam.ViewportToWorldPoint(cam.WorldToViewportPoint(world));
                    // The allowed error grows with the distance, since float error does: 0.0015 at
                    // t = 0.5, 0.041 at t = 40.
                    EXPECT_NEAR(glm::distance(again, world), 0.0f, 1e-3f * (1.0f + t));
                    // The matrices the renderer uses agree with the projections.
                    const Vec4 clip = cam.ProjectionMatrix() * cam.ViewMatrix() * Vec4(world, 1.0f);
                    const Vec3 viewport = cam.WorldToViewportPoint(world);
                    // Dividing by clip.w gives -1 to 1, which is mapped to 0 to 1: for a point at
                    // 90% of the width, 0.8 becomes (0.8 + 1) / 2 = 0.9. y is not flipped, so it
                    // grows upwards in both.
                    EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f, viewport.x, 1e-4f);
                    EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f, viewport.y, 1e-4f);
                }
            }
        }
    }
}

TEST_F(CameraTest, LooksAlongForwardWithUpUpAndPlusXOnTheRight) {
    Screen::width = 1000;
    Screen::height = 2000;
    // Quat(1, 0, 0, 0) is the identity in glm's w-first order, so the camera looks along +z.
    Camera& cam = MakeCamera(Vec3(0.0f), Quat(1, 0, 0, 0));
    const Vec3 centre = cam.WorldToViewportPoint(Vec3(0, 0, 5));
    EXPECT_NEAR(centre.x, 0.5f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-6f);
    // The viewport's z is the distance from the camera itself, not from the near plane, although
    // the rays below start on that plane.
    EXPECT_NEAR(centre.z, 5.0f, 1e-6f);
    EXPECT_GT(cam.WorldToViewportPoint(Vec3(1, 0, 5)).x, 0.5f);  // +x is on the right
    EXPECT_GT(cam.WorldToViewportPoint(Vec3(0, 1, 5)).y, 0.5f);
    const platform::Ray ray = cam.ScreenPointToRay(Vec2(500, 1000));
    EXPECT_NEAR(glm::distance(ray.direction, Vec3(0, 0, 1)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(ray.origin, Vec3(0, 0, cam.nearClip)), 0.0f, 1e-6f);
    // The top edge of the screen is half the vertical field of view up.
    const platform::Ray top = cam.ScreenPointToRay(Vec2(500, 2000));
    // x is the middle of the screen, so the ray lies in the y-z plane and atan2(y, z) is its angle
    // from forward. Screen y grows upwards, so 2000 is the top.
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), cam.fieldOfView * 0.5f, 1e-3f);
}

// When the latest camera is switched off or destroyed, Main falls back to the one awoken before
// it, and to null when none is left. A destroyed camera's reference must not be used again.
TEST_F(CameraTest, MainIsTheMostRecentlyAwokenLiveCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera(Vec3(0.0f), Quat(1, 0, 0, 0));
    Camera& second = MakeCamera(Vec3(0.0f), Quat(1, 0, 0, 0));
    EXPECT_EQ(Camera::Main(), &second);
    second.GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);
    second.GetObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), &second);
    engine.Destroy(second.GetObject());
    EXPECT_EQ(Camera::Main(), &first);
    engine.Destroy(first.GetObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}

// ---------------------------------------------------------------------------------------- Input

TEST_F(ScreenAndInputState, APressAndAReleaseInsideOneFrameBothCount) {
    // SetPointer collects edges that BeginFrame publishes for one frame. The state before them
    // tells their order: up before and up now means press then release, while down before and down
    // now means release then press, as in the next test.
    Input::SetPointer(Vec2(10, 20), true);
    Input::SetPointer(Vec2(12, 22), false);
    EXPECT_FALSE(Input::PointerWentDown());  // nothing shows before the frame begins
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_TRUE(Input::PointerWentUp());
    EXPECT_FALSE(Input::IsPointerPressed());
    EXPECT_FALSE(Input::PointerWasPressed());
    EXPECT_EQ(Input::PointerPosition(), Vec2(12, 22));
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerWentDown());
    EXPECT_FALSE(Input::PointerWentUp());
}

TEST_F(ScreenAndInputState, AReleaseAndANewPressInsideOneFrameKeepThePointerDown) {
    Input::SetPointer(Vec2(1, 1), true);
    Input::BeginFrame();
    Input::SetPointer(Vec2(1, 1), true);  // held: no new edge
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerWentDown());
    EXPECT_TRUE(Input::IsPointerPressed());
    Input::SetPointer(Vec2(1, 1), false);
    Input::SetPointer(Vec2(5, 5), true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerWasPressed());
    EXPECT_TRUE(Input::PointerWentUp());
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_TRUE(Input::IsPointerPressed());
}

// A key press is held back until BeginFrame and shown for that one frame; no release call is
// needed to end it.
TEST_F(ScreenAndInputState, KeysCountInTheNextFrameOnly) {
    Input::PressKey(Key::Escape);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

TEST_F(ScreenAndInputState, TextCaptureLastsToTheEndOfTheFrameThatEndsIt) {
    Input::BeginFrame();
    EXPECT_FALSE(Input::IsTextCaptured());
    Input::SetTextCaptured(true);
    EXPECT_TRUE(Input::IsTextCaptured()) << "from the moment it starts";
    Input::BeginFrame();
    Input::SetTextCaptured(false);  // the console closes on this frame's Escape...
    EXPECT_TRUE(Input::IsTextCaptured()) << "...which later readers of the frame must not take";
    Input::BeginFrame();
    EXPECT_FALSE(Input::IsTextCaptured());
}

// ---------------------------------------------------------------------------------- InputRouter

// Records the tap catcher's events, and can destroy an object from inside a handler.
struct TapLog {
    std::vector<std::string> events;
    std::string tag;
    Engine* engine = nullptr;
    // When set, Down destroys this object through engine, which then must not be null. The event
    // is recorded first, so the log shows the press that caused the destruction.
    GameObject* destroyOnDown = nullptr;

    void Down() {
        events.push_back(tag + "Down");
        if (destroyOnDown) engine->Destroy(*destroyOnDown);
    }
    void Up() { events.push_back(tag + "Up"); }
    void Enter() { events.push_back(tag + "Enter"); }
    void Exit() { events.push_back(tag + "Exit"); }
    void Click() { events.push_back(tag + "Click"); }
    // The delegates hold this log's address, so it must stay in place for as long as the catcher
    // can raise events.
    void Attach(ObjectTapCatcher& c) {
        using D = platform::Delegate<>;
        c.OnDown.Subscribe(D::Of<&TapLog::Down>(this));
        c.OnUp.Subscribe(D::Of<&TapLog::Up>(this));
        c.OnEnter.Subscribe(D::Of<&TapLog::Enter>(this));
        c.OnExit.Subscribe(D::Of<&TapLog::Exit>(this));
        c.OnClick.Subscribe(D::Of<&TapLog::Click>(this));
    }
};

using Events = std::vector<std::string>;

class InputRouterTest : public ScreenAndInputState {
protected:
    // The base runs first so that it saves the original screen size. The new size and the camera's
    // pose must be set before onItem and away are computed at the end, because both are projected
    // through them.
    void SetUp() override {
        ScreenAndInputState::SetUp();
        Screen::width = 1080;
        Screen::height = 2340;
        GameObject& cam = engine.CreateObject("camera");
        cam.transform.localPosition = Vec3(0, 10, 0);
        cam.transform.localRotation = AxisAngle(90, Vec3(1, 0, 0));  // looking straight down
        camera = &cam.AddComponent<Camera>();
        item = &engine.CreateObject("item");
        // Kinematic, so gravity does not pull the item away from the screen point computed below.
        item->AddComponent<RigidBody>().SetKinematic(true);
        log.Attach(item->AddComponent<ObjectTapCatcher>());
        log.engine = &engine;
        // The collider is on a child (the catcher is on the item, as on the game's items).
        collider = &engine.CreateObject("collider", &item->transform);
        auto& c = collider->AddComponent<Collider>();
        ColliderShape box;
        box.size = Vec3(1.0f);
        c.shapes = {box};
        // The centre of the box's top face, 0.5 above the origin. The other point is 3 to the
        // side, well past the box's half width of 0.5.
        onItem = Screen2(Vec3(0, 0.5f, 0));
        away = Screen2(Vec3(3, 0, 0));
    }
    Vec2 Screen2(const Vec3& point) const {
        const Vec3 s = camera->WorldToScreenPoint(point);
        return Vec2(s.x, s.y);
    }
    // One tick publishes the pointer changes made since the last one and lets the router deliver
    // their events. Several SetPointer calls before one Frame therefore land in the same frame.
    void Frame() { engine.Tick(0.02f); }
    void PointerFrame(const Vec2& at, bool pressed) {
        Input::SetPointer(at, pressed);
        Frame();
    }

    Engine engine;
    PhysicsWorld world{engine, CollisionMatrix{}};
    InputRouter router{engine};
    Camera* camera = nullptr;
    GameObject* item = nullptr;
    GameObject* collider = nullptr;
    TapLog log;
    Vec2 onItem{0.0f};
    Vec2 away{0.0f};
};

// The ray hits the child, but ObjectUnder returns the parent that has the catcher. Enter comes in
// the first frame, before any press, and Click follows Up because press and release met the same
// object.
TEST_F(InputRouterTest, ATapOnAChildColliderReachesTheCatcherOnItsParent) {
    EXPECT_EQ(router.ObjectUnder(onItem), item);
    EXPECT_EQ(router.ObjectUnder(away), nullptr);
    PointerFrame(onItem, false);
    PointerFrame(onItem, true);
    PointerFrame(onItem, true);  // held: nothing new
    PointerFrame(onItem, false);
    PointerFrame(away, false);
    EXPECT_EQ(log.events, (Events{"Enter", "Down", "Up", "Click", "Exit"}));
}

// The pressed object is remembered apart from the hovered one. It gets Exit when the pointer
// leaves and still gets Up on release, but a click needs both ends of the press on the same
// object.
TEST_F(InputRouterTest, UpGoesToThePressedObjectWhenReleasedElsewhereWithoutAClick) {
    PointerFrame(onItem, true);
    PointerFrame(away, true);
    PointerFrame(away, false);
    EXPECT_EQ(log.events, (Events{"Enter", "Down", "Exit", "Up"}));

    // Pressed elsewhere and released on the item: neither down, up nor click.
    log.events.clear();
    PointerFrame(away, true);
    PointerFrame(onItem, false);
    EXPECT_EQ(log.events, (Events{"Enter"}));
}

// Each round starts from the state the last one left. The pointer keeps hovering, so Enter comes
// once. The second round ends pressed, so the release in the third finishes that press: its Click
// belongs to a Down from the frame before.
TEST_F(InputRouterTest, EdgesInsideOneFrameAreDeliveredInOrder) {
    Input::SetPointer(onItem, true);
    Input::SetPointer(onItem, false);
    Frame();
    EXPECT_EQ(log.events, (Events{"Enter", "Down", "Up", "Click"}));
    log.events.clear();
    Input::SetPointer(onItem, true);
    Input::SetPointer(onItem, false);
    Input::SetPointer(onItem, true);
    Frame();
    EXPECT_EQ(log.events, (Events{"Down", "Up", "Click", "Down"}));
    log.events.clear();
    Input::SetPointer(onItem, false);
    Input::SetPointer(onItem, true);
    Frame();  // released and pressed again
    EXPECT_EQ(log.events, (Events{"Up", "Click", "Down"}));
}

// The panel fills the screen, so the UI takes the press and the item does not even get Enter. Slow
// taps and taps inside one frame are both tried, as they reach the router as different edge
// combinations.
TEST_F(InputRouterTest, APressTheUiTakesReachesNoObject) {
    platform::Canvas& canvas = platform::UiBuilder::CreateCanvas(engine, "ui", 0);
    GameObject& blocker =
        platform::UiBuilder::CreatePanel(*canvas.GetObject().GetComponent<platform::RectTransform>(),
                                         "blocker", platform::UiRect::Fill(), Vec4(1.0f));
    PointerFrame(onItem, true);
    PointerFrame(onItem, false);
    Input::SetPointer(onItem, true);
    Input::SetPointer(onItem, false);
    Frame();
    EXPECT_TRUE(log.events.empty());

    // The press began on the UI; the panel goes away before the release over the item.
    PointerFrame(onItem, true);
    // A press taken by the UI stays the UI's until its release, even when the panel is gone by
    // then. Otherwise the item would get an Up without a Down.
    blocker.SetActive(false);
    PointerFrame(onItem, false);
    EXPECT_EQ(log.events, (Events{"Enter"}));  // hovered once uncovered, but no up or click
    log.events.clear();
    PointerFrame(onItem, true);
    EXPECT_EQ(log.events, (Events{"Down"}));
}

// The item dies while it is both hovered and pressed, so the router must notice that it is gone
// before it delivers Up, Click or Exit.
TEST_F(InputRouterTest, AHandlerObjectDestroyedBetweenPressAndReleaseGetsNothing) {
    PointerFrame(onItem, true);
    EXPECT_EQ(log.events, (Events{"Enter", "Down"}));
    engine.Destroy(*item);  // outside a frame: freed at once
    item = nullptr;
    PointerFrame(onItem, false);
    PointerFrame(away, false);
    EXPECT_EQ(log.events, (Events{"Enter", "Down"}));
}

// Catchers on one object are served in the order they were added. Enter reaches both; the first
// one's Down handler destroys the item, so delivery stops there, and the later release finds no
// object to tell.
TEST_F(InputRouterTest, AHandlerThatDestroysItsObjectDuringDownStopsTheDelivery) {
    TapLog second;
    second.tag = "second";
    second.Attach(item->AddComponent<ObjectTapCatcher>());
    log.destroyOnDown = item;
    PointerFrame(onItem, true);
    PointerFrame(onItem, false);
    EXPECT_EQ(log.events, (Events{"Enter", "Down"}));
    EXPECT_EQ(second.events, (Events{"secondEnter"}));  // the second catcher came after the destroy
}

// The search goes from the hit collider up through its parents and stops at the first enabled
// catcher. Events go to that object alone and do not pass on to outer.
TEST_F(InputRouterTest, TheNearestEnabledHandlerObjectWinsAndTheClosestHitDecides) {
    GameObject& outer = engine.CreateObject("outer");
    TapLog outerLog;
    outerLog.tag = "outer";
    auto& outerCatcher = outer.AddComponent<ObjectTapCatcher>();
    outerLog.Attach(outerCatcher);
    item->transform.SetParent(&outer.transform);
    PointerFrame(onItem, true);
    PointerFrame(onItem, false);
    EXPECT_EQ(log.events, (Events{"Enter", "Down", "Up", "Click"}));
    EXPECT_TRUE(outerLog.events.empty());

    // With the item's catcher disabled, the one above it takes the events.
    item->GetComponent<ObjectTapCatcher>()->SetEnabled(false);
    EXPECT_EQ(router.ObjectUnder(onItem), &outer);
    log.events.clear();
    PointerFrame(onItem, true);
    EXPECT_EQ(outerLog.events, (Events{"outerEnter", "outerDown"}));
    PointerFrame(onItem, false);
    item->GetComponent<ObjectTapCatcher>()->SetEnabled(true);

    // A collider without handlers in front hides the item.
    GameObject& roof = engine.CreateObject("roof");
    // Between the camera at y = 10 and the item's top at 0.5, and wide enough to cover it. The
    // closest hit decides alone: the ray does not go on to look for a collider with handlers.
    roof.transform.localPosition = Vec3(0, 3, 0);
    ColliderShape slab;
    slab.size = Vec3(4, 0.2f, 4);
    roof.AddComponent<Collider>().shapes = {slab};
    EXPECT_EQ(router.ObjectUnder(onItem), nullptr);

    // The mask: with the roof's layer left out the item shows again; with the item's left out, nothing.
    roof.layer = 5;
    router.raycastMask = ~(1u << 5);
    EXPECT_EQ(router.ObjectUnder(onItem), item);
    // Bit 0 is the item's collider, which keeps layer 0, and bit 5 the roof; with both cleared the
    // ray has nothing to hit.
    router.raycastMask = ~((1u << 5) | 1u);
    EXPECT_EQ(router.ObjectUnder(onItem), nullptr);
}

}  // namespace
