// Tweens: exact end values, eases, delays and start capture, time scale 0, loops, kill by target,
// callbacks that start or kill tweens, stale handles, punches, shakes, paths, and no allocation in Update.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/object/Transform.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenEngine.h"

namespace {

using platform::AnimationCurve;
using platform::Color;
using platform::Ease;
using platform::LoopType;
using platform::Quat;
using platform::QuatFromEuler;
using platform::Transform;
using platform::Tween;
using platform::TweenEngine;
using platform::Vec3;

struct FakeImage {  // stands in for the UI's Image / Text
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fillAmount = 0.0f;
};

::testing::AssertionResult Same(const Vec3& actual, const Vec3& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
           << expected.w << ", " << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same orientation (q and -q are one rotation).
bool SameOrientation(const Quat& a, const Quat& b, float tolerance = 1e-4f) {
    return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) <= tolerance;
}

// Each test gets a new engine, two loose transforms and zeroed counters, so no tween carries over
// from one test to the next.
class TweenFixture : public ::testing::Test {
protected:
    // Frames of `step` seconds (both clocks) until `seconds` have passed.
    void Run(float seconds, float step = 0.25f) {
        while (seconds > 0.0f) {
            // The last frame is cut to what is left, so 0.6 s runs as 0.25, 0.25 and 0.1. A
            // request for 0 s makes no Update call at all.
            const float dt = std::min(step, seconds);
            tweens.Update(dt, dt);
            seconds -= dt;
        }
    }

