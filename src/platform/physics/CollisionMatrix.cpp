/*
 * Records which of 32 layers collide as one 32-bit mask per layer, and reads the pairs to ignore
 * from JSON. Set writes a pair into both layers' masks, so Collides needs to look at only one of
 * them. FromJsonText validates step by step, clears the listed pairs in a fresh matrix and hands
 * it over only when the whole text is valid.
 */
#include <string>

#include "platform/json/Json.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}
}  // namespace

void CollisionMatrix::Set(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    // The shift is unsigned so that layer 31 gives the top bit without signed overflow.
    const uint32_t bitA = 1u << static_cast<unsigned>(a);
    const uint32_t bitB = 1u << static_cast<unsigned>(b);
    if (collide) {
        _masks[static_cast<std::size_t>(a)] |= bitB;
        _masks[static_cast<std::size_t>(b)] |= bitA;
    } else {
        // Set(2, 5, false) clears bit 5 in the mask of layer 2 and bit 2 in the mask of layer 5.
        _masks[static_cast<std::size_t>(a)] &= ~bitB;
        _masks[static_cast<std::size_t>(b)] &= ~bitA;
    }
}

bool CollisionMatrix::Collides(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (_masks[static_cast<std::size_t>(a)] & (1u << static_cast<unsigned>(b))) != 0;
}

uint32_t CollisionMatrix::MaskOf(int layer) const {
    return ValidLayer(layer) ? _masks[static_cast<std::size_t>(layer)] : 0u;
}

bool CollisionMatrix::FromJsonText(const std::string& text, CollisionMatrix& out, std::string& error) {
    nlohmann::json root;
    std::string parseError;
    if (!ParseJson(text, root, parseError)) {
        error = "not valid JSON: " + parseError;
        return false;
    }
    if (!root.is_object()) {
        error = "expected an object {\"ignore\": [[a, b], ...]}";
        return false;
    }
    // Runs before the lookup, so a misspelt key such as "ignored" is named in the error instead of
    // "ignore" being reported as missing.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != "ignore") {
            error = "unknown key '" + it.key() + "' (only \"ignore\" is read)";
            return false;
        }
    }
    const auto ignore = root.find("ignore");
    if (ignore == root.end()) {
        error = "ignore: missing";
        return false;
    }
    if (!ignore->is_array()) {
        error = "ignore: expected a list of [a, b] layer pairs";
        return false;
    }
    // Filled apart from out, so a failure below leaves the caller's matrix untouched. An empty
    // list yields the default matrix.
    CollisionMatrix matrix;
    for (std::size_t i = 0; i < ignore->size(); ++i) {
        const nlohmann::json& pair = (*ignore)[i];
        const std::string where = "ignore[" + std::to_string(i) + "]";
        if (!pair.is_array() || pair.size() != 2) {
            error = where + ": expected a pair of two layers [a, b]";
            return false;
        }
        int layers[2] = {0, 0};
        for (std::size_t k = 0; k < 2; ++k) {
            const nlohmann::json& v = pair[k];
            const std::string at = where + "[" + std::to_string(k) + "]";
            if (!v.is_number_integer()) {
                error = at + ": expected an integer layer, got " + std::string(v.type_name());
                return false;
            }
            // Checked at 64 bits, before the cast to int: 4294967301 would otherwise narrow to 5
            // and pass as a layer.
            const bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= 31u
                                                        : (v.get<int64_t>() >= 0 && v.get<int64_t>() <= 31);
            if (!inRange) {
                error = at + ": layer " + v.dump() + " is outside 0-31";
                return false;
            }
            layers[k] = static_cast<int>(v.get<int64_t>());
        }
        matrix.Set(layers[0], layers[1], false);
    }
    out = matrix;
    return true;
}

}  // namespace platform
