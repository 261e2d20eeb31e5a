#pragma once
// AnimationCurve: an authored float curve of keyframes (time, value, in/out tangent), evaluated at a point.
//
// Contracts
//   - Between two keys the curve is a cubic Hermite segment; tangents are slopes (value per second of
//     curve time), the left key's outTangent and the right key's inTangent. A non-finite tangent on
//     either side makes the segment a step that holds the left key's value.
//   - Outside the keys' range the curve is clamped: the first key's value before it, the last after it.
//     An empty curve evaluates to 0 everywhere; a one-key curve to that key's value.
//   - Keys are kept sorted by time (the constructor sorts, AddKey inserts in order).
//   - Evaluate allocates nothing and never fails.
//
// Content form (FromJson), an array of keys in strictly increasing time, in either form, mixable:
//   [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]   tangents optional
//   [[0, 0], [0.5, 1], [1, 0]]                                         [time, value]
// A key without tangents gets smooth ones: the slope through its neighbours, 0 at a local peak or dip
// (so the curve never overshoots an authored extreme), the slope towards the one neighbour at either end
// (so two keys make a straight line). Bad input yields false and one message "<path>: <problem>" with
// the path inside the curve ("[2].time: expected a finite number, got a string"), for the caller to
// prefix with the file and field; FromJson never throws and leaves `out` untouched on failure.
// Unknown fields in a key are errors: a misspelt tangent must not pass as a smooth one.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time here

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);  // straight line between two keys
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);  // flat tangents at both keys
    static AnimationCurve Constant(float value);                              // one key: value everywhere

    float Evaluate(float t) const;
    void AddKey(const Keyframe& key);  // after any keys of the same time
    // Room for `keys` keys, so that a later copy of a curve that small into this one allocates nothing.
    void Reserve(std::size_t keys) { _keys.reserve(keys); }
    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool IsEmpty() const { return _keys.empty(); }
    float StartTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float EndTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

private:
    std::vector<Keyframe> _keys;
};

bool FromJson(const nlohmann::json& json, AnimationCurve& out, std::string& error);
bool FromJson(const nlohmann::ordered_json& json, AnimationCurve& out, std::string& error);

}  // namespace platform
