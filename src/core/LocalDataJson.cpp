/*
 * Converts the saved game to and from JSON by walking one field list per record with a visitor.
 * Write builds an object and passes a Writer through VisitFields, which stores one key per field;
 * Read does the same with a Reader, which looks the keys up and fills the fields. Both recurse
 * through nested records and lists until they reach scalars. On the way down the reading side also
 * builds a Path, used to name the offending value if something fails. The public functions at the
 * end wrap these two walks.
 */
#include "core/LocalDataJson.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/json/Json.h"
#include "platform/math/FloatChars.h"

namespace GAME {
namespace {

using Json = platform::Json;  // nlohmann::ordered_json: keys stay in the order written

// ---------------------------------------------------------------------------------------------------
// Field lists: one per record, each field once. The writer and the reader both walk these, so the two
// directions cannot drift apart. R is the record, const when writing.

template <class R, class T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

// The strings in these lists are the saved format. Renaming one makes the reader treat the value
// in older saves as missing, so the field silently falls back to its default. V is the Writer or
// the Reader, called once per field.
template <RecordOf<AudioLocalData> R, class V>
void VisitFields(R& r, V& v) {
    v("trackVolumeInPercent", r.trackVolumeInPercent);
    v("soundsVolumeInPercent", r.soundsVolumeInPercent);
}

template <RecordOf<LivesLocalData> R, class V>
void VisitFields(R& r, V& v) {
    v("livesCount", r.livesCount);
    v("lastUseTicks", r.lastUseTicks);
}

template <RecordOf<ChestLocalData> R, class V>
void VisitFields(R& r, V& v) {
    v("chest", r.chest);
    v("progress", r.progress);
}

template <RecordOf<PlayerLevelLocalData> R, class V>
void VisitFields(R& r, V& v) {
    v("level", r.level);
    v("experience", r.experience);
}

template <RecordOf<ItemPairLocalData> R, class V>
void VisitFields(R& r, V& v) {
    v("modelId", r.modelId);
    v("groupId", r.groupId);
    v("copies", r.copies);
}

template <RecordOf<RateUsLocalData> R, class V>
void VisitFields(R& r, V& v) {
    v("playerRated", r.playerRated);
    v("lastRatedLevel", r.lastRatedLevel);
}

// The root record. Nested records and lists are passed like scalars; the visitor picks the
// matching Write or Read from the field's type.
template <RecordOf<LocalData> R, class V>
void VisitFields(R& r, V& v) {
    v("dataVersion", r.dataVersion);
    v("audio", r.audio);
    v("sessionsCount", r.sessionsCount);
    v("completeLevelsCount", r.completeLevelsCount);
    v("lives", r.lives);
    v("coins", r.coins);
    v("chests", r.chests);
    v("playerLevel", r.playerLevel);
    v("isVibrationsDisabled", r.isVibrationsDisabled);
    v("hints", r.hints);
    v("itemPairsToGenerate", r.itemPairsToGenerate);
    v("starsCount", r.starsCount);
    v("timerSeconds", r.timerSeconds);
    v("rateUs", r.rateUs);
}

// Enumerations that appear in the saved form: which values are members.
constexpr bool IsMember(EnumChest value) {
    // The value may come from a cast integer, so it can match no case at all and then reaches the
    // false below. A new chest kind must be listed here, or saves that hold it will fail to load.
    switch (value) {
        case EnumChest::None:
        case EnumChest::Stars:
        case EnumChest::Levels:
            return true;
    }
    return false;
}
// The argument serves only to select the overload by type; its value is not used.
constexpr const char* EnumName(EnumChest) {
    return "EnumChest";
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// ---------------------------------------------------------------------------------------------------
// Writing

// The shortest decimal text of the float, as a double, so the save reads "0.1" and not
// "0.10000000149011612". Going through double rounds two floats (±7.038531e-26) to a neighbour; they keep
// their exact double value instead, so every float reads back unchanged.
double FloatForJson(float value) {
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value)) return 0.0;
    char buffer[32];
    const auto written = platform::ToChars(buffer, buffer + sizeof buffer, value);
    double shortest = 0.0;
    platform::FromChars(buffer, written.ptr, shortest);
    float back = 0.0f;
    // Example: 0.1f gives the text "0.1", which parses to the double 0.1, whose nearest float is
    // 0.1f again, so 0.1 is written. The bytes are compared instead of using ==, because == would
    // accept 0.0 for -0.0 and lose the sign.
    const bool exact =
        platform::NearestFloat(shortest, back) && std::memcmp(&back, &value, sizeof value) == 0;
    return exact ? shortest : static_cast<double>(value);
}

// Declared ahead of Writer because the two call each other: Writer writes a field through Write,
// and Write makes a new Writer for a nested record.
template <class T>
Json Write(const T& value);

class Writer {
public:
    explicit Writer(Json& object) : _object(object) {}
    template <class T>
    void operator()(const char* key, const T& value) {
        // Assigning to a new key appends it, so the order of the VisitFields calls becomes the
        // order in the text.
        _object[key] = Write(value);
    }

private:
    Json& _object;
};

template <class T>
Json Write(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(FloatForJson(value));
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(Write(element));
        return array;
    } else {
        // Anything that is not a scalar, enumeration or list is taken for a record and needs a
        // VisitFields overload; without one this does not compile.
        Json object = Json::object();
        Writer writer(object);
        VisitFields(value, writer);
        return object;
    }
}

// ---------------------------------------------------------------------------------------------------
// Reading

// Where a value sits, as a chain of stack frames: nothing is allocated unless an error is reported.
struct Path {
    // Points into a caller's stack frame, so a Path must not outlive the Read call that made it.
    const Path* parent = nullptr;
    const char* key = nullptr;  // field name; null for a list index (and for the root)
    std::size_t index = 0;

