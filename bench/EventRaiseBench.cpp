// EventRaise: the cost of raising one event to N handlers, our hub against two common peers.
//
//   EventRaise/Hub/N          platform::Event<int>: an immutable delegate list, walked in place
//   EventRaise/Signals2/N     boost::signals2::signal<void(int)>
//   EventRaise/StdFunction/N  std::vector<std::function<void(int)>>, copied per raise (the naive
//                             snapshot that makes subscribing during a raise safe)
//
// Each handler is a member function of its own small object that adds the argument into a member.
// Counter allocs_per_raise: heap allocations during the timed loop divided by the raises.

#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <cstdint>
#include <functional>
#include <vector>

#include "AllocCounter.h"
#include "platform/Event.h"

namespace {

struct Handler {
    int64_t sum = 0;
    void On(int value) { sum += value; }
};

int64_t Total(const std::vector<Handler>& handlers) {
    int64_t total = 0;
    for (const Handler& h : handlers) total += h.sum;
    return total;
}

// Runs the timed loop around `raise(value)` and reports the allocations it made.
template <class Raise>
void RunRaises(benchmark::State& state, std::vector<Handler>& handlers, Raise&& raise) {
    int value = 0;
    const uint64_t before = AllocCounter::Count();
    for (auto _ : state) {
        raise(value);
        value = (value + 1) & 0xff;  // varies, so no raise can be folded into the next
        benchmark::ClobberMemory();  // the handlers' sums must really be written each raise
    }
    const uint64_t allocations = AllocCounter::Count() - before;
    int64_t total = Total(handlers);
    benchmark::DoNotOptimize(total);
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void Hub(benchmark::State& state) {
    std::vector<Handler> handlers(static_cast<std::size_t>(state.range(0)));
    platform::Event<int> event;
    for (Handler& h : handlers) event.Subscribe<&Handler::On>(&h);
    RunRaises(state, handlers, [&event](int v) { event.Raise(v); });
}

void Signals2(benchmark::State& state) {
    std::vector<Handler> handlers(static_cast<std::size_t>(state.range(0)));
    boost::signals2::signal<void(int)> signal;
    for (Handler& h : handlers) signal.connect([&h](int v) { h.On(v); });
    RunRaises(state, handlers, [&signal](int v) { signal(v); });
}

void StdFunction(benchmark::State& state) {
    std::vector<Handler> handlers(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(int)>> list;
    for (Handler& h : handlers) list.emplace_back([&h](int v) { h.On(v); });
    RunRaises(state, handlers, [&list](int v) {
        const std::vector<std::function<void(int)>> snapshot = list;
        for (const auto& f : snapshot) f(v);
    });
}

BENCHMARK(Hub)->Name("EventRaise/Hub")->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(Signals2)->Name("EventRaise/Signals2")->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(StdFunction)->Name("EventRaise/StdFunction")->Arg(1)->Arg(8)->Arg(64);

}  // namespace
