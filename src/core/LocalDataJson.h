#pragma once
// LocalDataJson: the saved form of LocalData, written and read as one JSON object.
//
// Written form
//   - one key per field, named as the field, in declaration order (ordered_json keeps it);
//   - nested records are always written as objects, lists as arrays ([] when empty);
//   - enumerations as their integer values, int and int64 as JSON integers (exact to 64 bits),
//     floats as the shortest text that reads back to the same float; bool as true/false;
//   - a float that is not finite (a bug elsewhere) is written as 0 so that the save stays readable.
//
// Reading
//   - keys the record lacks are ignored; missing keys keep the value of a freshly created record;
//   - strict on types: a present key of the wrong JSON type, a null, an integer outside its field's
//     range, a non-finite or out-of-range float, an enumeration value that is not a member, or a list
//     element of the wrong shape fails the whole read, with an error that starts with the path of the
//     offending value ("lives.lastUseTicks: expected an integer, got string", "chests[1].chest: ...");
//   - on failure `out` is left exactly as it was and `error` holds the message; on success `error` is
//     not touched. Nothing here throws.

#include <string>
#include <string_view>

#include "platform/json/NlohmannJson.h"

#include "core/LocalData.h"

namespace GAME {

nlohmann::ordered_json ToJson(const LocalData& data);
std::string SerializeLocalData(const LocalData& data);  // ToJson as compact text, for the store

bool FromJson(const nlohmann::ordered_json& json, LocalData& out, std::string& error);
bool ParseLocalData(std::string_view text, LocalData& out, std::string& error);

}  // namespace GAME