    std::string ToString() const {
        if (!parent) return {};
        // The text is built from the root down. For key "chests", index 1 and key "chest" it grows
        // from "chests" to "chests[1]" to "chests[1].chest"; the dot is left out at the start and
        // before an index.
        std::string text = parent->ToString();
        if (key) {
            if (!text.empty()) text += '.';
            text += key;
        } else {
            text += fmt::format("[{}]", index);
        }
        return text;
    }
};

bool Fail(const Path& path, std::string_view message, std::string& error) {
    std::string where = path.ToString();
    // The root has an empty path, so a wrong top-level value is reported under "LocalData".
    error = fmt::format("{}: {}", where.empty() ? "LocalData" : where, message);
    return false;
}

bool FailType(const Path& path, std::string_view expected, const Json& json, std::string& error) {
    return Fail(path, fmt::format("expected {}, got {}", expected, json.type_name()), error);
}

// Scalars come from the shared strict readers, which report only the problem; the path
// is added here.
bool WithPath(bool ok, const Path& path, const std::string& problem, std::string& error) {
    // The short circuit leaves the error text untouched when the read succeeded.
    return ok || Fail(path, problem, error);
}

bool Read(const Json& json, int& out, const Path& path, std::string& error) {
    std::string problem;
    // The problem text is passed by reference, so WithPath sees what the reader put into it, in
    // whatever order the arguments are evaluated.
    return WithPath(platform::ReadInt(json, out, problem), path, problem, error);
}

bool Read(const Json& json, int64_t& out, const Path& path, std::string& error) {
    std::string problem;
    return WithPath(platform::ReadInt64(json, out, problem), path, problem, error);
}

bool Read(const Json& json, bool& out, const Path& path, std::string& error) {
    std::string problem;
    return WithPath(platform::ReadBool(json, out, problem), path, problem, error);
}

bool Read(const Json& json, float& out, const Path& path, std::string& error) {
    std::string problem;
    return WithPath(platform::ReadFloat(json, out, problem), path, problem, error);
}

template <class T>
requires std::is_enum_v<T>
bool Read(const Json& json, T& out, const Path& path, std::string& error) {
    int value = 0;
    // Going through the int reader gives enumerations the same type and range checks as plain
    // integers.
    if (!Read(json, value, path, error)) return false;
    const T member = static_cast<T>(value);
    if (!IsMember(member))
        return Fail(path, fmt::format("{} is not a member of {}", value, EnumName(member)), error);
    // Assigned only after the member check, so an unknown number does not reach the field.
    out = member;
    return true;
}

// Declared before Reader, whose calls must be able to find the list and record overloads. A vector
// is a class type as well, but this overload is the more specialised one and is chosen for it.
template <class T>
bool Read(const Json& json, std::vector<T>& out, const Path& path, std::string& error);

template <class T>
requires std::is_class_v<T>
bool Read(const Json& json, T& out, const Path& path, std::string& error);

// Lives for one JSON object and holds references to its caller's data. It goes through the
// record's fields, not the object's keys, which is why unknown keys go unnoticed.
class Reader {
public:
    Reader(const Json& object, const Path& path, std::string& error)
        : _object(object), _path(path), _error(error) {}

    template <class T>
    void operator()(const char* key, T& field) {
        // VisitFields cannot stop midway, so after a failure the remaining calls do nothing and
        // the first message is kept.
        if (!_ok) return;  // the first error wins
        const auto found = _object.find(key);
        if (found == _object.end()) return;  // missing: keep the fresh record's value
        const Path child{&_path, key, 0};
        _ok = Read(*found, field, child, _error);
    }
    bool Ok() const { return _ok; }

private:
    const Json& _object;
    const Path& _path;
    std::string& _error;
    bool _ok = true;
};

template <class T>
bool Read(const Json& json, std::vector<T>& out, const Path& path, std::string& error) {
    if (!json.is_array()) return FailType(path, "an array", json, error);
    // The saved list replaces the contents; it is not appended to them.
    out.clear();
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        // Starts from a fresh element, so keys missing in one entry take the defaults and not the
        // values of the entry before.
        T element{};
        const Path child{&path, nullptr, i};
        if (!Read(json[i], element, child, error)) return false;
        out.push_back(std::move(element));
    }
    return true;
}

template <class T>
requires std::is_class_v<T>
bool Read(const Json& json, T& out, const Path& path, std::string& error) {
    if (!json.is_object()) return FailType(path, "an object", json, error);
    Reader reader(json, path, error);
    VisitFields(out, reader);
    return reader.Ok();
}

}  // namespace

nlohmann::ordered_json ToJson(const LocalData& data) {
    return Write(data);
}

std::string SerializeLocalData(const LocalData& data) {
    return ToJson(data).dump();
}

bool FromJson(const nlohmann::ordered_json& json, LocalData& out, std::string& error) {
    // A temporary, moved in only on success, so a failed read never leaves `out` half filled.
    LocalData parsed;
    // No parent marks the root, which adds nothing to the reported path.
    const Path root;
    if (!Read(json, parsed, root, error)) return false;
    out = std::move(parsed);
    return true;
}

bool ParseLocalData(std::string_view text, LocalData& out, std::string& error) {
    Json json;
    std::string problem;
    // Syntax errors are reported here without a path, since there is no value to point at yet;
    // wrong types and ranges are left to FromJson.
    if (!platform::ParseJson(text, json, problem)) {
        error = fmt::format("LocalData: not valid JSON: {}", problem);
        return false;
    }
    return FromJson(json, out, error);
}

}  // namespace GAME
