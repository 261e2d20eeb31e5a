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

#include "platform/Event.h"

namespace platform {

class GameObject;
class Transform;
class Routine;
struct RoutineId;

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
    GameObject* _object = nullptr;
    bool _enabled = true;
    bool _awake = false;      // Awake has run
    bool _live = false;       // OnEnable has run without a matching OnDisable
    bool _started = false;    // Start has run
    bool _destroyed = false;  // OnDestroy has run
};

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
