#pragma once
// ContentReader: reads authored content (settings assets) from JSON, strictly. Every field a record
// lists is required and must have the right type; the first problem stops reading with one message
// naming the file and the field path ("settings/DevSettings.json: dataVersion: expected a number").
//
// A record is made readable by a free function in its namespace:
//   template <class V> void VisitFields(DevSettings& s, V& v) { v("dataVersion", s.dataVersion); ... }

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/NlohmannJson.h"

#include "platform/json/Json.h"
#include "platform/math/Math.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/UiBuilder.h"

namespace GAME {

class ContentReader {
public:
    ContentReader(const nlohmann::json& object, std::string where) : _where(std::move(where)) {
        _stack.push_back(&object);
        if (!object.is_object()) Fail("", "expected an object");
    }

    bool Ok() const { return _error.empty(); }
    const std::string& Error() const { return _error; }

    template <class T>
    void operator()(const char* key, T& value) {
        if (!Ok()) return;
        const nlohmann::json& obj = *_stack.back();
        if (!obj.is_object() || !obj.contains(key)) return Fail(key, "missing");
        _path.push_back(key);
        Read(obj[key], value);
        _path.pop_back();
    }

private:
    // Scalars go through the shared strict readers (platform/json/Json.h), as the save's do.
    template <class T, bool (*ReadValue)(const nlohmann::json&, T&, std::string&)>
    void Scalar(const nlohmann::json& j, T& v) {
        std::string problem;
        if (!ReadValue(j, v, problem)) Fail("", problem);
    }
    void Read(const nlohmann::json& j, bool& v) { Scalar<bool, &platform::ReadBool>(j, v); }
    void Read(const nlohmann::json& j, int& v) { Scalar<int, &platform::ReadInt>(j, v); }
    void Read(const nlohmann::json& j, int64_t& v) { Scalar<int64_t, &platform::ReadInt64>(j, v); }
    void Read(const nlohmann::json& j, float& v) { Scalar<float, &platform::ReadFloat>(j, v); }
    void Read(const nlohmann::json& j, std::string& v) { Scalar<std::string, &platform::ReadString>(j, v); }
    template <int N>
    void ReadVec(const nlohmann::json& j, glm::vec<N, float, glm::defaultp>& v) {
        if (!j.is_array() || j.size() != static_cast<std::size_t>(N))
            return Fail("", "expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N && Ok(); ++i) {
            _path.push_back("[" + std::to_string(i) + "]");
            Read(j[static_cast<std::size_t>(i)], v[i]);
            _path.pop_back();
        }
    }
    void Read(const nlohmann::json& j, platform::Vec2& v) { ReadVec<2>(j, v); }
    void Read(const nlohmann::json& j, platform::Vec3& v) { ReadVec<3>(j, v); }
    void Read(const nlohmann::json& j, platform::Vec4& v) { ReadVec<4>(j, v); }
    // An authored curve in the content form of AnimationCurve (keys as objects or [time, value]).
    void Read(const nlohmann::json& j, platform::AnimationCurve& v) {
        std::string problem;
        if (!platform::FromJson(j, v, problem)) Fail("", problem);
    }
    // An icon template: {"sprite": "Star", "color": [r, g, b, a], "size": [w, h]}, outline optional.
    void Read(const nlohmann::json& j, platform::UiIconTemplate& v) {
        if (!j.is_object()) return Fail("", "expected an object");
        platform::UiIconTemplate out;
        _stack.push_back(&j);
        (*this)("sprite", out.sprite);
        (*this)("color", out.color);
        (*this)("size", out.size);
        if (j.contains("outlineColor")) (*this)("outlineColor", out.outlineColor);
        if (j.contains("outlineWidth")) (*this)("outlineWidth", out.outlineWidth);
        _stack.pop_back();
        if (Ok()) v = out;
    }
    template <class T>
    void Read(const nlohmann::json& j, std::vector<T>& v) {
        if (!j.is_array()) return Fail("", "expected an array");
        std::vector<T> out(j.size());
        for (std::size_t i = 0; i < j.size() && Ok(); ++i) {
            _path.push_back("[" + std::to_string(i) + "]");
            Read(j[i], out[i]);
            _path.pop_back();
        }
        if (Ok()) v = std::move(out);
    }
    // Enums by member name where the enum offers ParseEnum(name, value), else by integer.
    template <class T>
    requires std::is_enum_v<T>
    void Read(const nlohmann::json& j, T& v) {
        if constexpr (requires(std::string_view n, T & t) { ParseEnum(n, t); }) {
            if (j.is_string()) {
                if (!ParseEnum(j.get<std::string>(), v))
                    Fail("", "unknown name '" + j.get<std::string>() + "'");
                return;
            }
        }
        int x = 0;
        Read(j, x);
        if (Ok()) v = static_cast<T>(x);
    }
    // A nested record with its own VisitFields.
    template <class T>
    requires(std::is_class_v<T>&& requires(T& t, ContentReader& r) {
        VisitFields(t, r);
    }) void Read(const nlohmann::json& j, T& v) {
        if (!j.is_object()) return Fail("", "expected an object");
        _stack.push_back(&j);
        VisitFields(v, *this);
        _stack.pop_back();
    }

