#pragma once
// PhaseTimer: wall-clock milliseconds of named phases, for the program's start-up report (--timings).
// Each Mark closes the phase that began at the previous mark (or at construction) and notes the
// process's resident memory at its end (0 where the platform does not say).

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/ProcessMemory.h"

namespace platform {

class PhaseTimer {
public:
    struct Phase {
        std::string name;
        double ms = 0.0;
        std::size_t residentBytes = 0;
    };

    PhaseTimer() : _last(Clock::now()) {}

    void Mark(std::string name) {
        const Clock::time_point now = Clock::now();
        _phases.push_back(Phase{std::move(name),
                                std::chrono::duration<double, std::milli>(now - _last).count(),
                                ResidentBytes()});
        _last = Clock::now();  // the memory reading is not the next phase's time
    }
    double TotalMs() const {
        double total = 0.0;
        for (const Phase& p : _phases) total += p.ms;
        return total;
    }
    const std::vector<Phase>& Phases() const { return _phases; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _last;
    std::vector<Phase> _phases;
};

}  // namespace platform
