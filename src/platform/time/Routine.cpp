#include "platform/time/Routine.h"

#include <algorithm>

#include "platform/time/Time.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PAIRDROP_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(PAIRDROP_ASAN)
#define PAIRDROP_ASAN 1
#endif
#if defined(PAIRDROP_ASAN)
#include <sanitizer/asan_interface.h>
#define FRAME_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FRAME_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FRAME_POISON(p, n) ((void)(p), (void)(n))
#define FRAME_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform {

namespace {

constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;  // frames up to 2 KiB are kept for reuse

// Trivially destructible, so it stays usable while other thread-exit destructors run; FramePoolOwner
// empties it at thread exit and closes it (frames freed after that go straight back to the heap).
struct FrameLists {
    void* head[kFrameClasses];
    bool closed;
};
thread_local FrameLists t_frames{};

struct FramePoolOwner {
    bool armed = false;
    ~FramePoolOwner() {
        t_frames.closed = true;
        for (std::size_t c = 0; c < kFrameClasses; ++c) {
            void*& head = t_frames.head[c];
            while (head) {
                FRAME_UNPOISON(head, (c + 1) * kFrameGrain);
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
        }
    }
};
thread_local FramePoolOwner t_framePoolOwner;

// The size class of a frame kept for reuse, or 0: not kept (too big, or the thread is exiting).
std::size_t FrameClass(std::size_t size) {
    const std::size_t c = (size + kFrameGrain - 1) / kFrameGrain;
    if (c == 0 || c > kFrameClasses || t_frames.closed) return 0;
    t_framePoolOwner.armed = true;  // constructed on this thread, so its destructor empties the lists
    return c;
}

// Frames of every size kept, made when a scheduler is (about 160 KB): sixteen of each size up to
// 512 bytes, where most routines are and several run at once, four of the larger ones. The first
// routines of a kind started during play take frames that are already there.
constexpr std::size_t kSmallFrameClasses = 8;
constexpr int kSmallFramesKept = 16;
constexpr int kLargeFramesKept = 4;
void PrewarmFrames() {
    if (t_frames.closed) return;
    t_framePoolOwner.armed = true;
    for (std::size_t c = 1; c <= kFrameClasses; ++c) {
        void*& head = t_frames.head[c - 1];
        if (head) continue;
        const int kept = c <= kSmallFrameClasses ? kSmallFramesKept : kLargeFramesKept;
        for (int k = 0; k < kept; ++k) {
            void* frame = ::operator new(c* kFrameGrain);
            *static_cast<void**>(frame) = head;
            head = frame;
            FRAME_POISON(frame, c * kFrameGrain);
        }
    }
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c == 0) return ::operator new(size);
    void*& head = t_frames.head[c - 1];
    void* frame = head;
    if (frame) {
        FRAME_UNPOISON(frame, sizeof(void*));
        head = *static_cast<void**>(frame);
    } else {
        frame = ::operator new(c* kFrameGrain);
    }
    // Under AddressSanitizer a pooled frame is poisoned while it waits, and the class's slack past
    // `size` stays poisoned in use: a use after the routine's end, or past its frame, still trips.
    FRAME_UNPOISON(frame, size);
    FRAME_POISON(static_cast<char*>(frame) + size, c * kFrameGrain - size);
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (c == 0) {
        ::operator delete(frame);
        return;
    }
    void*& head = t_frames.head[c - 1];
    FRAME_UNPOISON(frame, sizeof(void*));
    *static_cast<void**>(frame) = head;
    head = frame;
    FRAME_POISON(frame, c * kFrameGrain);
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = Routine::promise_type::WaitKind::GameTime;
    p.wakeAt = Time::GameTime() + static_cast<double>(seconds);
    p.suspendedFrame = Time::FrameCount();
}

void WaitRealtime::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = Routine::promise_type::WaitKind::RealTime;
    p.wakeAt = Time::RealTime() + static_cast<double>(seconds);
    p.suspendedFrame = Time::FrameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = Routine::promise_type::WaitKind::Frame;
    p.suspendedFrame = Time::FrameCount();
}

Scheduler::Scheduler() {
    _entries.reserve(64);
    PrewarmFrames();
}

Scheduler::~Scheduler() {
    StopEverything();
}

RoutineId Scheduler::Start(const void* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const uint64_t id = _nextId++;
    _entries.push_back(Entry{owner, h, id, false, false});
    Resume(_entries.size() - 1);
    // The first step may have finished the routine; then nobody can stop it and its id is spent.
    Compact();
    return RoutineId{id};
}

void Scheduler::Resume(std::size_t index) {
    const uint64_t id = _entries[index].id;
    _entries[index].running = true;
    Routine::Handle h = _entries[index].handle;
    h.resume();
    // Nested Starts may have moved the vector; find the entry again by position (it cannot move
    // backwards because compaction waits until no routine is running).
    Entry& e = _entries[index];
    (void)id;
    e.running = false;
    if (e.dead || h.done()) Kill(index);
}

void Scheduler::Kill(std::size_t index) {
    Entry& e = _entries[index];
    e.dead = true;
    if (e.running || !e.handle) return;  // destroyed once it suspends
    e.handle.destroy();
    e.handle = nullptr;
}

void Scheduler::Stop(RoutineId id) {
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].id == id.value && !_entries[i].dead) Kill(i);
    Compact();
}

void Scheduler::StopAll(const void* owner) {
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].owner == owner && !_entries[i].dead) Kill(i);
    Compact();
}

void Scheduler::StopEverything() {
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (!_entries[i].dead) Kill(i);
    Compact();
}

void Scheduler::Update() {
    ++_updateDepth;
    const uint64_t frame = Time::FrameCount();
    // Routines started during this walk already ran their first step; they wait for the next frame.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = _entries[i];
        if (e.dead || e.running) continue;
        const auto& p = e.handle.promise();
        if (p.suspendedFrame >= frame) continue;
        bool ready = true;
        switch (p.waitKind) {
            case Routine::promise_type::WaitKind::Frame:
                break;
            case Routine::promise_type::WaitKind::GameTime:
                ready = Time::GameTime() >= p.wakeAt;
                break;
            case Routine::promise_type::WaitKind::RealTime:
                ready = Time::RealTime() >= p.wakeAt;
                break;
        }
        if (ready) Resume(i);
    }
    --_updateDepth;
    Compact();
}

void Scheduler::Compact() {
    if (_updateDepth > 0) return;
    for (const Entry& e : _entries)
        if (e.running) return;
    _entries.erase(
        std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.dead && !e.handle; }),
        _entries.end());
}

std::size_t Scheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.dead; }));
}

std::size_t Scheduler::CountOf(const void* owner) const {
    return static_cast<std::size_t>(std::count_if(
        _entries.begin(), _entries.end(), [owner](const Entry& e) { return !e.dead && e.owner == owner; }));
}

}  // namespace platform
