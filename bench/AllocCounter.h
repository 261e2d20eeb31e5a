#pragma once
// AllocCounter: counts every heap allocation the process makes, by replacing the global operator
// new/delete (all forms) in the benchmark program. A benchmark reads Count() before and after its
// timed loop to report allocations per iteration, the way "no allocations on repeating frames" is held.
//
// Contracts
//   - Linked into pairdrop-bench only: the replacement is process-wide, so never into the game.
//   - Count() is the number of successful allocations since start (any thread); deletes are not
//     subtracted. Relaxed atomics: cheap, exact once the counted work has finished.

#include <cstdint>

class AllocCounter {
public:
    static uint64_t Count();
};
