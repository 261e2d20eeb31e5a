// The camera framing: the framing maths (the whole box inside the band, as large as the band allows,
// centred in it), the game's camera framed for every screen shape from 3:4 to 9:21 and unmoved by a
// level start, the drawn box cut to its fitted walls, and the hole's look following the play (the lip
// lights up under a held item, the empty place pulses while an item waits for its partner).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ItemsTestWorld.h"
#include "items/BoxFraming.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "scenes/WorldRendering.h"

namespace {

using GAME::test::ItemsTestWorld;
using GAME::test::ScreenSize;
using platform::Vec2;
using platform::Vec3;

struct Shape {
    const char* name;
    int width, height;
};
const Shape kShapes[] = {
    {"3:4", 1536, 2048}, {"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"9:21", 1080, 2520}};

// The NDC extent of `points` seen from `camera` (orientation `r`, vertical field of view `fov`).
struct Extent {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};
template <std::size_t N>
Extent ExtentOf(const std::array<Vec3, N>& points, const Vec3& camera, const platform::Quat& r, float fov,
                float aspect) {
    const float t = std::tan(glm::radians(fov) * 0.5f);
    Extent e;
    for (const Vec3& p : points) {
        const Vec3 d = p - camera;
        const float z = glm::dot(d, r * Vec3(0, 0, 1));
        EXPECT_GT(z, 0.0f) << "a corner behind the camera";
        const float x = glm::dot(d, r * Vec3(1, 0, 0)) / (z * t * aspect),
                    y = glm::dot(d, r * Vec3(0, 1, 0)) / (z * t);
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.bottom = std::min(e.bottom, y);
        e.top = std::max(e.top, y);
    }
    return e;
}

TEST(BoxFraming, TheBoxFillsTheBandOneWayAndIsCentredTheOther) {
    const auto box = GAME::BoxCorners(Vec3(-2.7f, -1.8f, -3.7f), Vec3(2.7f, 1.0f, 3.7f));
    const platform::Quat r = platform::QuatFromEuler(Vec3(66.0f, 0.0f, 0.0f));
    struct Case {
        float aspect;
        GAME::FrameBand band;
    };
    const Case cases[] = {
        {0.75f, {-0.9f, 0.9f, -0.5f, 0.4f}},           // short and wide: the height binds
        {9.0f / 21.0f, {-0.95f, 0.95f, -0.7f, 0.6f}},  // tall: the width binds
        {9.0f / 16.0f, {-0.8f, 0.95f, -0.6f, 0.8f}},   // a band off the screen's centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "aspect " << c.aspect);
        const Vec3 camera = GAME::FrameBoxCamera(box, r, 32.0f, c.aspect, c.band);
        const Extent e = ExtentOf(box, camera, r, 32.0f, c.aspect);
        constexpr float eps = 2e-3f;
        EXPECT_GE(e.left, c.band.left - eps);
        EXPECT_LE(e.right, c.band.right + eps);
        EXPECT_GE(e.bottom, c.band.bottom - eps);
        EXPECT_LE(e.top, c.band.top + eps);
        // As large as it can be: one axis touches the band on both sides; the other leaves equal gaps.
        const float gapsX[2] = {e.left - c.band.left, c.band.right - e.right};
        const float gapsY[2] = {e.bottom - c.band.bottom, c.band.top - e.top};
        const bool fillsX = gapsX[0] < 5e-3f && gapsX[1] < 5e-3f,
                   fillsY = gapsY[0] < 5e-3f && gapsY[1] < 5e-3f;
        EXPECT_TRUE(fillsX || fillsY);
        EXPECT_NEAR(gapsX[0], gapsX[1], 5e-3f);
        EXPECT_NEAR(gapsY[0], gapsY[1], 5e-3f);
    }
    // A band with no room gives a camera in front of the box, not inside it.
    const Vec3 none = GAME::FrameBoxCamera(box, r, 32.0f, 0.5f, GAME::FrameBand{0.2f, -0.2f, 0.3f, 0.1f});
    EXPECT_TRUE(std::isfinite(none.x) && std::isfinite(none.y) && std::isfinite(none.z));
    EXPECT_GT(none.y, 1.0f);
}

TEST(BoxFraming, TheBandIsTheUiCanvasReferencePixelsOnTheScreen) {
    // 1080 reference pixels across a 9:19.5 screen: 234 of them are a tenth of its height.
    const GAME::FrameBand b = GAME::BandOnScreen(1080.0f / 2340.0f, 1080.0f, 234.0f, 468.0f, 54.0f);
    EXPECT_NEAR(b.top, 0.8f, 1e-5f);
    EXPECT_NEAR(b.bottom, -0.6f, 1e-5f);
    EXPECT_NEAR(b.left, -0.9f, 1e-5f);
    EXPECT_NEAR(b.right, 0.9f, 1e-5f);
    // A landscape window: the HUD and the hint button's room shrink alike, 30% of the height is left.
    const GAME::FrameBand wide = GAME::BandOnScreen(16.0f / 9.0f, 1080.0f, 435.0f, 356.0f, 16.0f);
    EXPECT_NEAR(wide.top - wide.bottom, 0.6f, 1e-4f);
    EXPECT_NEAR((1.0f - wide.top) / (wide.bottom + 1.0f), 435.0f / 356.0f, 1e-3f);
}

// The game's camera on every shape: the box's outer corners, walls where the shape puts them, inside
// the band of Refs::Box->frame; the lobby's framing is the level's (a level start does not move it).
TEST(BoxFraming, TheGamesCameraFramesTheWholeFittedBoxOnEveryScreenShape) {
    ItemsTestWorld w;
    const GAME::BoxRefs::Frame& f = GAME::Refs::Box->frame;
    ASSERT_GT(f.referenceWidth, 0.0f);
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        ScreenSize screen(s.width, s.height);
        w.Frames(1);  // the lobby: framed for the shape before any level
        const Vec3 lobby = GAME::Refs::Camera->GetTransform().GetPosition();
        GAME::Events::Levels.StartLevel.Raise();
        EXPECT_LT(glm::distance(GAME::Refs::Camera->GetTransform().GetPosition(), lobby), 1e-4f)
            << "a level start moves the camera";
        const float x0 = GAME::Refs::Box->leftWall->GetPosition().x - f.wallThickness * 0.5f;
        const float x1 = GAME::Refs::Box->rightWall->GetPosition().x + f.wallThickness * 0.5f;
        const auto corners = GAME::BoxCorners(Vec3(x0, f.bottomY, f.nearZ), Vec3(x1, f.topY, f.farZ));
        const float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
        const GAME::FrameBand band = GAME::BandOnScreen(aspect, f.referenceWidth, f.top, f.bottom, f.side);
        float lowest = 1.0f, highest = 0.0f, leftmost = 1.0f, rightmost = 0.0f;
        for (const Vec3& c : corners) {
            const Vec3 v = GAME::Refs::Camera->WorldToViewportPoint(c);
            leftmost = std::min(leftmost, v.x);
            rightmost = std::max(rightmost, v.x);
            lowest = std::min(lowest, v.y);
            highest = std::max(highest, v.y);
        }
        // Viewport 0..1 is NDC -1..1.
        EXPECT_GE(leftmost * 2.0f - 1.0f, band.left - 1e-3f);
        EXPECT_LE(rightmost * 2.0f - 1.0f, band.right + 1e-3f);
        EXPECT_GE(lowest * 2.0f - 1.0f, band.bottom - 1e-3f);
        EXPECT_LE(highest * 2.0f - 1.0f, band.top + 1e-3f);
        const float fills = std::max((rightmost - leftmost) * 2.0f / (band.right - band.left),
                                     (highest - lowest) * 2.0f / (band.top - band.bottom));
        EXPECT_GT(fills, 0.99f) << "the box is smaller than the band allows";
    }
}

TEST(BoxFraming, TheDrawnFloorAndEndWallsStopAtTheFittedSideWalls) {
    ItemsTestWorld w;
    const GAME::WorldLook* look = w.engine.Find("Box")->GetComponent<GAME::WorldLook>();
    ASSERT_NE(look, nullptr);
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        ScreenSize screen(s.width, s.height);
        GAME::Events::Levels.StartLevel.Raise();
        const float wt = w.layout.wallThickness;
        const float x0 = GAME::Refs::Box->leftWall->GetPosition().x - wt * 0.5f;
        const float x1 = GAME::Refs::Box->rightWall->GetPosition().x + wt * 0.5f;
        float left = 1e9f, right = -1e9f;
        int pieces = 0;
        GAME::VisitBoxPieces(*look, [&](const platform::Mat4& m, const Vec3&) {
            const float half = 0.5f * std::abs(m[0].x);
            left = std::min(left, m[3].x - half);
            right = std::max(right, m[3].x + half);
            ++pieces;
        });
        EXPECT_EQ(pieces, 11);
        EXPECT_NEAR(left, x0, 1e-4f) << "the floor or an end wall sticks out past the left wall";
        EXPECT_NEAR(right, x1, 1e-4f) << "the floor or an end wall sticks out past the right wall";
    }
}

TEST(HoleLook, TheLipLightsUpUnderAHeldItemAndTheEmptyPlacePulsesWhileAnItemWaits) {
    ItemsTestWorld w;
    GAME::WorldLook& look = *w.engine.Find("Box")->GetComponent<GAME::WorldLook>();
    w.Spawn(0, 0, w.AwayFromHole(-1.0f));
    w.Spawn(1, 1, w.AwayFromHole(1.0f));
    w.Generated();
    w.Run();
    w.Tick(0.5f);
    const platform::Pit calm = GAME::PitLookOf(look);
    EXPECT_EQ(calm.highlight, 0.0f);
    EXPECT_EQ(calm.glow, 0.0f) << "no item waits";
    EXPECT_GT(calm.rimWidth, 0.0f);
    EXPECT_GT(calm.innerShadow, 0.0f);

    // Held away from the hole: nothing lights up; held over it: the lip does, within a few frames.
    w.Pointer(w.AwayFromHole(-1.0f), true);
    GAME::Events::Items.Catch.Raise(0);
    w.Tick(0.3f);
    EXPECT_LT(look.hover, 0.05f);
    w.Pointer(w.HoleCentre(), true);
    w.Tick(0.5f);
    EXPECT_GT(look.hover, 0.95f);
    const platform::Pit lit = GAME::PitLookOf(look);
    EXPECT_GT(lit.highlight, 0.95f);
    EXPECT_GT(lit.rimColor.x + lit.rimColor.y + lit.rimColor.z,
              calm.rimColor.x + calm.rimColor.y + calm.rimColor.z);

    // Let go: it takes the left place and waits; the lip calms down and the right place pulses.
    w.Pointer(w.HoleCentre(), false);
    GAME::Events::Items.Release.Raise();
    w.Tick(0.8f);
    ASSERT_TRUE(w.Has(0, GAME::EnumItemState::AtHole));
    EXPECT_LT(look.hover, 0.05f);
    EXPECT_GT(look.wait, 0.95f);
    EXPECT_NEAR(look.emptyPlace.x, w.RightPoint().x, 1e-4f);
    EXPECT_NEAR(look.emptyPlace.y, w.RightPoint().z, 1e-4f);
    float least = 1.0f, most = 0.0f;
    for (int i = 0; i < 60; ++i) {  // one second: it pulses
        w.Frames(1);
        const float glow = GAME::PitLookOf(look).glow;
        least = std::min(least, glow);
        most = std::max(most, glow);
    }
    EXPECT_GT(most - least, 0.2f);
    EXPECT_GT(GAME::PitLookOf(look).spotRadius, 0.0f);

    // Taken back: no item waits, the pulse fades out.
    w.Pointer(w.LeftPoint(), true);
    GAME::Events::Items.Catch.Raise(0);
    w.Tick(0.5f);
    EXPECT_LT(look.wait, 0.05f);
    GAME::Events::Items.Release.Raise();
}

}  // namespace
