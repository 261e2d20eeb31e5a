#pragma once
// Component: a piece of behaviour on a GameObject, with the lifecycle hooks the game relies on.
//
// Lifecycle (driven by the Engine; see Engine.h for the frame order)
//   Awake          once, when the component comes alive (scene activation, or AddComponent on a live object)
//   OnEnable       each time it becomes active and enabled (right after Awake if so)
//   Start          once, on the first frame it is active and enabled, before its first Update
//   Update / FixedUpdate        every frame / every fixed step while active and enabled
//   OnDisable      each time it stops being active and enabled, also on destroy and on scene unload
//   OnDestroy      once, when its object is destroyed
//   OnApplicationPause(bool) / OnApplicationQuit   delivered to every live component
// Routines started by a component stop when its object is destroyed or deactivated.

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "platform/Event.h"

namespace platform {

class GameObject;
class Transform;
class Routine;
struct RoutineId;
class Component;

// What ComponentAs<T> remembers per concrete component type (the T of AddComponent<T>): for each type
// looked up so far, whether this type is one. A concrete type never changes, so the first lookup's
// dynamic_cast answers every later one, and a lookup is a load and a compare.
struct ComponentKind {
    static constexpr int kLookups = 64;      // distinct types looked up; later ones fall back to a cast
    std::atomic<int8_t> isA[kLookups] = {};  // 0 not known yet, 1 yes, -1 no (relaxed: every thread agrees)
    // Whether the type (or a base below Component) declares Update / FixedUpdate: the frame loop
    // calls only those. An override it cannot see (not public) counts as one.
    bool updates = true;
    bool fixedUpdates = true;
    ComponentKind(bool update, bool fixedUpdate) : updates(update), fixedUpdates(fixedUpdate) {}
    static int NextLookup();
    template <class T>
    static ComponentKind& Of() {
        constexpr bool inheritsUpdate = requires {
            requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        };
        constexpr bool inheritsFixedUpdate = requires {
            requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        };
        static ComponentKind kind(!inheritsUpdate, !inheritsFixedUpdate);
        return kind;
    }
    template <class T>
    static int LookupOf() {
        static const int index = NextLookup();
        return index;
    }
};

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    GameObject& GetObject() const { return *_object; }
    Transform& GetTransform() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Runs the routine's first step now; later steps run in the routines phase of the frame loop.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Engine;
    template <class T>
    friend T* ComponentAs(Component* c);
    ComponentKind* _kind = nullptr;  // set by AddComponent; null: ComponentAs casts every time
    GameObject* _object = nullptr;
    bool _enabled = true;
    bool _awake = false;      // Awake has run
    bool _live = false;       // OnEnable has run without a matching OnDisable
    bool _started = false;    // Start has run
    bool _destroyed = false;  // OnDestroy has run
};

// dynamic_cast<T*>(c) for a component type T (found by a base type too), from the cache of c's
// concrete type; other types (interfaces a component also implements) are cast every time.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        if (!c) return nullptr;
        const int lookup = ComponentKind::LookupOf<std::remove_cv_t<T>>();
        if (c->_kind && lookup < ComponentKind::kLookups) {
            std::atomic<int8_t>& known = c->_kind->isA[lookup];
            const int8_t v = known.load(std::memory_order_relaxed);
            if (v > 0) return static_cast<T*>(c);
            if (v < 0) return nullptr;
            T* t = dynamic_cast<T*>(c);
            known.store(t ? 1 : -1, std::memory_order_relaxed);
            return t;
        }
    }
    return dynamic_cast<T*>(c);
}

// A component that subscribes handlers while it is enabled: list the (event, handler) pairs once in
// Subscribe(); they are added on enable and exactly those are removed on disable.
class System : public Component {
public:
    void OnEnable() override { Subscribe(_subscriptions); }
    void OnDisable() override { _subscriptions.Clear(); }

protected:
    virtual void Subscribe(Subscriptions& s) = 0;

private:
    Subscriptions _subscriptions;
};

}  // namespace platform