    void Fail(const std::string& key, const std::string& what) {
        if (!Ok()) return;
        std::string path;
        for (const std::string& p : _path) path += (path.empty() || p[0] == '[') ? p : "." + p;
        if (!key.empty()) path += path.empty() ? key : "." + key;
        _error = _where + (path.empty() ? "" : ": " + path) + ": " + what;
    }

    std::string _where;
    std::vector<const nlohmann::json*> _stack;
    std::vector<std::string> _path;
    std::string _error;
};

// Reading a whole content file: its text, its JSON, and a record through VisitFields. Each returns
// false with one line in `error` ("<where>: cannot open ...", "<where>: not valid JSON: ...", or the
// reader's field message); `where` is the name the message uses for the file.
bool ReadContentText(const std::filesystem::path& file, const std::string& where, std::string& text,
                     std::string& error);
bool ReadContentJson(const std::filesystem::path& file, const std::string& where, nlohmann::json& out,
                     std::string& error);

template <class T>
bool ReadContentRecord(const nlohmann::json& json, const std::string& where, T& out, std::string& error) {
    T value{};
    ContentReader reader(json, where);
    VisitFields(value, reader);
    if (!reader.Ok()) {
        error = reader.Error();
        return false;
    }
    out = std::move(value);
    return true;
}

template <class T>
bool ReadContentFile(const std::filesystem::path& file, const std::string& where, T& out,
                     std::string& error) {
    nlohmann::json json;
    return ReadContentJson(file, where, json, error) && ReadContentRecord(json, where, out, error);
}

// Reads a content file and runs its range checks (`check` returns the first failure, or ""); `out`
// changes only when both pass.
template <class T, class Check>
bool ReadCheckedContentFile(const std::filesystem::path& file, const std::string& where, T& out,
                            std::string& error, Check check) {
    T value{};
    if (!ReadContentFile(file, where, value, error)) return false;
    if (std::string bad = check(value); !bad.empty()) {
        error = std::move(bad);
        return false;
    }
    out = std::move(value);
    return true;
}

// A settings asset is content/settings/<name>.json; messages name it so.
inline std::string SettingsAssetName(std::string_view name) {
    return "content/settings/" + std::string(name) + ".json";
}

template <class T>
bool ReadSettingsAsset(const std::filesystem::path& contentDirectory, std::string_view name, T& out,
                       std::string& error) {
    return ReadContentFile(contentDirectory / "settings" / (std::string(name) + ".json"),
                           SettingsAssetName(name), out, error);
}

// Reads a settings asset and runs its checks; `out` changes only when both pass.
template <class T>
bool LoadCheckedSettings(const std::filesystem::path& contentDirectory, std::string_view name, T& out,
                         std::string& error, bool (*check)(const T&, std::string&)) {
    T value{};
    if (!ReadSettingsAsset(contentDirectory, name, value, error) || !check(value, error)) return false;
    out = std::move(value);
    return true;
}

// The first of `durations` (field, seconds) below 0 fails: "<file>: <field>: a duration cannot be
// negative (got -0.5)".
bool CheckDurations(const std::string& file, std::span<const std::pair<const char*, float>> durations,
                    std::string& error);

// A check that failed: its one line goes into `error`, and the loader returns false.
inline bool ContentFail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

}  // namespace GAME
