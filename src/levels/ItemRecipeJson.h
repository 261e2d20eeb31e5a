#pragma once
// ItemRecipeJson: strict reading of one item recipe file, content/models/<Name>.json, through
// ContentReader. The recipe's name is its file's stem (so a file and its catalogue entry can never
// disagree); every other field is required:
//
//   {"tag": "Food", "dontUse": false, "sizeInPercent": 100, "rotation": [20, 0, 0],
//    "parts": [{"shape": "sphere", "size": [0.8, 0.8, 0.8], "position": [0, 0, 0],
//               "rotation": [0, 0, 0], "color": "#e8322a"}, ...]}
//
// Shapes by name ("box", "sphere", "cylinder", "cone", "torus", "capsule"; the member names "Box", ...
// are accepted too), tags by EnumItemTag member name ("Food"; "None" is not a kind of item).
// Colours: "#rrggbb" or "#rrggbbaa" strings are sRGB, as a designer picks them, and are converted to
// the linear platform::Color the engine works in; [r, g, b, a] arrays are linear already.
// Checked beyond types: at least one part, at most kMaxParts; positive sizes; a torus's tube thinner
// than the ring; a capsule at least as tall as it is wide; colours within 0..1; sizeInPercent > 0.
// Every error names the file and the field: "content/models/Apple.json: parts[1].color: ...".

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/json/NlohmannJson.h"

#include "levels/ItemModelRefs.h"

namespace GAME {

inline constexpr std::size_t kMaxParts = 16;

bool ParseEnum(std::string_view name, PartShape& out);
const char* ToString(PartShape shape);

// "#rrggbb" / "#rrggbbaa" (sRGB, alpha linear) to a linear colour; false on anything else.
bool ParseColorHex(std::string_view text, platform::Color& out);

template <class V>
void VisitFields(ItemPart& s, V& v) {
    v("shape", s.shape);
    v("size", s.size);
    v("position", s.position);
    v("rotation", s.rotation);
    v("color", s.color);  // hex strings are turned into linear arrays before this runs
}

// `name` is not visited: it is the file's stem.
template <class V>
void VisitFields(ItemRecipe& s, V& v) {
    v("tag", s.tag);
    v("dontUse", s.dontUse);
    v("sizeInPercent", s.sizeInPercent);
    v("rotation", s.rotation);
    v("parts", s.parts);
}

// Reads a recipe from parsed JSON; `where` prefixes every message (e.g. "content/models/Apple.json").
// `out.name` is left as the caller set it. On failure `out` is untouched and `error` holds one line.
bool ReadItemRecipe(const nlohmann::json& json, const std::string& where, ItemRecipe& out,
                    std::string& error);

// Reads `file`; the recipe is named after the file's stem.
bool LoadItemRecipeFile(const std::filesystem::path& file, const std::string& where, ItemRecipe& out,
                        std::string& error);

}  // namespace GAME
