/*
 * Turns JSON key arrays into keyframe lists and evaluates those lists as piecewise cubics. Parsing
 * takes two passes: ParseKey reads a key and notes which tangents were written, then ParseCurve
 * fills the gaps with SmoothSlope, which needs the neighbours' times and values. The result
 * reaches `out` by one assignment at the very end, so an early return leaves the caller's curve
 * alone. Evaluate finds its segment by binary search and so depends on _keys being sorted, which
 * the constructor and AddKey keep up.
 */
#include "platform/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include "platform/json/NlohmannJson.h"

namespace platform {

namespace {

bool TimeLess(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Slope of a key without authored tangents; see the header for the rule.
float SmoothSlope(const std::vector<Keyframe>& keys, std::size_t i) {
    // The divisions below need distinct times. ParseCurve has rejected equal or falling times
    // before it calls this.
    const std::size_t n = keys.size();
    if (n < 2) return 0.0f;
    auto secant = [&](std::size_t a, std::size_t b) {
        return (keys[b].value - keys[a].value) / (keys[b].time - keys[a].time);
    };
    if (i == 0) return secant(0, 1);
    if (i == n - 1) return secant(n - 2, n - 1);
    const float prev = keys[i - 1].value;
    const float here = keys[i].value;
    const float next = keys[i + 1].value;
    // Equality counts as a peak or dip, so a key level with either neighbour is flat: values 1, 1,
    // 2 give the middle key slope 0. Values 0, 1, 4 at times 0, 1, 2 are monotonic and give it (4
    // - 0) / (2 - 0) = 2.
    if ((here >= prev && here >= next) || (here <= prev && here <= next)) return 0.0f;
    return secant(i - 1, i + 1);
}

// Reads a float from a json number; false for anything else, including values a float cannot hold.
template <class J>
bool ReadNumber(const J& j, float& out) {
    if (!j.is_number()) return false;
    // Read as double first, so that 1e300 can be refused here; narrowing a value outside the float
    // range is undefined behaviour.
    const double d = j.template get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

template <class J>
const char* Describe(const J& j) {
    if (j.is_null()) return "null";
    if (j.is_object()) return "an object";
    if (j.is_array()) return "an array";
    if (j.is_string()) return "a string";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number out of range";
    return "an unsupported value";
}

// The flags tell an omitted tangent from one written as 0, which Keyframe's defaults alone cannot
// do.
struct ParsedKey {
    Keyframe key;
    bool hasIn = false;
    bool hasOut = false;
};

// Messages follow the engine's "<path>: <problem>" form, the path relative to the curve ("[2].time").
template <class J>
bool ParseKey(const J& j, std::size_t index, ParsedKey& out, std::string& error) {
    // The short form leaves hasIn and hasOut false, so ParseCurve smooths both tangents of such a
    // key.
    if (j.is_array()) {
        if (j.size() != 2) {
            error =
                fmt::format("[{}]: expected [time, value], got an array of {} element(s)", index, j.size());
            return false;
        }
        if (!ReadNumber(j[0], out.key.time)) {
            error = fmt::format("[{}][0] (time): expected a finite number, got {}", index, Describe(j[0]));
            return false;
        }
        if (!ReadNumber(j[1], out.key.value)) {
            error = fmt::format("[{}][1] (value): expected a finite number, got {}", index, Describe(j[1]));
            return false;
        }
        return true;
    }
    if (!j.is_object()) {
        error =
            fmt::format("[{}]: expected a key {{\"time\": t, \"value\": v, ...}} or [time, value], got {}",
                        index, Describe(j));
        return false;
    }
    bool hasTime = false;
    bool hasValue = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& name = it.key();
        // The branches only choose the destination; the single ReadNumber after them converts the
        // value and words the error for whichever field it was.
        float* field = nullptr;
        if (name == "time") {
            field = &out.key.time;
            hasTime = true;
        } else if (name == "value") {
            field = &out.key.value;
            hasValue = true;
        } else if (name == "inTangent") {
            field = &out.key.inTangent;
            out.hasIn = true;
        } else if (name == "outTangent") {
            field = &out.key.outTangent;
            out.hasOut = true;
        } else {
            // A misspelt tangent would otherwise silently become a smooth one.
            error = fmt::format("[{}].{}: unknown field (a key has time, value, inTangent, outTangent)",
                                index, name);
            return false;
        }
        if (!ReadNumber(it.value(), *field)) {
            error =
                fmt::format("[{}].{}: expected a finite number, got {}", index, name, Describe(it.value()));
            return false;
        }
    }
    if (!hasTime || !hasValue) {
        error = fmt::format("[{}].{}: missing", index, hasTime ? "value" : "time");
        return false;
    }
    return true;
}

template <class J>
bool ParseCurve(const J& json, AnimationCurve& out, std::string& error) {
    if (!json.is_array()) {
        error = fmt::format("expected an array of keys, got {}", Describe(json));
        return false;
    }
    if (json.empty()) {
        error = "no keys (a curve needs at least one)";
        return false;
    }
    std::vector<ParsedKey> parsed(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!ParseKey(json[i], i, parsed[i], error)) return false;
        if (i > 0 && !(parsed[i].key.time > parsed[i - 1].key.time)) {
            error = fmt::format("[{}].time: {} must be greater than the previous key's time {}", i,
                                parsed[i].key.time, parsed[i - 1].key.time);
            return false;
        }
    }
    // Times and values of all keys must be in place before the first slope is computed, because
    // SmoothSlope also looks at the key after i.
    std::vector<Keyframe> keys(parsed.size());
    for (std::size_t i = 0; i < parsed.size(); ++i) keys[i] = parsed[i].key;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        // The two tangents are filled independently: a key with only outTangent written keeps it
        // and gets a smooth inTangent.
        if (parsed[i].hasIn && parsed[i].hasOut) continue;
        const float slope = SmoothSlope(keys, i);
        if (!parsed[i].hasIn) keys[i].inTangent = slope;
        if (!parsed[i].hasOut) keys[i].outTangent = slope;
    }
    out = AnimationCurve(std::move(keys));
    return true;
}

template <class J>
bool FromJsonImpl(const J& json, AnimationCurve& out, std::string& error) {
    try {
        return ParseCurve(json, out, error);
    } catch (const std::exception& e) {
        // The checks should leave nothing to throw; this keeps the promise if they miss a case.
        error = e.what();
        return false;
    }
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // A stable sort keeps keys of equal time in the given order, which matters at a jump. With
    // (0,0), (1,5), (1,9), (2,9) the curve climbs to 5 just before time 1, and Evaluate(1) returns
    // 9, the later key.
    std::stable_sort(_keys.begin(), _keys.end(), TimeLess);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero. Swapped times still give the right line, since the slope
    // is the same either way round and the constructor sorts the keys.
    const float slope = (t1 != t0) ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // With both slopes 0 the Hermite form reduces to 3s² - 2s³: a quarter of the way in time is
    // 0.15625 of the way in value, halfway is 0.5.
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve({{0.0f, value, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
    _keys.insert(std::upper_bound(_keys.begin(), _keys.end(), key, TimeLess), key);
}

float AnimationCurve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    if (!(t > _keys.front().time)) return _keys.front().value;  // NaN lands here too
    if (t >= _keys.back().time) return _keys.back().value;
    // First key after t; the segment [a, b] has a.time <= t < b.time, so dt > 0 even with duplicate times.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), t,
                                       [](float time, const Keyframe& k) { return time < k.time; });
    // The two range checks above guarantee that a key at or before t and a key after t exist, so
    // neither access leaves the vector.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float m0 = a.outTangent;
    const float m1 = b.inTangent;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;
    const float dt = b.time - a.time;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights for s in 0..1. Tangents are slopes per unit of curve time, so they are
    // multiplied by dt to fit s. For keys (0,0) and (2,4) with slopes 2 and t = 0.5, s is 0.25 and
    // the sum is 0 + 0.5625 + 0.625 - 0.1875 = 1, on the straight line.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * m0 + h01 * b.value + h11 * dt * m1;
}

bool FromJson(const nlohmann::json& json, AnimationCurve& out, std::string& error) {
    return FromJsonImpl(json, out, error);
}

bool FromJson(const nlohmann::ordered_json& json, AnimationCurve& out, std::string& error) {
    return FromJsonImpl(json, out, error);
}

}  // namespace platform