    TweenEngine tweens;
    Transform a{nullptr};
    Transform b{nullptr};
    FakeImage image;
    float value = 0.0f;
    // Shared by several callbacks and not reset within a test, so a test with more than one phase
    // reads a running total.
    int completed = 0;
};

// ------------------------------------------------------------------------------------------- values

using TweenValues = TweenFixture;

// One tween kind. Both functions receive all the possible targets, so a single table can hold
// tweens of transforms, images and floats, and each entry ignores what it does not use.
struct EndCase {
    const char* name;
    std::function<Tween(TweenEngine&, Transform&, FakeImage&, float&)> start;
    std::function<::testing::AssertionResult(const Transform&, const FakeImage&, float)> atEnd;
};

TEST_F(TweenValues, EveryKindEndsExactlyOnItsEndValue) {
    // Values such as 1.1 and 4.1 have no exact float form, so start + (to - start) can miss the
    // target by a rounding step. Exact equality at the end therefore requires the engine to write
    // the end value itself.
    const Vec3 start(1.1f, -2.3f, 3.7f);
    const Vec3 to(4.1f, -5.3f, 6.7f);
    const Quat startRotation = QuatFromEuler({12, 34, 56});
    // Returns an assertion result and not a bool, so a failure prints both numbers.
    auto same = [](float actual, float expected) {
        return actual == expected ? ::testing::AssertionSuccess()
                                  : ::testing::AssertionFailure() << actual << " is not " << expected;
    };
    // Punches and shakes are expected back at their start, while the other kinds end on their
    // target. The lambdas capture start and to by reference, which works because the table does
    // not outlive this function.
    const std::vector<EndCase> cases = {
        {"Move", [&](TweenEngine& e, Transform& t, FakeImage&, float&) { return e.Move(t, to, 0.3f); },
         [&](const Transform& t, const FakeImage&, float) { return Same(t.GetPosition(), to); }},
        {"LocalMove",
         [&](TweenEngine& e, Transform& t, FakeImage&, float&) { return e.LocalMove(t, to, 0.3f); },
         [&](const Transform& t, const FakeImage&, float) { return Same(t.localPosition, to); }},
        {"MoveBy", [&](TweenEngine& e, Transform& t, FakeImage&, float&) { return e.MoveBy(t, to, 0.3f); },
         [&](const Transform& t, const FakeImage&, float) { return Same(t.localPosition, start + to); }},
        {"Scale", [&](TweenEngine& e, Transform& t, FakeImage&, float&) { return e.Scale(t, to, 0.3f); },
         [&](const Transform& t, const FakeImage&, float) { return Same(t.localScale, to); }},
        {"Rotate",
         [&](TweenEngine& e, Transform& t, FakeImage&, float&) {
             return e.Rotate(t, {10, 200, 30}, 0.3f);
         },
         [&](const Transform& t, const FakeImage&, float) {
             // Compares the quaternion components exactly, so even the negated form of the same
             // rotation would fail.
             return SameRotation(t.GetRotation(), QuatFromEuler({10, 200, 30}));
         }},
        {"LocalRotate",
         [&](TweenEngine& e, Transform& t, FakeImage&, float&) {
             return e.LocalRotate(t, {-80, 5, 170}, 0.3f);
         },
         [&](const Transform& t, const FakeImage&, float) {
             return SameRotation(t.localRotation, QuatFromEuler({-80, 5, 170}));
         }},
        {"PunchScale",
         [&](TweenEngine& e, Transform& t, FakeImage&, float&) {
             return e.PunchScale(t, {0.3f, 0.3f, 0.3f}, 0.3f);
         },
         [&](const Transform& t, const FakeImage&, float) { return Same(t.localScale, start); }},
        {"PunchPosition",
         [&](TweenEngine& e, Transform& t, FakeImage&, float&) {
             return e.PunchPosition(t, {0, 2, 0}, 0.3f, 3);
         },
         [&](const Transform& t, const FakeImage&, float) { return Same(t.localPosition, start); }},
        {"ShakePosition",
         [&](TweenEngine& e, Transform& t, FakeImage&, float&) { return e.ShakePosition(t, 0.5f, 0.3f); },
         [&](const Transform& t, const FakeImage&, float) { return Same(t.localPosition, start); }},
        {"ShakeScale",
         [&](TweenEngine& e, Transform& t, FakeImage&, float&) { return e.ShakeScale(t, 0.5f, 0.3f); },
         [&](const Transform& t, const FakeImage&, float) { return Same(t.localScale, start); }},
        {"ShakeRotation",
         [&](TweenEngine& e, Transform& t, FakeImage&, float&) { return e.ShakeRotation(t, 40.0f, 0.3f); },
         [&](const Transform& t, const FakeImage&, float) {
             return SameRotation(t.localRotation, startRotation);
         }},
        {"Path",
         [&](TweenEngine& e, Transform& t, FakeImage&, float&) {
             return e.Path(t, {{0, 5, 0}, {3, 1, -2}, to}, 0.3f);
         },
         [&](const Transform& t, const FakeImage&, float) { return Same(t.GetPosition(), to); }},
        {"Fade", [&](TweenEngine& e, Transform&, FakeImage& img, float&) { return e.Fade(img, 0.3f, 0.3f); },
         [&](const Transform&, const FakeImage& img, float) { return same(img.color.a, 0.3f); }},
        {"FillAmount",
         [&](TweenEngine& e, Transform&, FakeImage& img, float&) { return e.FillAmount(img, 0.7f, 0.3f); },
         [&](const Transform&, const FakeImage& img, float) { return same(img.fillAmount, 0.7f); }},
        {"Float",
         [&](TweenEngine& e, Transform&, FakeImage&, float& v) {
             return e.Float(nullptr, 0.1f, 0.9f, 0.3f, [&v](float x) { v = x; });
         },
         [&](const Transform&, const FakeImage&, float v) { return same(v, 0.9f); }},
    };
    for (const EndCase& c : cases) {
        // Runs each kind with each ease on a fresh engine and fresh targets, because an ease that
        // overshoots or bounces must not leave its mark on the last value.
        for (int e = 0; e < platform::kEaseCount; ++e) {
            const auto ease = static_cast<Ease>(e);
            SCOPED_TRACE(std::string(c.name) + " with " + std::string(platform::EaseName(ease)));
            TweenEngine engine;
            Transform t(nullptr);
            t.localPosition = start;
            t.localScale = start;
            t.localRotation = startRotation;
            FakeImage img;
            float v = 0.0f;
            int done = 0;
            c.start(engine, t, img, v).SetEase(ease).OnComplete([&done] { ++done; });
            // Three steps of 0.1f may add up to slightly less than 0.3f. The fourth makes sure the
            // end is passed, and also that nothing fires a second time at the end.
            for (int frame = 0; frame < 4; ++frame) engine.Update(0.1f, 0.1f);  // 0.4 s: past the end
            EXPECT_TRUE(c.atEnd(t, img, v));
            EXPECT_EQ(done, 1);
            EXPECT_EQ(engine.ActiveCount(), 0);
        }
    }
}

TEST_F(TweenValues, DefaultEaseIsOutQuadAndSetEaseOrCurveReplacesIt) {
    EXPECT_EQ(platform::kDefaultEase, Ease::OutQuad);
    tweens.LocalMove(a, {1, 0, 0}, 1.0f);
    tweens.LocalMove(b, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, while the linear tween is at 0.5.
    EXPECT_EQ(a.localPosition.x, 0.75f);
    EXPECT_EQ(b.localPosition.x, 0.5f);

    Transform c(nullptr);
    Transform d(nullptr);
    {
        // The curve is copied: this one is gone before the tween runs. Its value may overshoot 1.
        const AnimationCurve overshoot({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
        tweens.LocalMove(c, {1, 0, 0}, 1.0f).SetCurve(overshoot);
        tweens.LocalMove(d, {1, 0, 0}, 1.0f)
            .SetCurve(overshoot)
            .SetEase(Ease::Linear);  // the last one set wins
    }
    Run(0.5f);
    // The curve's middle key has value 2 at time 0.5, and the tween follows it past its target of
    // 1. The tween whose ease was set after the curve is at the linear 0.5.
    EXPECT_EQ(c.localPosition.x, 2.0f);
    EXPECT_EQ(d.localPosition.x, 0.5f);
    Run(0.5f);
    EXPECT_EQ(c.localPosition.x, 1.0f);
}

TEST_F(TweenValues, WorldOperationsWorkInWorldSpaceUnderAParent) {
    Transform parent(nullptr);
    // The parent is shifted, turned and scaled, so a tween that wrote its world target straight
    // into the local fields would miss in all three respects.
    parent.localPosition = {10, 0, 0};
    parent.localRotation = QuatFromEuler({0, 90, 0});
    parent.localScale = Vec3(2.0f);
    a.SetParent(&parent, false);
    tweens.Move(a, {0, 3, 0}, 0.5f);
    tweens.Rotate(a, {0, 0, 45}, 0.5f);
    Run(0.5f);
    EXPECT_TRUE(Near(a.GetPosition(), {0, 3, 0}));
    EXPECT_TRUE(SameOrientation(a.GetRotation(), QuatFromEuler({0, 0, 45})));

    tweens.MoveBy(a, {1, 1, 1}, 0.5f);
    Run(0.5f);
    // The step is added in world space: (0, 3, 0) plus (1, 1, 1). Taken as a local offset, it
    // would have been turned by 90 degrees and doubled by the parent.
    EXPECT_TRUE(Near(a.GetPosition(), {1, 4, 1}));
    // The transform is a fixture member and outlives the local parent, so it has to be detached
    // before the parent goes out of scope.
    a.SetParent(nullptr, false);
}

TEST_F(TweenValues, RotationsTakeTheShortestWay) {
    a.localRotation = QuatFromEuler({0, 350, 0});
    tweens.LocalRotate(a, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    // From 350 to 10 degrees the short way is 20 degrees, and its middle is 360, the identity. The
    // long way would pass through 180. The sign of the quaternion is left open.
    EXPECT_TRUE(SameOrientation(a.localRotation, Quat(1, 0, 0, 0)));  // through 0, not through 180
}

// ------------------------------------------------------------------------------------------- time

using TweenTime = TweenFixture;

TEST_F(TweenTime, DelayWaitsThenTheStartValueIsReadAndTheRestOfTheFrameIsUsed) {
    // The start value is captured when the delay ends, not when the tween is created, which is
    // what the move during the delay tests.
    tweens.LocalMove(a, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    a.localPosition = {4, 0, 0};  // moved by someone else during the delay
    Run(0.25f);
    EXPECT_EQ(a.localPosition.x, 4.0f);  // started, no time used yet
    tweens.Update(0.75f, 0.75f);
    // The tween runs from the captured 4 to 10, so three quarters of the way is 4 + 6 * 0.75 =
    // 8.5. A start value taken at creation would give 7.5.
    EXPECT_EQ(a.localPosition.x, 4.0f + 6.0f * 0.75f);

    tweens.LocalMove(b, {8, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    tweens.Update(0.75f, 0.75f);  // 0.5 delay + 0.25 of the move in one frame
    // A quarter second of the frame is left after the delay, and 8 * 0.25 = 2. An engine that
    // dropped the rest of the frame would still show 0.
    EXPECT_EQ(b.localPosition.x, 2.0f);
}

TEST_F(TweenTime, TweensChainedByDelaysCompose) {
    // Free two slots first so the second tween gets the lower slot: order must follow creation, not slots.
    tweens.DelayedCall(1, [] {});
    tweens.DelayedCall(1, [] {});
    tweens.KillAll();

    tweens.LocalMove(a, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    // At 0.5 s the first tween ends and this one starts in the same frame. It must read (1, 0, 0),
    // so the earlier tween has to write its end value first. At 0.75 s it is half way, at y 0.5.
    tweens.LocalMove(a, {1, 1, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    tweens.MoveBy(b, {1, 0, 0}, 0.5f);
    // MoveBy adds to the position it finds at its own start, so the two steps sum to (1, 0, 2)
    // only if the first has fully landed.
    tweens.MoveBy(b, {0, 0, 2}, 0.5f).SetDelay(0.5f);
    Run(0.75f);
    EXPECT_TRUE(Same(a.localPosition, {1, 0.5f, 0}));
    Run(0.25f);
    EXPECT_TRUE(Same(a.localPosition, {1, 1, 0}));
    EXPECT_TRUE(Same(b.localPosition, {1, 0, 2}));
}

TEST_F(TweenTime, DurationZeroCompletesOnTheNextUpdateEvenAtTimeScaleZero) {
    tweens.LocalMove(a, {3, 2, 1}, 0.0f).OnComplete([this] { ++completed; });
    tweens.Scale(b, {2, 2, 2}, -1.0f).SetLoops(3).OnComplete([this] {
        ++completed;
    });  // negative counts as 0
    // Even a tween of zero duration does nothing at creation: its value and callback wait for the
    // next Update, so the caller can still chain settings onto it.
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(Same(a.localPosition, {0, 0, 0}));
    // Both deltas are zero, yet both tweens finish. The one with three loops also completes once
    // and not three times.
    tweens.Update(0.0f, 0.0f);
    EXPECT_TRUE(Same(a.localPosition, {3, 2, 1}));
    EXPECT_TRUE(Same(b.localScale, {2, 2, 2}));
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTime, AtTimeScaleZeroScaledTweensStandStillAndUnscaledOnesGoOn) {
    tweens.LocalMove(a, {1, 0, 0}, 1.0f);
    // An unscaled tween advances by Update's second argument and the others by the first.
    tweens.LocalMove(b, {1, 0, 0}, 1.0f).SetUnscaled();
    int scaledCalls = 0;
    int unscaledCalls = 0;
    tweens.DelayedCall(0.5f, [&] { ++scaledCalls; });
    tweens.DelayedCall(0.5f, [&] { ++unscaledCalls; }).SetUnscaled();
    tweens.Fade(image, 0.0f, 0.5f).SetDelay(0.25f);

    // Eight frames of 0.25 s pass on the unscaled clock and none on the scaled one. The unscaled
    // move is over after four of them, and its delayed call has fired once and does not repeat.
    for (int i = 0; i < 8; ++i) tweens.Update(0.0f, 0.25f);  // a pop-up is open for 2 s
    EXPECT_EQ(a.localPosition.x, 0.0f);
    EXPECT_EQ(b.localPosition.x, 1.0f);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(unscaledCalls, 1);
    EXPECT_EQ(image.color.a, 1.0f);  // its delay did not run either

    // The scaled move now reaches 0.75 on OutQuad, the call falls due exactly, and the fade spends
    // 0.25 s on its delay and the other half of the frame fading.
    tweens.Update(0.5f, 0.5f);  // time flows again
    EXPECT_EQ(a.localPosition.x, 0.75f);
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_LT(image.color.a, 1.0f);
}

TEST_F(TweenTime, BadDeltasCountAsZero) {
    tweens.LocalMove(a, {1, 0, 0}, 1.0f);
    tweens.Update(-1.0f, -1.0f);
    // A NaN added to the elapsed time would stick, since later sums stay NaN and no comparison
    // with the duration would hold. The tween must still be active at its start.
    tweens.Update(std::nanf(""), std::numeric_limits<float>::infinity());
    Run(0.0f);
    EXPECT_EQ(a.localPosition.x, 0.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

// ------------------------------------------------------------------------------------------- loops

struct LoopCase {
    int loops;
    LoopType type;
    float elapsed;
    float expected;
    bool done;
};

// The parameter is the frame length in seconds, so one table is checked both with many small
// frames and with one frame that crosses several loops.
class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<float> {};

TEST_P(TweenLoops, LoopTypesAndCountsInSmallOrBigFrames) {
    const float step = GetParam();
    // Yoyo turns back in every second loop, so 1.25 s gives 1 - 0.25 = 0.75. Two loops end at 0
    // and three end at 1. Incremental adds the loops already done, so 1.5 s gives 1.5 and three
    // loops end at 3. A count of -1 does not finish, however long it runs.
    const std::vector<LoopCase> cases = {
        {3, LoopType::Restart, 0.25f, 0.25f, false},  {3, LoopType::Restart, 1.25f, 0.25f, false},
        {3, LoopType::Restart, 2.5f, 0.5f, false},    {3, LoopType::Restart, 3.0f, 1.0f, true},
        {3, LoopType::Restart, 50.0f, 1.0f, true},    {2, LoopType::Yoyo, 1.25f, 0.75f, false},
        {2, LoopType::Yoyo, 2.0f, 0.0f, true},        {3, LoopType::Yoyo, 2.25f, 0.25f, false},
        {3, LoopType::Yoyo, 3.5f, 1.0f, true},        {3, LoopType::Incremental, 1.5f, 1.5f, false},
        {3, LoopType::Incremental, 3.0f, 3.0f, true}, {-1, LoopType::Restart, 10.25f, 0.25f, false},
        {-1, LoopType::Yoyo, 11.25f, 0.75f, false},   {-1, LoopType::Incremental, 20.5f, 20.5f, false},
        {0, LoopType::Restart, 1.0f, 1.0f, true},  // 0 loops plays once
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loops " << c.loops << " type " << static_cast<int>(c.type)
                                          << " after " << c.elapsed << " s in frames of " << step);
        TweenEngine engine;
        // Starts at a value that no case expects, so a setter that was not called cannot pass for
        // the 0 at the end of two yoyo loops.
        float v = -1.0f;
        int done = 0;
        const Tween t = engine.Float(nullptr, 0.0f, 1.0f, 1.0f, [&v](float x) { v = x; })
                            .SetEase(Ease::Linear)
                            .SetLoops(c.loops, c.type)
                            .OnComplete([&done] { ++done; });
        // The step is capped at the time left. With a step of 1000 the whole elapsed time arrives
        // in one Update, and 50 s must still finish three loops with a single completion.
        for (float left = c.elapsed; left > 0.0f; left -= step) engine.Update(std::min(step, left), 0.0f);
        EXPECT_NEAR(v, c.expected, 1e-4f);
        EXPECT_EQ(done, c.done ? 1 : 0);
        EXPECT_EQ(t.IsActive(), !c.done);
    }
}

INSTANTIATE_TEST_SUITE_P(TweenFrames, TweenLoops, ::testing::Values(0.25f, 1000.0f));

using TweenIncremental = TweenFixture;

TEST_F(TweenIncremental, RotationKeepsTurning) {
    // Each loop adds another 30 degrees to where the last one ended, so three loops reach 90.
    tweens.LocalRotate(a, {0, 30, 0}, 1.0f).SetLoops(3, LoopType::Incremental);
    Run(3.0f);
    EXPECT_TRUE(SameOrientation(a.localRotation, QuatFromEuler({0, 90, 0})));
}

// ------------------------------------------------------------------------------------------- kill

using TweenKill = TweenFixture;

TEST_F(TweenKill, KillsEveryTweenOfATargetWithoutCompleting) {
    // Its address alone serves as the key for grouping tweens. The value is not read.
    int owner = 0;
    tweens.LocalMove(a, {1, 0, 0}, 1.0f).OnComplete([this] { ++completed; });
    tweens.Scale(a, {2, 2, 2}, 1.0f).OnComplete([this] { ++completed; });
    tweens.LocalMove(b, {1, 0, 0}, 1.0f).SetTarget(&owner);
    tweens.Float(&owner, 0, 1, 1.0f, [this](float x) { value = x; });
    tweens.Fade(image, 0.0f, 1.0f);
    Run(0.5f);
    // Taken half way through, so a killed tween that was still being written would show as a
    // change after the next second.
    const Vec3 aPos = a.localPosition;
    const float aValue = value;

    EXPECT_EQ(tweens.Kill(&a), 2);
    EXPECT_EQ(tweens.Kill(&owner), 2);  // the SetTarget key and Float's target
    EXPECT_EQ(tweens.Kill(&a), 0);
    // A null key matches no tween and reports zero.
    EXPECT_EQ(tweens.Kill(nullptr), 0);
    EXPECT_TRUE(tweens.IsTweening(&image));
    EXPECT_FALSE(tweens.IsTweening(&a));
    Run(1.0f);
    EXPECT_TRUE(Same(a.localPosition, aPos));
    EXPECT_EQ(value, aValue);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(image.color.a, 0.0f);  // another target, untouched by the kills
}

TEST_F(TweenKill, KillWithCompleteWritesEndValuesAndFiresCallbacksInCreationOrder) {
    std::vector<int> order;
    tweens.LocalMove(a, {1, 2, 3}, 1.0f).OnComplete([&] { order.push_back(1); });
    // Its delay has not passed when the kill comes, so completing it must first capture a start
    // value and then write the end.
    tweens.Scale(a, {2, 2, 2}, 1.0f).SetDelay(5.0f).OnComplete([&] {
        order.push_back(2);
    });  // not started yet
    // Keyed to one transform while it writes to another. The kill finds it through the key, and an
    // endless tween must end with the current loop or completing it would not return.
    tweens.PunchScale(b, {1, 1, 1}, 1.0f).SetLoops(-1).SetTarget(&a).OnComplete([&] { order.push_back(3); });
    tweens.LocalMove(b, {9, 9, 9}, 1.0f);
    Run(0.5f);
    EXPECT_EQ(tweens.Kill(&a, true), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Same(a.localPosition, {1, 2, 3}));
    EXPECT_TRUE(Same(a.localScale, {2, 2, 2}));
    EXPECT_TRUE(Same(b.localScale, {1, 1, 1}));  // the endless punch stopped at the end of its loop
    // The move of the other transform is the one left: it has neither the key nor the killed
    // target.
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(TweenKill, SetTargetDoesNotHideTheWrittenTransform) {
    int owner = 0;
    tweens.LocalMove(a, {1, 0, 0}, 1.0f).SetTarget(&owner);
    // A kill matches the written transform as well as the key set by SetTarget. Without that, a
    // tween with its own key could go on writing to a transform that no longer exists.
    EXPECT_EQ(tweens.Kill(&a), 1);  // what the Engine does when the object is destroyed
}

TEST_F(TweenKill, CompletingBeforeTheDelayEndsReadsTheStartValueThen) {
    a.localPosition = {1, 1, 1};
    const Tween t = tweens.MoveBy(a, {1, 0, 0}, 1.0f).SetDelay(3.0f).OnComplete([this] { ++completed; });
    t.Complete();
    // The position was (1, 1, 1) at the moment of completing, so the step of 1 lands on x 2, and
    // the 3 s delay is skipped.
    EXPECT_TRUE(Same(a.localPosition, {2, 1, 1}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

// ------------------------------------------------------------------------------------------- callbacks

using TweenCallbacks = TweenFixture;

TEST_F(TweenCallbacks, OnCompleteCanChainATweenOnTheSameTarget) {
    // The new tween starts inside the callback of the one that just ended on the same transform,
    // so the engine must accept additions in the middle of an Update.
    tweens.LocalMove(a, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([this] {
        tweens.LocalMove(a, {1, 1, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([this] { ++completed; });
    });
    Run(0.5f);
    EXPECT_TRUE(Same(a.localPosition, {1, 0, 0}));  // the new tween waits for the next Update
    Run(0.25f);
    EXPECT_TRUE(Same(a.localPosition, {1, 0.5f, 0}));
    Run(0.25f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenCallbacks, ATweenKilledMidUpdateIsNotTouchedAgain) {
    // Tweens run in creation order, so in the second frame this completion comes before the other
    // tween's turn. The other one must keep the value of the first frame.
    tweens.LocalMove(a, {1, 0, 0}, 0.25f).OnComplete([this] { tweens.Kill(&b); });
    tweens.LocalMove(b, {1, 0, 0}, 1.0f).OnComplete([this] { ++completed; });  // runs after a's in the frame
    Run(0.125f);
    const Vec3 before = b.localPosition;
    Run(0.125f);
    EXPECT_TRUE(Same(b.localPosition, before));
    Run(1.0f);
    EXPECT_TRUE(Same(b.localPosition, before));
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenCallbacks, ASetterMayKillItsOwnTween) {
    int calls = 0;
    // Declared first because the setter needs the handle, which exists only once Float has
    // returned. That order works since the setter is not called before the first Update.
    Tween self;
    self = tweens
               .Float(nullptr, 0, 1, 1.0f,
                      [&calls, &self](float) {
                          ++calls;
                          self.Kill();
                      })
               .OnComplete([this] { ++completed; });
    Run(2.0f);
    // Two seconds hold eight frames, but the first call kills the tween, so there is no second one
    // and no completion.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);

    // Killed by its setter, which then starts a tween that takes over the freed slot: the new one lives on
    // and the old one's OnComplete stays silent.
    Tween successor;
    // With a duration of zero, the first write is also the last. The kill therefore arrives while
    // the engine is finishing this tween, just before it would fire OnComplete.
    self = tweens
               .Float(nullptr, 0, 1, 0.0f,
                      [this, &self, &successor](float) {
                          self.Kill();
                          // The freed slot is taken at once. After the setter returns, the engine
                          // must notice that the slot now holds another tween, or it would finish
                          // the new one in place of the old.
                          successor = tweens.LocalMove(a, {1, 0, 0}, 1.0f);
                      })
               .OnComplete([this] { ++completed; });
    Run(0.25f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(successor.IsActive());
    // Removed so that it does not run on into the next part of the test.
    successor.Kill();

    // Completing from inside its own setter, while it writes its end value, neither recurses nor repeats.
    calls = 0;
    self = tweens
               .Float(nullptr, 0, 1, 0.0f,
                      [&calls, &self](float) {
                          ++calls;
                          self.Complete();
                      })
               .OnComplete([this] { ++completed; });
    Run(0.25f);
    // Complete() inside the setter would, if obeyed, write the end value again and so call the
    // setter again without end. One call and one completion show that it is ignored there.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenCallbacks, CallbacksMayStartManyTweensBeyondTheReservedCapacity) {
    // Room for two tweens, so starting twenty more must grow the storage.
    TweenEngine small(2);
    std::vector<std::unique_ptr<Transform>> objects;
    for (int i = 0; i < 20; ++i) objects.push_back(std::make_unique<Transform>(nullptr));
    bool spawned = false;
    small.Float(nullptr, 0, 1, 1.0f, [&small, &objects, &spawned](float) {
        // The setter runs in each frame, so this flag limits the spawning to the first one.
        if (spawned) return;
        spawned = true;
        for (auto& t : objects) small.LocalMove(*t, {5, 0, 0}, 0.5f);  // grows the slots under this call
    });
    small.Update(0.25f, 0.25f);
    // The twenty new moves plus the float that started them.
    EXPECT_EQ(small.ActiveCount(), 21);
    // Brings the total to 1.25 s, past the 1 s float and the 0.5 s moves.
    for (int i = 0; i < 4; ++i) small.Update(0.25f, 0.25f);
    for (auto& t : objects) EXPECT_EQ(t->localPosition.x, 5.0f);
    EXPECT_EQ(small.ActiveCount(), 0);
}

TEST_F(TweenCallbacks, KillWithCompleteFromACompletionCallbackFiresEachCallbackOnce) {
    int first = 0;
    int second = 0;
    tweens.LocalMove(a, {1, 0, 0}, 0.25f).OnComplete([&] {
        ++first;
        // The finishing tween must already count as gone here. If the kill still found it, it
        // would complete again and call this callback recursively.
        EXPECT_EQ(tweens.Kill(&a, true), 1);  // itself is already done; only the other one is left
    });
    tweens.Scale(a, {3, 3, 3}, 1.0f).OnComplete([&] { ++second; });
    // Runs on for longer than the second tween's own second, to show that completing it early left
    // nothing behind to fire later.
    Run(2.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(Same(a.localScale, {3, 3, 3}));
}

TEST_F(TweenCallbacks, KillWithCompleteDoesNotCompleteTweensStartedByTheCallbacks) {
    tweens.LocalMove(a, {1, 0, 0}, 1.0f).Kill();  // leaves a freed slot for the restarts to reuse
    // Captured by reference because the function hands itself to OnComplete, so this variable must
    // outlive the tweens started from it.
    std::function<void()> restart = [&] {
        tweens.PunchScale(a, {1, 1, 1}, 0.5f)
            .SetLoops(-1)
            .OnComplete(restart);  // restarts itself when completed
    };
    restart();
    // Completes the punch, whose callback starts a new one at once. Completing that one too would
    // start the next, and the call would not return, so a kill is limited to tweens that existed
    // when it began.
    EXPECT_EQ(tweens.Kill(&a, true), 1);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    EXPECT_TRUE(tweens.IsTweening(&a));
    // A plain kill fires no callback, so the chain of restarts stops here.
    tweens.Kill(&a);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenCallbacks, KillAllAndNestedUpdateFromACallbackAreSafe) {
    tweens.DelayedCall(0.25f, [this] {
        // If this ran, 10 s would carry the move to its end and fire the second delayed call. The
        // checks for x below 1 and no completion rule that out.
        tweens.Update(10.0f, 10.0f);  // ignored: Update is not re-entrant
        tweens.KillAll();
    });
    tweens.LocalMove(a, {1, 0, 0}, 1.0f);
    // Due in the same frame as the first call but created later, so KillAll removes it before its
    // turn.
    tweens.DelayedCall(0.25f, [this] { ++completed; });
    Run(0.25f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_LT(a.localPosition.x, 1.0f);
    tweens.DelayedCall(0.0f, [this] { ++completed; });  // the engine still works afterwards
    Run(0.25f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenCallbacks, DelayedCallRunsOnceThenOnComplete) {
    std::vector<int> order;
    tweens
        .DelayedCall(0.5f,
                     [&] {
                         order.push_back(1);
                         // A call started from a callback waits for the next Update even without a
                         // delay, which is why 3 comes after the 2 of OnComplete and one frame
                         // later.
                         tweens.DelayedCall(0.0f, [&] { order.push_back(3); });
                     })
        .OnComplete([&] { order.push_back(2); })
        .SetLoops(5);  // loops mean nothing to a call
    Run(0.25f);
    EXPECT_TRUE(order.empty());
    Run(0.25f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Run(0.25f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    Run(5.0f);
    EXPECT_EQ(order.size(), 3u);
}

// ------------------------------------------------------------------------------------------- handles

using TweenHandles = TweenFixture;

TEST_F(TweenHandles, StaleHandlesDoNothingEvenWhenTheirSlotIsReused) {
    // The tween ends in the next quarter second and frees its slot. The handle stays behind and
    // must not be taken for a handle to whatever uses the slot next.
    const Tween old = tweens.LocalMove(a, {1, 0, 0}, 0.25f);
    Run(0.25f);
    EXPECT_FALSE(old.IsActive());
    const Tween fresh = tweens.LocalMove(b, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);  // reuses the free slot
    EXPECT_NE(old, fresh);
    // Calls on a dead handle can still be chained and change nothing. Had any of them reached the
    // new tween, it would show below as a delay, a curved value, an endless loop or a count of 10.
    old.SetDelay(5).SetEase(Ease::InQuad).SetLoops(-1).SetUnscaled().OnComplete([this] { completed += 10; });
    old.Kill();
    old.Complete();
    EXPECT_TRUE(fresh.IsActive());
    Run(0.5f);
    EXPECT_EQ(b.localPosition.x, 0.5f);  // no delay, no InQuad
    Run(0.5f);
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_EQ(completed, 0);

    // A handle that was not given a tween behaves like a stale one: inactive, and deaf to settings
    // and kills.
    const Tween none;
    EXPECT_FALSE(none.IsActive());
    none.SetEase(Ease::Linear).Kill(true);
}

TEST_F(TweenHandles, KillingThroughTheHandle) {
    const Tween t = tweens.LocalMove(a, {1, 0, 0}, 1.0f).OnComplete([this] { ++completed; });
    Run(0.25f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 0);
    const Tween u = tweens.LocalMove(b, {4, 0, 0}, 1.0f).OnComplete([this] { ++completed; });
    // With true, the kill first writes the end value and fires OnComplete. Without it, as above,
    // the value stays where it was and no callback runs.
    u.Kill(true);
    EXPECT_EQ(b.localPosition.x, 4.0f);
    EXPECT_EQ(completed, 1);
}

// ------------------------------------------------------------------------------------------- punch, shake

using TweenPunchShake = TweenFixture;

TEST_F(TweenPunchShake, OneVibrationPunchSwingsOutToThePunchAndBack) {
    // One vibration is a single swing, so its peak falls at half time: 1 + 0.5 = 1.5.
    tweens.PunchScale(a, {0.5f, 0.5f, 0.5f}, 1.0f, 1, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_TRUE(Near(a.localScale, {1.5f, 1.5f, 1.5f}, 1e-5f));
    float lowest = 10.0f;
    // Samples the way back in steps of 0.05 s, since a dip below the start would lie between the
    // peak and the end.
    for (int i = 0; i < 10; ++i) {
        Run(0.05f, 0.05f);
        lowest = std::min(lowest, a.localScale.x);
    }
    EXPECT_GE(lowest, 1.0f);  // one swing: never past the start
    // Ten steps of 0.05f may stop a little short of the end, so this extra time makes sure the
    // last value has been written.
    Run(0.25f);
    EXPECT_TRUE(Same(a.localScale, {1, 1, 1}));
}

TEST_F(TweenPunchShake, ElasticityDecidesHowFarAPunchSwingsPastTheStart) {
    // The two ends of the range: at 0 the swings return to the start without crossing it, and at 1
    // they go well to the other side.
    for (float elasticity : {0.0f, 1.0f}) {
        SCOPED_TRACE(elasticity);
        TweenEngine engine;
        Transform t(nullptr);
        engine.PunchPosition(t, {0, 1, 0}, 1.0f, 6, elasticity).SetEase(Ease::Linear);
        float lowest = 0.0f;
        float highest = 0.0f;
        for (int i = 0; i < 100; ++i) {
            engine.Update(0.01f, 0.01f);
            lowest = std::min(lowest, t.localPosition.y);
            highest = std::max(highest, t.localPosition.y);
        }
        // A hundred steps of 0.01f may not quite add up to 1 s, so one more frame finishes the
        // punch before the exact check.
        engine.Update(0.1f, 0.1f);
        EXPECT_NEAR(highest, 1.0f, 0.01f);
        if (elasticity == 0.0f)
            EXPECT_EQ(lowest, 0.0f);
        else
            EXPECT_LT(lowest, -0.5f);
        EXPECT_EQ(t.localPosition.y, 0.0f);
    }
}

TEST_F(TweenPunchShake, EndlessPunchComesBackToTheStartEveryLoop) {
    tweens.PunchScale(a, {0.2f, 0.2f, 0.2f}, 0.5f, 1).SetLoops(-1);
    for (int loop = 0; loop < 5; ++loop) {
        Run(0.25f);
        EXPECT_GT(a.localScale.x, 1.0f);
        Run(0.25f);
        // The exact comparison after each of five loops shows that a loop returns to the captured
        // start and no error builds up.
        EXPECT_TRUE(Same(a.localScale, {1, 1, 1}));
    }
}

TEST_F(TweenPunchShake, ShakeStaysWithinItsStrengthOnTheGivenAxesAndEndsAtTheStart) {
    a.localPosition = {3, 3, 3};
    // The third axis has zero strength and must not move at all, so its offset is compared exactly
    // below.
    tweens.ShakePosition(a, Vec3(0.5f, 0.25f, 0.0f), 1.0f, 10);
    float moved = 0.0f;
    // Stops one frame short of the end, so the samples are taken during the shake and not after
    // it.
    for (int i = 0; i < 99; ++i) {
        tweens.Update(0.01f, 0.01f);
        const Vec3 offset = a.localPosition - Vec3(3, 3, 3);
        // The small slack covers rounding: the offset is recovered by subtracting 3 from a stored
        // sum.
        EXPECT_LE(std::fabs(offset.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(offset.y), 0.25f + 1e-5f);
        EXPECT_EQ(offset.z, 0.0f);
        moved = std::max(moved, glm::length(offset));
    }
    // Guards against a shake that does nothing, which would pass the limits above.
    EXPECT_GT(moved, 0.1f);
    Run(0.25f);
    EXPECT_TRUE(Same(a.localPosition, {3, 3, 3}));
}

TEST_F(TweenPunchShake, ShakesRepeatForTheSameSeedAndDifferForAnother) {
    auto record = [](uint32_t seed) {
        TweenEngine engine;
        // The seed is set before the shakes start, so the random values they draw follow from it.
        // Two shakes run together, which also ties the result to the order in which they draw.
        engine.SetSeed(seed);
        Transform t(nullptr);
        engine.ShakeRotation(t, 30.0f, 1.0f, 8);
        engine.ShakeScale(t, 0.3f, 1.0f, 8);
        std::vector<float> trace;
        for (int i = 0; i < 20; ++i) {
            engine.Update(0.05f, 0.05f);
            trace.insert(trace.end(), {t.localRotation.x, t.localRotation.y, t.localScale.z});
        }
        return trace;
    };
    // The traces are compared float by float, so a repeat has to be exact and not just close.
    EXPECT_EQ(record(7), record(7));
    EXPECT_NE(record(7), record(8));
}

TEST_F(TweenPunchShake, ShakeWithZeroRandomnessGoesBackAndForthOnOneLine) {
    tweens.ShakePosition(a, 1.0f, 1.0f, 6, 0.0f, false).SetEase(Ease::Linear);
    std::vector<Vec3> offsets;
    for (int i = 1; i <= 6; ++i) {
        // Six swings and the return to the start make seven spans, so steps of a seventh of the
        // duration land on the six turning points.
        Run(1.0f / 7.0f, 1.0f / 7.0f);
        offsets.push_back(a.localPosition);
    }
    for (std::size_t i = 1; i < offsets.size(); ++i) {
        // A dot product of -1 between unit vectors means opposite directions, so each swing goes
        // back along the line of the one before.
        EXPECT_NEAR(glm::dot(glm::normalize(offsets[i]), glm::normalize(offsets[i - 1])), -1.0f, 1e-3f);
        EXPECT_NEAR(glm::length(offsets[i]), 1.0f, 1e-3f);  // no fade-out
    }
}

// ------------------------------------------------------------------------------------------- path

using TweenPath = TweenFixture;

TEST_F(TweenPath, PassesThroughEveryPointFromTheStartPosition) {
    const std::vector<Vec3> points = {{2, 3, 0}, {5, -1, 2}, {-3, 0, 4}};
    a.localPosition = {1, 1, 1};
    tweens.Path(a, points, 1.0f).SetEase(Ease::Linear);
    std::vector<float> closest(points.size(), 1e9f);
    // The straight distances add up to about 16 units, so 400 frames move the transform about 0.04
    // at a time. A sample therefore falls within about 0.02 of a point the path goes through,
    // inside the 0.05 allowed.
    for (int i = 0; i < 400; ++i) {
        tweens.Update(0.0025f, 0.0025f);
        for (std::size_t p = 0; p < points.size(); ++p)
            closest[p] = std::min(closest[p], glm::length(a.GetPosition() - points[p]));
    }
    for (std::size_t p = 0; p < points.size(); ++p) EXPECT_LT(closest[p], 0.05f) << "point " << p;
    Run(0.25f);
    EXPECT_TRUE(Same(a.GetPosition(), points.back()));
}

TEST_F(TweenPath, TravelsAtEvenSpeedAlongTheLength) {
    // The whole length is 4, so a quarter of the time covers 1 and half of it covers 2. Giving
    // each span equal time would reach only 0.5 and then 1.
    tweens.Path(a, {{1, 0, 0}, {4, 0, 0}}, 1.0f).SetEase(Ease::Linear);  // spans of length 1 and 3
    Run(0.25f);
    EXPECT_NEAR(a.localPosition.x, 1.0f, 0.03f);
    Run(0.25f);
    EXPECT_NEAR(a.localPosition.x, 2.0f, 0.03f);
}

TEST_F(TweenPath, StartsFromWhereTheTransformIsAfterTheDelayAndCopesWithFewPoints) {
    tweens.Path(a, {{0, 2, 0}}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    // Moved during the delay, so the path has to begin at y 1. Half way to 2 is then 1.5, whereas
    // a start at 0 would give 1.
    a.localPosition = {0, 1, 0};
    Run(0.25f);
    Run(0.5f);
    EXPECT_TRUE(Near(a.localPosition, {0, 1.5f, 0}, 1e-3f));
    Run(0.5f);
    EXPECT_TRUE(Same(a.localPosition, {0, 2, 0}));

    b.localPosition = {7, 7, 7};
    // A path without points leaves the transform where it is, but still takes its time and
    // completes.
    tweens.Path(b, {}, 0.5f).OnComplete([this] { ++completed; });
    // This path has no length, so code that divides by the length to find its place would produce
    // NaN.
    tweens.Path(a, {{0, 2, 0}, {0, 2, 0}}, 0.5f);  // every point where it already is
    Run(0.5f);
    EXPECT_TRUE(Same(b.localPosition, {7, 7, 7}));
    EXPECT_TRUE(Same(a.localPosition, {0, 2, 0}));
    EXPECT_EQ(completed, 1);
}

// ------------------------------------------------------------------------------------------- allocation

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
// The hook sees allocations from the whole process, so it counts only while this flag is on.
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
// Runs inside malloc, so it must not allocate. Relaxed ordering is enough because only the total
// matters.
void CountMalloc(const volatile void*, std::size_t) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
void IgnoreFree(const volatile void*) {}
#endif

TEST(TweenAllocation, UpdateAllocatesNothingInTheSteadyState) {
#if defined(__SANITIZE_ADDRESS__)
    // Static, so the hooks are installed once per process even when the test is repeated. A return
    // of zero means they were not installed.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&CountMalloc, &IgnoreFree) != 0;
    ASSERT_TRUE(installed);

    TweenEngine engine;
    std::vector<std::unique_ptr<Transform>> objects;
    for (int i = 0; i < 12; ++i) objects.push_back(std::make_unique<Transform>(nullptr));
    FakeImage img;
    float sink = 0.0f;
    const AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Endless tweens of many kinds run side by side, so looping, reversing, curves, delays and the
    // unscaled clock are all exercised while allocations are counted.
    engine.Move(*objects[0], {1, 2, 3}, 0.3f).SetLoops(-1, LoopType::Yoyo);
    engine.LocalRotate(*objects[1], {0, 90, 0}, 0.4f).SetLoops(-1, LoopType::Incremental).SetCurve(curve);
    engine.Scale(*objects[2], {2, 2, 2}, 0.5f).SetLoops(-1);
    engine.PunchScale(*objects[3], {1, 1, 1}, 0.3f, 4).SetLoops(-1);
    engine.ShakePosition(*objects[4], 1.0f, 0.7f).SetLoops(-1);
    engine.ShakeRotation(*objects[5], 20.0f, 0.6f).SetLoops(-1, LoopType::Yoyo);
    engine.Path(*objects[6], {{1, 0, 0}, {1, 1, 0}, {0, 1, 1}}, 0.9f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetDelay(0.1f);
    engine.Fade(img, 0.0f, 0.35f).SetLoops(-1, LoopType::Yoyo).SetUnscaled();
    engine.FillAmount(img, 1.0f, 0.45f).SetLoops(-1);
    engine.Float(&sink, 0, 1, 0.25f, [&sink](float x) { sink = x; }).SetLoops(-1);
    // Churn: finished tweens whose callbacks start new ones in the freed slots. The callbacks capture one
    // pointer, so copying them into the new tweens stays within std::function's own storage.
    struct Churn {
        TweenEngine* engine;
        Transform* transform;
        std::function<void()> again;
        std::function<void()> tick;
    } churn{&engine, objects[7].get(), {}, {}};
    // Copies the stored function into a new tween each time one ends, so creating a tween in a
    // freed slot is part of what gets counted.
    churn.again = [c = &churn] { c->engine->MoveBy(*c->transform, {0.1f, 0, 0}, 0.2f).OnComplete(c->again); };
    churn.tick = [c = &churn] { c->engine->DelayedCall(0.15f, c->tick); };
    churn.again();
    churn.tick();

    // Half a second is longer than the path's delay and both restart times of 0.2 s and 0.15 s, so
    // first-time allocations are over before counting begins.
    for (int i = 0; i < 30; ++i) engine.Update(1.0f / 60.0f, 1.0f / 60.0f);  // warm up
    g_allocations = 0;
    g_counting = true;
    // Ten seconds of frames, in which the looping tweens wrap many times and the two restarting
    // ones are replaced again and again.
    for (int i = 0; i < 600; ++i) engine.Update(1.0f / 60.0f, 1.0f / 60.0f);
    // Switched off before the checks, since the test framework may allocate for itself.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // Ten endless tweens plus the two that restart themselves. This shows that the zero was not
    // reached because tweens had died.
    EXPECT_EQ(engine.ActiveCount(), 12);
#else
    GTEST_SKIP()
        << "counting allocations needs AddressSanitizer's hooks (configure with PAIRDROP_SANITIZE=ON)";
#endif
}

// ------------------------------------------------------------------------------------------- eases

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndIsContinuousThere) {
    for (int i = 0; i < platform::kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(platform::EaseName(e)));
        // Exact at both ends, and input outside 0 to 1 is clamped to them. NaN gives 0, so a bad
        // time puts a tween at its start and does not spread into its target.
        EXPECT_EQ(platform::ApplyEase(e, 0.0f), 0.0f);
        EXPECT_EQ(platform::ApplyEase(e, 1.0f), 1.0f);
        EXPECT_EQ(platform::ApplyEase(e, -3.0f), 0.0f);
        EXPECT_EQ(platform::ApplyEase(e, 3.0f), 1.0f);
        EXPECT_EQ(platform::ApplyEase(e, std::nanf("")), 0.0f);
        // The formulas themselves must meet the ends, or tweens would jump on their last frame.
        EXPECT_NEAR(platform::ApplyEase(e, 1e-4f), 0.0f, 0.01f);
        // Just inside the end the formula is used and not the clamp, so a formula that missed 1
        // would fail here.
        EXPECT_NEAR(platform::ApplyEase(e, 1.0f - 1e-4f), 1.0f, 0.01f);
    }
}

TEST(Ease, ShapesHaveTheirCharacter) {
    using platform::ApplyEase;
    // The three forms of one curve, so their symmetry can be checked against each other.
    struct Pair {
        Ease in, out, inOut;
    };
    for (const Pair& p : {Pair{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                          Pair{Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                          Pair{Ease::InSine, Ease::OutSine, Ease::InOutSine},
                          Pair{Ease::InBack, Ease::OutBack, Ease::InOutBack}}) {
        SCOPED_TRACE(std::string(platform::EaseName(p.in)));
        for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
            // For the quadratic at 0.3: in at 0.7 is 0.49, so out must be 0.51.
            EXPECT_NEAR(ApplyEase(p.out, t), 1.0f - ApplyEase(p.in, 1.0f - t), 1e-5f);  // mirror images
            // The combined form is symmetric about its middle, so its second half mirrors its
            // first.
            EXPECT_NEAR(ApplyEase(p.inOut, t), 1.0f - ApplyEase(p.inOut, 1.0f - t), 1e-5f);
        }
        EXPECT_NEAR(ApplyEase(p.inOut, 0.5f), 0.5f, 1e-6f);
        EXPECT_LT(ApplyEase(p.in, 0.5f), 0.5f);  // in: slow start
    }
    float lowest = 1.0f;
    float highest = 0.0f;
    float bounceLow = 1.0f;
    float bounceHigh = 0.0f;
    // Scans the curves in steps of a hundredth. Back and elastic must leave the range from 0 to 1,
    // while bounce must stay inside it.
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        lowest = std::min(lowest, ApplyEase(Ease::InBack, t));
        highest = std::max({highest, ApplyEase(Ease::OutBack, t), ApplyEase(Ease::OutElastic, t)});
        bounceLow = std::min(bounceLow, ApplyEase(Ease::OutBounce, t));
        bounceHigh = std::max(bounceHigh, ApplyEase(Ease::OutBounce, t));
    }
    EXPECT_LT(lowest, -0.05f);
    EXPECT_GT(highest, 1.05f);
    EXPECT_GE(bounceLow, 0.0f);
    EXPECT_LE(bounceHigh, 1.0f);
}

TEST(Ease, NamesRoundTripAndParseIgnoringCase) {
    for (int i = 0; i < platform::kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        // Reset in each pass, so a name that parsed earlier cannot make a later one look right.
        Ease parsed = Ease::Linear;
        EXPECT_TRUE(platform::TryParseEase(platform::EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    Ease parsed = Ease::Linear;
    EXPECT_TRUE(platform::TryParseEase("outquad", parsed));
    EXPECT_EQ(parsed, Ease::OutQuad);
    // Spaces are not trimmed and near misses are refused. InSine, set before each try, shows that
    // a failed parse leaves the output as it was.
    for (const char* bad : {"", "OutQuart", "Out Quad", "OutQuad "}) {
        parsed = Ease::InSine;
        EXPECT_FALSE(platform::TryParseEase(bad, parsed)) << bad;
        EXPECT_EQ(parsed, Ease::InSine);
    }
}

}  // namespace
