/*
 * Converts item tags to and from their names through one table, so both directions agree on every
 * listed tag.
 */
#include "levels/LevelsSettings.h"

#include <array>
#include <utility>

namespace GAME {

namespace {
constexpr std::array<std::pair<const char*, EnumItemTag>, 9> kTags{{
    {"None", EnumItemTag::None},
    {"Food", EnumItemTag::Food},
    {"Toy", EnumItemTag::Toy},
    {"Hat", EnumItemTag::Hat},
    {"CartoonPack1", EnumItemTag::CartoonPack1},
    {"CartoonPack2", EnumItemTag::CartoonPack2},
    {"AnimalHead", EnumItemTag::AnimalHead},
    {"Bird", EnumItemTag::Bird},
    {"Knife", EnumItemTag::Knife},
}};
}  // namespace

// The match is exact, case included. For an unknown name, out keeps the caller's value.
bool ParseEnum(std::string_view name, EnumItemTag& out) {
    for (const auto& [n, t] : kTags)
        if (name == n) {
            out = t;
            return true;
        }
    return false;
}

// A value outside the table gives an empty string, not null.
const char* ToString(EnumItemTag tag) {
    for (const auto& [n, t] : kTags)
        if (t == tag) return n;
    return "";
}

}  // namespace GAME
