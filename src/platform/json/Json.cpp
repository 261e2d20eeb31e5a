/*
 * Parses JSON text and reads typed values from it, reporting failure through a bool and an error
 * string. ParseJson does a plain parse and, when that fails, runs the text again through a handler
 * that collects the message. The value readers are templates written once, and a macro at the end
 * stamps out their overloads for both JSON types. Checks come before the write to `out`, which is
 * how a failed read leaves it as it was.
 */
#include "platform/json/Json.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

// Collects the first parse error; builds nothing. Used only after a failed parse, to explain it
// without exceptions (they may be disabled on the web build).
template <class J>
class ErrorOnlySax : public nlohmann::json_sax<J> {
public:
    using Base = nlohmann::json_sax<J>;
    std::string message;

    // Returning true tells the parser to go on; false from one of these callbacks would end the
    // run before it reached the error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(typename Base::number_integer_t) override { return true; }
    bool number_unsigned(typename Base::number_unsigned_t) override { return true; }
    bool number_float(typename Base::number_float_t, const typename Base::string_t&) override { return true; }
    bool string(typename Base::string_t&) override { return true; }
    bool binary(typename Base::binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(typename Base::string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep line, column and reason.
        std::string_view what = ex.what();
        const std::size_t tagEnd = what.find("] ");
        message = std::string(tagEnd == std::string_view::npos ? what : what.substr(tagEnd + 2));
        // False stops the parse, so the message stays that of the first error.
        return false;
    }
};

template <class J>
bool ParseImpl(std::string_view text, J& out, std::string& error) {
    // With exceptions off, malformed text comes back as a discarded value. It lands in a local, so
    // `out` is replaced only after a successful parse.
    J parsed = J::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_discarded()) {
        out = std::move(parsed);
        return true;
    }
    ErrorOnlySax<J> sax;
    J::sax_parse(text.begin(), text.end(), &sax);
    error = sax.message.empty() ? std::string("malformed JSON") : sax.message;
    return false;
}

std::string Got(std::string_view expected, const char* typeName) {
    return std::string(expected) + ", got " + typeName;
}

template <class J>
bool Int64Of(const J& value, int64_t& out, std::string& error) {
    // True for both signed and unsigned storage, false for floats, so 3.0 is refused here.
    if (!value.is_number_integer()) {
        error = Got("expected an integer", value.type_name());
        return false;
    }
    // Non-negative integers are kept unsigned by the parser: read them as such so nothing wraps.
    if (value.is_number_unsigned()) {
        const auto u = value.template get<uint64_t>();
        // 9223372036854775808, one above the maximum, stops here; the cast below would turn it
        // negative.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            error = std::to_string(u) + " is out of the range of a 64-bit integer";
            return false;
        }
        out = static_cast<int64_t>(u);
        return true;
    }
    out = value.template get<int64_t>();
    return true;
}

template <class J>
bool IntValue(const J& value, int& out, std::string& error) {
    int64_t wide = 0;
    if (!Int64Of(value, wide, error)) {
        // An unsigned value can fail above only by being too large, so the message is reworded to
        // name int, the type the caller asked for. A wrong-type failure keeps its "expected an
        // integer" text.
        if (value.is_number_unsigned()) error = value.dump() + " is out of the range of an int";
        return false;
    }
    // Compared while still 64 bits wide: with a 32-bit int, 2147483648 is refused here instead of
    // changing value in the cast.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        error = std::to_string(wide) + " is out of the range of an int";
        return false;
    }
    out = static_cast<int>(wide);
    return true;
}

template <class J>
bool Int64Value(const J& value, int64_t& out, std::string& error) {
    return Int64Of(value, out, error);
}

template <class J>
bool FloatValue(const J& value, float& out, std::string& error) {
    if (!value.is_number()) {
        error = Got("expected a number", value.type_name());
        return false;
    }
    double d = 0;
    // The value is fetched as the type it is stored in, then widened to double, so large unsigned
    // integers do not pass through a signed type.
    if (value.is_number_float()) {
        d = value.template get<double>();
    } else if (value.is_number_unsigned()) {
        d = static_cast<double>(value.template get<uint64_t>());
    } else {
        d = static_cast<double>(value.template get<int64_t>());
    }
    // NearestFloat would refuse these too, but the library dumps NaN and infinity as null, which
    // would make its range message misleading.
    if (!std::isfinite(d)) {
        error = "expected a finite number";
        return false;
    }
    // 1e39 is finite as a double yet beyond any float, so it fails here.
    if (!NearestFloat(d, out)) {
        error = value.dump() + " is out of the range of a float";
        return false;
    }
    return true;
}

template <class J>
bool BoolValue(const J& value, bool& out, std::string& error) {
    if (!value.is_boolean()) {
        error = Got("expected true or false", value.type_name());
        return false;
    }
    out = value.template get<bool>();
    return true;
}

template <class J>
bool StringValue(const J& value, std::string& out, std::string& error) {
    if (!value.is_string()) {
        error = Got("expected a string", value.type_name());
        return false;
    }
    // get_ref requires the stored type to match, which the check above ensures, and it copies the
    // text once, straight into `out`.
    out = value.template get_ref<const std::string&>();
    return true;
}

}  // namespace

bool NearestFloat(double value, float& out) {
    // A value a little above the largest float still rounds down to it (the shortest text of that
    // float reads back as such a double), but a plain conversion there is undefined: map it by hand.
    constexpr double largest = static_cast<double>(std::numeric_limits<float>::max());
    // The largest float is 2^128 - 2^104 and its ulp is 2^104, so this midpoint is 2^128 - 2^103.
    // The tie itself rounds to infinity, hence the strict comparison below. 3.4028235e38 lies
    // between the two constants and becomes the largest float.
    constexpr double roundsToInfinity = 0x1.ffffffp127;  // largest float + half an ulp
    const double magnitude = std::fabs(value);
    if (!(magnitude < roundsToInfinity)) return false;  // also rejects NaN
    const float rounded =
        magnitude > largest ? std::numeric_limits<float>::max() : static_cast<float>(magnitude);
    // The work is done on the magnitude and the sign put back last. signbit also sees the sign of
    // -0.0, which a test for value < 0 would lose.
    out = std::signbit(value) ? -rounded : rounded;
    return true;
}

bool ParseJson(std::string_view text, Json& out, std::string& error) {
    return ParseImpl(text, out, error);
}
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error) {
    return ParseImpl(text, out, error);
}

// One set of definitions per JSON flavour; both forward to the same templates.
#define PAIRDROP_JSON_READERS(J)                                            \
    bool ReadInt(const J& value, int& out, std::string& error) {            \
        return IntValue(value, out, error);                                 \
    }                                                                       \
    bool ReadInt64(const J& value, int64_t& out, std::string& error) {      \
        return Int64Value(value, out, error);                               \
    }                                                                       \
    bool ReadFloat(const J& value, float& out, std::string& error) {        \
        return FloatValue(value, out, error);                               \
    }                                                                       \
    bool ReadBool(const J& value, bool& out, std::string& error) {          \
        return BoolValue(value, out, error);                                \
    }                                                                       \
    bool ReadString(const J& value, std::string& out, std::string& error) { \
        return StringValue(value, out, error);                              \
    }

// Json and nlohmann::json are distinct types, so the two expansions define separate overloads
// matching the header's declarations. A new reader needs its declaration there for both types and
// one entry in the macro.
PAIRDROP_JSON_READERS(Json)
PAIRDROP_JSON_READERS(nlohmann::json)

#undef PAIRDROP_JSON_READERS

}  // namespace platform
