#pragma once
// Json: strict, non-throwing reading of saved and authored JSON (nlohmann::ordered_json, which keeps
// the order keys were written in; plain nlohmann::json is accepted too). These are the one set of value
// readers: the save's reader and the content's reader are built on them, name the field and add the
// path; these check the type and range.
//
// Readers  ReadInt / ReadInt64 / ReadFloat / ReadBool / ReadString(value, out, error)
//   - the wrong JSON type (null included), or out of the target's range: false, `out` untouched,
//     `error` = the problem alone (e.g. "expected an integer, got string"), for the caller to prefix;
// Types
//   - int, int64_t: JSON integers only (3.0 and 1e3 are not integers); int64 is read exactly, never
//     through a double, and values above INT64_MAX are out of range;
//   - float: any finite JSON number that rounds to a finite float (the shortest text of the largest
//     float reads back as a double a little above it and still rounds to it; NaN and infinity, which
//     can only come from values built in code, are rejected);
//   - bool: true/false only; std::string: strings only.
// ParseJson never throws: on malformed text it returns false, leaves `out` untouched and puts the
//   parser's message (with line and column) in `error`. Trailing text and comments are malformed.
// On success none of these touch `error`.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/NlohmannJson.h"

namespace platform {

using Json = nlohmann::ordered_json;

bool ParseJson(std::string_view text, Json& out, std::string& error);

// Rounds `value` to the nearest float; false (and `out` untouched) where that is infinity or NaN.
bool NearestFloat(double value, float& out);
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);

bool ReadInt(const Json& value, int& out, std::string& error);
bool ReadInt64(const Json& value, int64_t& out, std::string& error);
bool ReadFloat(const Json& value, float& out, std::string& error);
bool ReadBool(const Json& value, bool& out, std::string& error);
bool ReadString(const Json& value, std::string& out, std::string& error);

bool ReadInt(const nlohmann::json& value, int& out, std::string& error);
bool ReadInt64(const nlohmann::json& value, int64_t& out, std::string& error);
bool ReadFloat(const nlohmann::json& value, float& out, std::string& error);
bool ReadBool(const nlohmann::json& value, bool& out, std::string& error);
bool ReadString(const nlohmann::json& value, std::string& out, std::string& error);

}  // namespace platform
