/*
 * Reads an item recipe from JSON and rejects values the rest of the game could not build a model
 * from. LoadItemRecipeFile parses the file and passes the result to ReadItemRecipe, which first
 * rewrites hex colours, then lets ContentReader fill the fields and finally runs CheckRecipe. Each
 * stage stops at the first problem and describes it in `error`, prefixed with `where` for the
 * messages built here. The caller's recipe is replaced only after every stage has passed.
 */
#include "levels/ItemRecipeJson.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/ContentReader.h"
#include "platform/json/Json.h"

namespace GAME {

namespace {

constexpr std::array<std::pair<const char*, PartShape>, 6> kShapes{{
    {"box", PartShape::Box},
    {"sphere", PartShape::Sphere},
    {"cylinder", PartShape::Cylinder},
    {"cone", PartShape::Cone},
    {"torus", PartShape::Torus},
    {"capsule", PartShape::Capsule},
}};
// Runs parallel to kShapes: entry i of both tables must name the same shape, because ParseEnum
// compares both at one index and takes the value from kShapes.
constexpr std::array<const char*, 6> kShapeMembers{"Box", "Sphere", "Cylinder", "Cone", "Torus", "Capsule"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The standard sRGB decoding curve, with a straight segment near black. A channel of 0x80, about
// 0.502, becomes about 0.216.
float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::string Vec3Text(const platform::Vec3& v) {
    std::ostringstream s;
    s << "[" << v.x << ", " << v.y << ", " << v.z << "]";
    return s.str();
}

// Hex colours become linear [r, g, b, a] arrays, so that ContentReader reads every colour alike.
bool NormaliseColours(nlohmann::json& json, const std::string& where, std::string& error) {
    if (!json.is_object()) return true;  // ContentReader reports it
    auto parts = json.find("parts");
    if (parts == json.end() || !parts->is_array()) return true;
    for (std::size_t i = 0; i < parts->size(); ++i) {
        nlohmann::json& part = (*parts)[i];
        if (!part.is_object()) continue;
        auto color = part.find("color");
        // Colours already given as arrays stay as they are and are taken as linear.
        if (color == part.end() || !color->is_string()) continue;
        const std::string text = color->get<std::string>();
        platform::Color c{};
        if (!ParseColorHex(text, c)) {
            error = where + ": parts[" + std::to_string(i) +
                    "].color: expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], got \"" + text + "\"";
            return false;
        }
        *color = nlohmann::json::array({c.r, c.g, c.b, c.a});
    }
    return true;
}

// Expects a recipe that ContentReader has already filled, with colours in linear form. It checks
// relations between values that reading single fields does not cover.
bool CheckRecipe(const ItemRecipe& r, const std::string& where, std::string& error) {
    if (r.tag == EnumItemTag::None) {
        error = where + ": tag: None is not a kind of item";
        return false;
    }
    // Written as a negated comparison so that NaN fails as well; the extents check below does the
    // same.
    if (!(r.sizeInPercent > 0.0f)) {
        error = where + ": sizeInPercent: must be above 0";
        return false;
    }
    if (r.parts.empty() || r.parts.size() > kMaxParts) {
        error = where + ": parts: expected 1 to " + std::to_string(kMaxParts) + " parts, got " +
                std::to_string(r.parts.size());
        return false;
    }
    for (std::size_t i = 0; i < r.parts.size(); ++i) {
        const ItemPart& p = r.parts[i];
        const std::string field = where + ": parts[" + std::to_string(i) + "].";
        if (!(p.size.x > 0.0f && p.size.y > 0.0f && p.size.z > 0.0f)) {
            error = field + "size: every extent must be above 0, got " + Vec3Text(p.size);
            return false;
        }
        if (p.shape == PartShape::Torus && !(p.size.y < p.size.x)) {
            error = field + "size: a torus's tube diameter (y) must be below its outer diameter (x)";
            return false;
        }
        // The height includes both round ends, so a height of 0.3 with a diameter of 0.4 would
        // leave no room for the ends. Equal values pass and make a ball.
        if (p.shape == PartShape::Capsule && p.size.y < std::max(p.size.x, p.size.z)) {
            error = field + "size: a capsule's height (y) must be at least its diameter";
            return false;
        }
        for (int k = 0; k < 4; ++k)
            if (p.color[k] < 0.0f || p.color[k] > 1.0f) {
                error = field + "color: every channel must be within 0..1";
                return false;
            }
    }
    return true;
}

}  // namespace

// Accepts the lower-case name and the enumerator's own spelling, so "box" and "Box" match but
// "BOX" does not. On a miss `out` is left untouched.
bool ParseEnum(std::string_view name, PartShape& out) {
    for (std::size_t i = 0; i < kShapes.size(); ++i)
        if (name == kShapes[i].first || name == kShapeMembers[i]) {
            out = kShapes[i].second;
            return true;
        }
    return false;
}

// Gives the lower-case name, which ParseEnum reads back to the same shape. A value outside the
// table gives an empty string.
const char* ToString(PartShape shape) {
    for (const auto& [n, s] : kShapes)
        if (s == shape) return n;
    return "";
}

bool ParseColorHex(std::string_view text, platform::Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts opaque, since the six-digit form never writes the fourth channel.
    float channel[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Takes one pair of digits per step: 7 characters give three steps and 9 give four. In
    // "#ff8000" the pairs are 255, 128 and 0.
    for (std::size_t k = 0; k * 2 + 1 < text.size(); ++k) {
        const int hi = HexDigit(text[1 + 2 * k]);
        const int lo = HexDigit(text[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        channel[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Only red, green and blue go through the curve; alpha is a coverage value and stays as read.
    out = platform::Color(SrgbToLinear(channel[0]), SrgbToLinear(channel[1]), SrgbToLinear(channel[2]),
                          channel[3]);
    return true;
}

bool ReadItemRecipe(const nlohmann::json& json, const std::string& where, ItemRecipe& out,
                    std::string& error) {
    // The input is const and the colour rewrite edits in place, so it works on a copy.
    nlohmann::json normalised = json;
    if (!NormaliseColours(normalised, where, error)) return false;
    ItemRecipe recipe;
    // Carries the caller's name into the fresh recipe, as the final move would otherwise replace
    // it. LoadItemRecipeFile relies on this to pass the file's name in.
    recipe.name = out.name;
    ContentReader reader(normalised, where);
    VisitFields(recipe, reader);
    if (!reader.Ok()) {
        error = reader.Error();
        return false;
    }
    if (!CheckRecipe(recipe, where, error)) return false;
    out = std::move(recipe);
    return true;
}

bool LoadItemRecipeFile(const std::filesystem::path& file, const std::string& where, ItemRecipe& out,
                        std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = where + ": cannot open " + file.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json;
    std::string parseError;
    if (!platform::ParseJson(text.str(), json, parseError)) {
        error = where + ": not valid JSON: " + parseError;
        return false;
    }
    ItemRecipe recipe;
    // The name is the file name without its extension: "knife.json" gives "knife".
    recipe.name = file.stem().string();
    if (!ReadItemRecipe(json, where, recipe, error)) return false;
    out = std::move(recipe);
    return true;
}

}  // namespace GAME
