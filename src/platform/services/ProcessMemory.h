#pragma once
// ProcessMemory: the process's resident memory, for the start-up report (--timings) and the memory
// benchmarks. Where the platform does not say (the browser build, a /proc that cannot be read), both
// functions return 0, and callers print nothing.

#include <cstddef>

namespace platform {

// The bytes of this process resident in memory now (the resident set size).
std::size_t ResidentBytes();

// The most bytes this process has had resident at once so far (its peak resident set size).
std::size_t PeakResidentBytes();

}  // namespace platform
