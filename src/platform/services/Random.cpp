#include "platform/services/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace platform {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(std::random_device{}());
    return generator;
}

}  // namespace

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

uint32_t Random::NextUInt() {
    return static_cast<uint32_t>(Generator()());
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);  // 1 .. 2^32-1
    // Reject the top partial block of the 2^32 outputs so every value has the same number of sources.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r = NextUInt();
    while (r >= limit) r = NextUInt();
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa; dividing by 2^24-1 makes both 0 and 1 reachable. The division is
    // done in double and rounded once, which every IEEE platform does identically.
    constexpr double kMaxStep = 16777215.0;
    return static_cast<float>(static_cast<double>(NextUInt() >> 8) / kMaxStep);
}

float Random::Range(float min, float maxInclusive) {
    if (!(maxInclusive > min)) return min;  // also catches NaN
    if (!std::isfinite(min) || !std::isfinite(maxInclusive)) return min;
    // Double keeps max-min finite for the widest float ranges; the clamp absorbs rounding at the ends.
    const double t = static_cast<double>(Value());
    const double v = static_cast<double>(min) + (static_cast<double>(maxInclusive) - min) * t;
    return std::clamp(static_cast<float>(v), min, maxInclusive);
}

}  // namespace platform
