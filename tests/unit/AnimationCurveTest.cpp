// Authored curves: Hermite evaluation at and between keys, clamping, helpers, and loading from JSON
// (both key forms, smooth tangents, and a clear error for every kind of bad input).

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "platform/json/NlohmannJson.h"

#include "platform/tween/AnimationCurve.h"

namespace {

using platform::AnimationCurve;
using platform::FromJson;
using platform::Keyframe;
using ::testing::HasSubstr;

struct Sample {
    float t;
    float expected;
};

// One row of the table: a curve and the points it must pass through. The name goes into the
// failure message.
struct CurveCase {
    const char* name;
    AnimationCurve curve;
    std::vector<Sample> samples;
};

TEST(AnimationCurveEvaluate, MatchesKnownValuesAtAndBetweenKeysAndClampsOutside) {
    // Keys are written as time, value, in tangent, out tangent. In the 2 s case, t = 0.5 is a
    // quarter of the segment: the values give 0.15625 * 4 = 0.625 and the tangents 0.09375 * 2 * 2
    // = 0.375, together 1. Without the factor for the length the result would be 0.8125. At the
    // midpoint equal tangents cancel out, so only the quarter samples can show that mistake.
    const std::vector<CurveCase> cases = {
        {"linear 0..1", AnimationCurve::Linear(0, 0, 1, 1), {{0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1, 1}}},
        // Tangents are slopes per second of curve time: a 2 s segment must scale them by its length.
        {"linear over 2..4",
         AnimationCurve::Linear(2, 10, 4, 20),
         {{2, 10}, {2.5f, 12.5f}, {3, 15}, {4, 20}}},
        {"authored slopes over a 2 s segment",
         AnimationCurve({{0, 0, 0, 2}, {2, 4, 2, 0}}),
         {{0.5f, 1}, {1, 2}, {1.5f, 3}}},
        // Flat tangents: the smoothstep 3s^2 - 2s^3.
        {"ease in-out",
         AnimationCurve::EaseInOut(0, 0, 1, 1),
         {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}}},
        {"ease in-out falling", AnimationCurve::EaseInOut(0, 10, 2, 0), {{1, 5}}},
        {"clamped before and after, tangents ignored outside",
         AnimationCurve({{1, 3, 5, 5}, {2, 7, -5, -5}}),
         {{-100, 3}, {0.999f, 3}, {2.001f, 7}, {1e6f, 7}}},
        {"constant", AnimationCurve::Constant(3.5f), {{-1, 3.5f}, {0, 3.5f}, {1000, 3.5f}}},
        {"empty", AnimationCurve(), {{-1, 0}, {0, 0}, {5, 0}}},
        {"one key", AnimationCurve({{4, -2, 9, 9}}), {{0, -2}, {4, -2}, {8, -2}}},
        // A non-finite tangent on either side makes a step holding the left value.
        {"stepped segment",
         AnimationCurve({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}}),
         {{0.5f, 1}, {0.99f, 1}, {1, 5}}},
    };
    // The trace adds the case name to any failure, and EXPECT lets the remaining samples and cases
    // run on.
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Sample& s : c.samples)
            EXPECT_NEAR(c.curve.Evaluate(s.t), s.expected, 1e-5f) << "t = " << s.t;
    }
}

// Compares without a tolerance. The tangents are steep and differ on both sides of a key, so any
// weight they still had at the key's own time would show.
TEST(AnimationCurveEvaluate, ReturnsEachKeysValueExactlyAtItsTime) {
    const AnimationCurve curve(
        {{0, 1.3f, 0, 7}, {0.7f, -2.9f, -3, 4}, {1.9f, 8.1f, 11, -6}, {3, 0.2f, 1, 1}});
    for (const Keyframe& k : curve.Keys()) EXPECT_EQ(curve.Evaluate(k.time), k.value) << "t = " << k.time;
}

