// EventRaise: the cost of raising one event to N handlers, our hub against the floor and two common peers.
//
//   EventRaise/Floor/N        a plain loop over (instance, function) pairs: what any delegate list costs
//   EventRaise/Hub/N          platform::Event<int>: an immutable delegate list, walked in place
//   EventRaise/Signals2/N     boost::signals2::signal<void(int)>
//   EventRaise/StdFunction/N  std::vector<std::function<void(int)>>, copied per raise (the naive
//                             snapshot that makes subscribing during a raise safe)
//
//   EventRaise/WithThread/{Floor,Hub}/N   the same two while a second thread is alive, as in the
//                             windowed game (atomic reference counts, where a raise has one, cost more then)
//
// Each handler is a member function of its own small object that adds the argument into a member.
// Counter allocs_per_raise: heap allocations during the timed loop divided by the raises.
// The WithThread runs are registered last: once a thread has started (theirs, or a GL driver's in
// another benchmark), the C++ library takes the process as multi-threaded for good, so measure the
// plain figures with --benchmark_filter=EventRaise.

#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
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

// A thread that only waits, alive from construction to destruction.
class IdleThread {
public:
    IdleThread()
        : _thread([this] {
              std::unique_lock<std::mutex> lock(_mutex);
              _wake.wait(lock, [this] { return _stop; });
          }) {}
    ~IdleThread() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stop = true;
        }
        _wake.notify_one();
        _thread.join();
    }
    IdleThread(const IdleThread&) = delete;
    IdleThread& operator=(const IdleThread&) = delete;

private:
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::thread _thread;
};

// The floor: the pairs a delegate list holds, called in a loop; the call goes through a function
// pointer, so the handler cannot be inlined into the loop, as in the hub.
struct Pair {
    void* instance;
    void (*fn)(void*, int);
};

void CallOn(void* instance, int value) {
    static_cast<Handler*>(instance)->On(value);
}

void Floor(benchmark::State& state) {
    std::vector<Handler> handlers(static_cast<std::size_t>(state.range(0)));
    std::vector<Pair> pairs;
    for (Handler& h : handlers) pairs.push_back(Pair{&h, &CallOn});
    benchmark::DoNotOptimize(pairs.data());  // the function pointers are not known at the loop
    RunRaises(state, handlers, [&pairs](int v) {
        for (const Pair& p : pairs) p.fn(p.instance, v);
    });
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

void FloorWithThread(benchmark::State& state) {
    IdleThread thread;
    Floor(state);
}

void HubWithThread(benchmark::State& state) {
    IdleThread thread;
    Hub(state);
}

BENCHMARK(Floor)->Name("EventRaise/Floor")->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(Hub)->Name("EventRaise/Hub")->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(Signals2)->Name("EventRaise/Signals2")->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(StdFunction)->Name("EventRaise/StdFunction")->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(FloorWithThread)->Name("EventRaise/WithThread/Floor")->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(HubWithThread)->Name("EventRaise/WithThread/Hub")->Arg(1)->Arg(8)->Arg(64);

}  // namespace
