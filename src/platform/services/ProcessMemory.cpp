/*
 * Asks the Linux kernel for the process's current and peak resident memory in bytes; a failed
 * reading, or another platform, gives 0.
 */
#include "platform/services/ProcessMemory.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace platform {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

std::size_t ResidentBytes() {
    // statm: total pages, then resident pages; one short read, no allocation.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long total = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &total, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    // The count is in pages: 2560 pages of 4096 bytes give 10485760. sysconf answers -1 on
    // failure, which must not be cast to an unsigned size.
    return page > 0 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(page) : 0;
}

std::size_t PeakResidentBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
}

#else

// Here 0 means unknown, not that no memory is in use.
std::size_t ResidentBytes() {
    return 0;
}
std::size_t PeakResidentBytes() {
    return 0;
}

#endif

}  // namespace platform