TEST(AnimationCurveEvaluate, KeysAreKeptInTimeOrder) {
    // The constructor gets its keys out of order, then AddKey has to insert in the middle, at the
    // end and at the front.
    AnimationCurve curve({{2, 20, 0, 0}, {0, 0, 0, 0}});
    curve.AddKey({1, 10, 0, 0});
    curve.AddKey({3, 30, 0, 0});
    curve.AddKey({-1, -10, 0, 0});
    std::vector<float> times;
    for (const Keyframe& k : curve.Keys()) times.push_back(k.time);
    EXPECT_EQ(times, (std::vector<float>{-1, 0, 1, 2, 3}));
    EXPECT_EQ(curve.Evaluate(1), 10);
    EXPECT_EQ(curve.StartTime(), -1);
    EXPECT_EQ(curve.EndTime(), 3);
}

TEST(AnimationCurveEvaluate, DuplicateKeyTimesDoNotDivideByZero) {
    AnimationCurve curve({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // The last segment now has a length of 0. At t = 1 the key added later wins, so the curve
    // gives 5, while just before it the first segment still applies.
    curve.AddKey({1, 5, 0, 0});  // a jump at t = 1
    EXPECT_TRUE(std::isfinite(curve.Evaluate(0.999f)));
    EXPECT_EQ(curve.Evaluate(1), 5);
    // Comparisons with NaN are false, so a search by time cannot place it between two keys. The
    // result has to be the first key's value, 0.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0);  // NaN reads as "before"
}

// ------------------------------------------------------------------------------------------- JSON

AnimationCurve Load(const char* text) {
    // A rejected curve is reported with its error but does not stop the test, because EXPECT is
    // not fatal. Text that is not JSON at all throws in parse.
    AnimationCurve curve;
    std::string error;
    EXPECT_TRUE(FromJson(nlohmann::json::parse(text), curve, error)) << error;
    return curve;
}

TEST(AnimationCurveJson, ReadsKeyObjectsWithTheirTangents) {
    const AnimationCurve curve = Load(R"([{"time": 0, "value": 1, "inTangent": -1, "outTangent": 2},
                                          {"time": 2, "value": 3, "inTangent": 0.5, "outTangent": 4}])");
    ASSERT_EQ(curve.Keys().size(), 2u);
    // The four numbers of this key all differ, so two swapped fields would be noticed.
    const Keyframe& k = curve.Keys()[1];
    EXPECT_EQ(k.time, 2);
    EXPECT_EQ(k.value, 3);
    EXPECT_EQ(k.inTangent, 0.5f);
    EXPECT_EQ(k.outTangent, 4);
    EXPECT_EQ(curve.Keys()[0].outTangent, 2);
}

// A pair carries no slopes, so the loader derives them. An inner key takes the slope between its
// neighbours: for the key at 1 in [0, 0], [1, 1], [3, 3] that is (3 - 0) / (3 - 0) = 1, and t = 2
// gives 2 even though the keys are unevenly spaced.
TEST(AnimationCurveJson, PairsGetSmoothTangents) {
    // Two keys: a straight line.
    EXPECT_NEAR(Load("[[0, 0], [2, 4]]").Evaluate(1), 2, 1e-6f);
    // Evenly rising keys: the slope through the neighbours keeps the line straight.
    EXPECT_NEAR(Load("[[0, 0], [1, 1], [3, 3]]").Evaluate(2), 2, 1e-6f);
    // A peak is flat: the curve never rises above the authored maximum.
    const AnimationCurve peak = Load("[[0, 0], [1, 1], [2, 0]]");
    // The neighbours of the peak have the same value, so the slope is (0 - 0) / (2 - 0) = 0, which
    // is exact and needs no tolerance.
    EXPECT_EQ(peak.Keys()[1].inTangent, 0);
    EXPECT_EQ(peak.Keys()[1].outTangent, 0);
    for (float t = 0; t <= 2; t += 0.01f) EXPECT_LE(peak.Evaluate(t), 1.0f + 1e-6f) << "t = " << t;
}

TEST(AnimationCurveJson, FormsMixAndMissingTangentsAreSmooth) {
    // The middle key gives only its out tangent. That side keeps the authored 7, and only the side
    // left out is filled in from the neighbours, which may be written in the other form.
    const AnimationCurve curve = Load(R"([[0, 0], {"time": 1, "value": 1, "outTangent": 7}, [3, 3]])");
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[1].inTangent, 1);  // smooth: (3 - 0) / (3 - 0)
    EXPECT_EQ(curve.Keys()[1].outTangent, 7);
}

