#pragma once
// Jobs: --autoplay N --jobs J, a balancing sweep over J seeds at once. Each run is this program again,
// headless, in a process of its own (the game's hub and records are static, so runs cannot share one),
// with seed S+i (S: --seed, default 1) and its own data directory: <--data-dir>/seed-<S+i>, kept, or a
// temporary one, removed at the end.
//
// Contracts
//   - All runs start together; the combined report is printed once every run has ended: with --json
//     one object {"runs": [...], "summary": {...}}, each run its own report with "seed" and "exitCode"
//     (and "dataDir" when kept); otherwise each run's text report under a "seed S" line, then one
//     combined line.
//   - What a run writes on stderr is passed on, each line led by "[seed S] ".
//   - Exit code: the largest of the runs' (0 when all ended well); 1 when a run could not be started
//     or gave no report.

#include <ostream>

#include "app/Options.h"

namespace GAME {

// The most runs one sweep starts at once.
inline constexpr int kMaxJobs = 64;

int PlayJobs(const Options& options, std::ostream& out);

}  // namespace GAME
