#pragma once
// ChildRun: runs one program as a shell would (stdout to /dev/null, stderr to a pipe the caller
// reads as it comes) and waits for it, for the benchmarks that measure a whole program beside its
// floor: its start (Startup/FirstFrame) and its peak memory (Memory/PeakWindowed).
//
// Contracts
//   - args[0] is the program's path; nothing goes through a shell.
//   - onStderr sees every chunk of the child's stderr in order, with the seconds since the spawn;
//     the pipe is drained to the end, so the child never blocks on it.
//   - ok is true only when the program ran and exited with status 0.
//   - peakKilobytes is the child's own maximum resident set size (its rusage, not its children's).
//   - Median: the middle of the runs' figures (the upper middle of an even count), 0 for none.

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct ChildResult {
    bool ok = false;
    double seconds = 0.0;  // spawn to exit
    long peakKilobytes = 0;
};

ChildResult RunChild(const std::vector<std::string>& args,
                     const std::function<void(std::string_view chunk, double seconds)>& onStderr = {});

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace bench
