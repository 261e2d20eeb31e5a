#pragma once
// Random: the one shared pseudo-random generator of the game (item placement, picks, variations).
//
// Contracts
//   - After Seed(s) the sequence of results is the same on every platform and compiler: the generator
//     is std::mt19937 (defined bit for bit by the C++ standard) and the mapping to ranges is our own, not
//     std::uniform_*_distribution (whose output differs between standard libraries).
//   - Until Seed is called the generator starts from a non-deterministic seed, so plays differ.
//   - Range(int min, int maxExclusive): uniform in [min, maxExclusive), no modulo bias; min when
//     maxExclusive <= min.
//   - Range(float min, float maxInclusive): in [min, maxInclusive]; min when maxInclusive <= min or an
//     argument is NaN or infinite.
//   - Value(): in [0, 1], both ends reachable (24-bit steps).
//   - Main thread only: one unsynchronised generator.

#include <cstdint>

namespace platform {

class Random {
public:
    static void Seed(uint32_t seed);
    static int Range(int min, int maxExclusive);
    static float Range(float min, float maxInclusive);
    static float Value();
    static uint32_t NextUInt();  // the generator's raw 32-bit output
};

}  // namespace platform
