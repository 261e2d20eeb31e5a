#pragma once
// Event<Args...>: a multicast list of delegates, the one way systems talk.
//
// Index
//   Delegate       two words: instance pointer + a function pointer bound at compile time
//   Event          Subscribe / Unsubscribe / Raise over an immutable list, kept alive while walked
//   Subscriptions  records (event, delegate) pairs so OnDisable removes exactly what OnEnable added
//
// Contracts
//   - Raise reads the current list once and walks it; handlers added or removed during a raise take
//     effect from the next raise. A nested raise walks the list current when it starts and completes
//     before the outer raise goes on. Raise never allocates and changes no reference count.
//   - Unsubscribe removes the last registration equal by (instance, method); absent: no change.
//   - Subscribe / Unsubscribe build a new list (they allocate); they happen when systems enable or disable.
//     A list replaced while a raise walks it is kept until the outermost raise ends; so are the lists of
//     an event destroyed by one of its handlers.
//   - Single-threaded: main thread only, no locking.

#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Delegate {
public:
    using Fn = void (*)(void*, Args...);

    Delegate() = default;

    // Binds a member function of an object: Delegate<int>::Of<&Foo::Bar>(foo).
    template <auto Method, class T>
    static Delegate Of(T* instance) {
        return Delegate(const_cast<void*>(static_cast<const void*>(instance)), &CallMember<T, Method>);
    }
    // Binds a free function (or a captureless lambda converted to a function pointer at compile time).
    template <auto Function>
    static Delegate Of() {
        return Delegate(nullptr, &CallFree<Function>);
    }

    void operator()(Args... args) const { _fn(_instance, std::forward<Args>(args)...); }
    bool operator==(const Delegate& other) const = default;
    explicit operator bool() const { return _fn != nullptr; }
    void* Instance() const { return _instance; }

private:
    Delegate(void* instance, Fn fn) : _instance(instance), _fn(fn) {}

    template <class T, auto Method>
    static void CallMember(void* instance, Args... args) {
        (static_cast<T*>(instance)->*Method)(std::forward<Args>(args)...);
    }
    template <auto Function>
    static void CallFree(void*, Args... args) {
        Function(std::forward<Args>(args)...);
    }

    void* _instance = nullptr;
    Fn _fn = nullptr;
};

template <class... Args>
class Event {
public:
    using DelegateType = Delegate<Args...>;
    using List = std::vector<DelegateType>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A handler may destroy the event it is raised from (a button's click handler destroying the
    // button): the lists then stay until the raises in progress end, and the last one frees them.
    ~Event() {
        if (_state && _state->walking > 0) {
            State* orphan = _state.release();
            orphan->gone = orphan->pending = true;
        }
    }

    void Subscribe(DelegateType d) {
        if (!_state) _state = std::make_unique<State>();
        List next;
        next.reserve(_state->list.size() + 1);
        next = _state->list;
        next.push_back(d);
        Replace(std::move(next));
    }

    template <auto Method, class T>
    void Subscribe(T* instance) {
        Subscribe(DelegateType::template Of<Method>(instance));
    }

    void Unsubscribe(DelegateType d) {
        if (IsEmpty()) return;
        const List& list = _state->list;
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i] == d) {
                List next = list;
                next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
                Replace(std::move(next));
                return;
            }
        }
    }

    template <auto Method, class T>
    void Unsubscribe(T* instance) {
        Unsubscribe(DelegateType::template Of<Method>(instance));
    }

    // Arguments are passed unchanged to every handler (a reference argument reaches all of them).
    void Raise(Args... args) const {
        State* state = _state.get();
        if (!state) return;
        // The list's elements stay where they are until this walk ends (Replace moves a replaced list
        // aside whole, the destructor leaves the state to the walks), so the bounds are read once.
        const DelegateType* d = state->list.data();
        const DelegateType* const end = d + state->list.size();
        if (d == end) return;
        Walk walk(*state);
        for (; d != end; ++d) (*d)(args...);
    }

    bool IsEmpty() const { return !_state || _state->list.empty(); }
    std::size_t Count() const { return _state ? _state->list.size() : 0; }

private:
    // The current list and what raises in progress still walk. On the heap, so that it can outlive
    // the event (see the destructor).
    struct State {
        List list;
        std::vector<List> retired;  // replaced during a raise, still walked
        unsigned walking = 0;       // raises in progress
        bool pending = false;       // the outermost raise to end has something to free
        bool gone = false;          // the event was destroyed during a raise
    };

    // Counts a raise in progress; the outermost to end frees what was replaced meanwhile.
    class Walk {
    public:
        explicit Walk(State& state) : _state(state) { ++_state.walking; }
        ~Walk() {
            if (--_state.walking == 0 && _state.pending) Finish(_state);
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        [[gnu::noinline]] static void Finish(State& state) {
            if (state.gone) {
                delete &state;
                return;
            }
            state.retired.clear();
            state.pending = false;
        }
        State& _state;
    };

    // Moving the vector aside keeps its elements where a walk in progress reads them.
    void Replace(List next) {
        if (_state->walking > 0) {
            _state->retired.push_back(std::move(_state->list));
            _state->pending = true;
        }
        _state->list = std::move(next);
    }

    std::unique_ptr<State> _state;  // made by the first Subscribe
};

// Records each (event, delegate) a component subscribes so that one call removes exactly those.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    template <auto Method, class T, class... Args>
    void On(Event<Args...>& event, T* instance) {
        auto d = Delegate<Args...>::template Of<Method>(instance);
        event.Subscribe(d);
        _entries.push_back(Entry{&event, &UnsubscribeThunk<Args...>, Erase(d)});
    }

    // Removes every recorded registration, newest first.
    void Clear() {
        for (std::size_t i = _entries.size(); i-- > 0;) {
            Entry& e = _entries[i];
            e.unsubscribe(e.event, e.delegate);
        }
        _entries.clear();
    }

    std::size_t Count() const { return _entries.size(); }

private:
    // A delegate of any signature stored as raw words; restored to its own type by the thunk.
    struct RawDelegate {
        alignas(void*) unsigned char bytes[2 * sizeof(void*)];
    };
    struct Entry {
        void* event;
        void (*unsubscribe)(void*, const RawDelegate&);
        RawDelegate delegate;
    };

    template <class... Args>
    static RawDelegate Erase(const Delegate<Args...>& d) {
        static_assert(sizeof(d) <= sizeof(RawDelegate));
        RawDelegate raw{};
        std::memcpy(raw.bytes, &d, sizeof(d));
        return raw;
    }
    template <class... Args>
    static void UnsubscribeThunk(void* event, const RawDelegate& raw) {
        Delegate<Args...> d;
        std::memcpy(&d, raw.bytes, sizeof(d));
        static_cast<Event<Args...>*>(event)->Unsubscribe(d);
    }

    std::vector<Entry> _entries;
};

}  // namespace platform
