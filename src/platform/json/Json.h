#pragma once
// Json: strict, non-throwing reading of saved and authored JSON (nlohmann::ordered_json, which keeps
// the order keys were written in; plain nlohmann::json is accepted too). Record readers are built on
// these: they name the field, these check its type and range.
//
// Keyed readers  ReadInt / ReadInt64 / ReadFloat / ReadBool / ReadString(obj, key, out, error)
//   - key missing: `out` keeps its value (the record's default) and the result is true;
//   - key present with the wrong JSON type (null included), or out of the target's range: false,
//     `out` untouched, `error` = "<key>: <problem>" (e.g. "coins: expected an integer, got string");
//   - `obj` not an object: false, with the key named in `error`.
// Value readers  the same names without a key, for list elements and nested values; `error` holds
//   only the problem, for the caller to prefix with its path.
// Types
//   - int, int64_t: JSON integers only (3.0 and 1e3 are not integers); int64 is read exactly, never
//     through a double, and values above INT64_MAX are out of range;
//   - float: any JSON number that is finite and within float's range (NaN and infinity, which can only
//     come from values built in code, are rejected);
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
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);

bool ReadInt(const Json& obj, const char* key, int& out, std::string& error);
bool ReadInt64(const Json& obj, const char* key, int64_t& out, std::string& error);
bool ReadFloat(const Json& obj, const char* key, float& out, std::string& error);
bool ReadBool(const Json& obj, const char* key, bool& out, std::string& error);
bool ReadString(const Json& obj, const char* key, std::string& out, std::string& error);

bool ReadInt(const Json& value, int& out, std::string& error);
bool ReadInt64(const Json& value, int64_t& out, std::string& error);
bool ReadFloat(const Json& value, float& out, std::string& error);
bool ReadBool(const Json& value, bool& out, std::string& error);
bool ReadString(const Json& value, std::string& out, std::string& error);

bool ReadInt(const nlohmann::json& obj, const char* key, int& out, std::string& error);
bool ReadInt64(const nlohmann::json& obj, const char* key, int64_t& out, std::string& error);
bool ReadFloat(const nlohmann::json& obj, const char* key, float& out, std::string& error);
bool ReadBool(const nlohmann::json& obj, const char* key, bool& out, std::string& error);
bool ReadString(const nlohmann::json& obj, const char* key, std::string& out, std::string& error);

bool ReadInt(const nlohmann::json& value, int& out, std::string& error);
bool ReadInt64(const nlohmann::json& value, int64_t& out, std::string& error);
bool ReadFloat(const nlohmann::json& value, float& out, std::string& error);
bool ReadBool(const nlohmann::json& value, bool& out, std::string& error);
bool ReadString(const nlohmann::json& value, std::string& out, std::string& error);

}  // namespace platform
