#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine Blink(Foo* self) { for (;;) { self->Toggle(); co_await Wait(0.5f); } }
//   StartRoutine(Blink(this));            // first step runs now
//
// Awaitables: Wait(seconds) in game time (stands still at time scale 0), WaitRealtime(seconds),
// NextFrame(). A wait always lasts at least until the next frame's routines phase.
// A Routine object owns its coroutine until handed to the Scheduler; a routine that was never
// started is destroyed with its Routine object.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "platform/time/Coroutine.h"

namespace platform {

class Routine {
public:
    struct promise_type {
        enum class WaitKind : uint8_t { Frame, GameTime, RealTime };
        WaitKind waitKind = WaitKind::Frame;
        double wakeAt = 0.0;
        uint64_t suspendedFrame = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames come from a per-thread free list by size (up to 2 KiB), which a Scheduler fills with
        // frames of each size when made (sixteen of each small size): a routine started on a match or
        // a kick takes one of those or the frame of one that ended, so play allocates nothing. Under
        // AddressSanitizer a frame waiting in the list is poisoned, so a use after its end still trips.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _h(std::exchange(other._h, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _h = std::exchange(other._h, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(_h, nullptr); }
    bool IsValid() const { return static_cast<bool>(_h); }

private:
    explicit Routine(Handle h) : _h(h) {}
    void Reset() {
        if (_h) _h.destroy();
        _h = nullptr;
    }
    Handle _h = nullptr;
};

struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

// Suspends until `seconds` of game time have passed (at least one frame).
struct Wait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Suspends until `seconds` of real time have passed (at least one frame), ignoring the time scale.
struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Suspends until the next frame's routines phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Runs started routines. Owned by the Engine; components reach it through Component::StartRoutine.
class Scheduler {
public:
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Takes the routine, runs its first step at once and keeps it if it did not finish.
    RoutineId Start(const void* owner, Routine routine);
    // Safe to call from inside a running routine, including the routine being stopped.
    void Stop(RoutineId id);
    void StopAll(const void* owner);
    void StopEverything();
    // Resumes every routine whose wait is over. Called once per frame by the Engine.
    void Update();

    std::size_t Count() const;
    std::size_t CountOf(const void* owner) const;

private:
    struct Entry {
        const void* owner;
        Routine::Handle handle;
        uint64_t id;
        bool running;
        bool dead;
    };
    void Resume(std::size_t index);
    void Kill(std::size_t index);
    void Compact();

    std::vector<Entry> _entries;
    uint64_t _nextId = 1;
    int _updateDepth = 0;
};

}  // namespace platform