// ordered_json is a type of its own in the library, so loading has to work for it separately. Two
// keys make a straight line from 0 to 2, hence 1 in the middle.
TEST(AnimationCurveJson, AcceptsOrderedJson) {
    AnimationCurve curve;
    std::string error;
    ASSERT_TRUE(FromJson(nlohmann::ordered_json::parse("[[0, 0], [1, 2]]"), curve, error)) << error;
    EXPECT_NEAR(curve.Evaluate(0.5f), 1, 1e-6f);
}

// The expected text is only a part of the message, so the wording around it may change.
struct BadCurve {
    const char* json;
    const char* expectedInError;
};

TEST(AnimationCurveJson, RejectsBadInputWithAMessageNamingTheKeyAndField) {
    // Positions count from 0. A pair is reported by index with the field in brackets, as in [0][1]
    // (value), and an object by its field, as in [0].value. The number 1e300 is finite as a double
    // but beyond the range of a float, so the check has to consider the stored type. A misspelt
    // field such as "intangent" is an error, since ignoring it would quietly give a smooth tangent
    // instead.
    const std::vector<BadCurve> cases = {
        {R"({"time": 0, "value": 1})", "expected an array of keys"},
        {"[]", "no keys"},
        {"null", "expected an array of keys, got null"},
        {R"(["a"])", "[0]: expected a key"},
        {"[[0, 0], null]", "[1]: expected a key"},
        {"[[0]]", "[0]: expected [time, value]"},
        {"[[0, 1, 2]]", "[0]: expected [time, value]"},
        {R"([[0, "x"]])", "[0][1] (value): expected a finite number, got a string"},
        {R"([[true, 1]])", "[0][0] (time): expected a finite number, got a boolean"},
        {"[[0, 1e300]]", "[0][1] (value): expected a finite number"},
        {R"([{"value": 1}])", "[0].time: missing"},
        {R"([[0, 0], {"time": 1}])", "[1].value: missing"},
        {R"([{"time": 0, "value": 0, "inTangent": null}])",
         "[0].inTangent: expected a finite number, got null"},
        {R"([{"time": 0, "value": [1]}])", "[0].value: expected a finite number, got an array"},
        {R"([{"time": 0, "value": 0, "intangent": 1}])", "[0].intangent: unknown field"},
        {"[[0, 0], [0, 1]]", "[1].time: 0 must be greater than the previous key's time 0"},
        {"[[1, 0], [0.5, 1]]", "[1].time: 0.5 must be greater"},
    };
    for (const BadCurve& c : cases) {
        SCOPED_TRACE(c.json);
        // Starts with a recognisable value: a loader that filled the curve before it found the
        // error would lose the 42 or add keys.
        AnimationCurve curve = AnimationCurve::Constant(42);
        std::string error;
        // Starts as true so that an exception, which skips the assignment, fails the next check
        // too.
        bool ok = true;
        EXPECT_NO_THROW(ok = FromJson(nlohmann::json::parse(c.json), curve, error));
        EXPECT_FALSE(ok);
        EXPECT_THAT(error, HasSubstr(c.expectedInError));
        ASSERT_EQ(curve.Keys().size(), 1u);  // untouched
        EXPECT_EQ(curve.Evaluate(0), 42);
    }
}

TEST(AnimationCurveJson, RejectsNonFiniteNumbersBuiltInCode) {
    // Text cannot hold NaN or infinity, but a json value built in code can.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        AnimationCurve curve;
        std::string error;
        EXPECT_FALSE(FromJson(nlohmann::json::array({nlohmann::json::array({0.0, bad})}), curve, error));
        EXPECT_THAT(error, HasSubstr("[0][1] (value)"));
        // The curve was empty before the call and has to stay so after the failure.
        EXPECT_TRUE(curve.IsEmpty());
    }
}

}  // namespace
