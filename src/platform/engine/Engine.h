#pragma once
// Engine: owns the scenes, the frame loop, the routine scheduler and the tweens.
//
// Frame order (Tick), the same for every backend:
//   1. input            (the backend's input hook)
//   2. fixed steps      every FixedDeltaTime of game time: FixedUpdate of components, then the physics hook
//   3. Start            of components that are live and not started yet
//   4. Update
//   5. routines         (Scheduler::Update)
//   6. tweens           (TweenEngine::Update)
//   7. render           (the backend's render hook)
//   8. end of frame     destroyed objects are freed; a requested scene load happens here
//
// One Engine is current at a time (Engine::Current()); tests create one per case.
// Contracts:
//   - Destroy disables and destroys at once (OnDisable, OnDestroy, routines and tweens stopped);
//     memory is freed at the end of the frame, so pointers stay valid until then.
//   - LoadScene during a frame is carried out at the end of that frame; outside a frame, at once.
//   - Quit delivers OnApplicationQuit to every live component, then unloads everything.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenEngine.h"

namespace platform {

class Engine {
public:
    using SceneBuilder = std::function<void(Engine&)>;

    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static bool HasCurrent();

    // --- scenes
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Returns false (and loads nothing) for an unknown name.
    bool LoadScene(std::string_view name);
    const std::string& ActiveSceneName() const;
    Scene* ActiveScene() const { return _active.get(); }
    Scene& PersistentScene() { return *_persistent; }

    // --- objects
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject& object);
    GameObject* Find(const std::string& name) const;
    GameObject* FindByInstanceId(uint64_t id) const;

    // --- frame loop
    void Tick(float realSeconds);
    void SetInputHook(std::function<void()> hook) { _inputHook = std::move(hook); }
    void SetPhysicsHook(std::function<void(float)> hook) { _physicsHook = std::move(hook); }
    void SetRenderHook(std::function<void()> hook) { _renderHook = std::move(hook); }
    bool IsInFrame() const { return _inFrame; }

    // --- application
    void Pause(bool paused);
    void Quit();
    // Disables and destroys every object of every scene without the quit notification (teardown of
    // services that objects still use, in tests and at exit).
    void UnloadAll();
    bool HasQuit() const { return _quit; }
    void RequestQuit() { _quitRequested = true; }
    bool IsQuitRequested() const { return _quitRequested; }

    Scheduler& Routines() { return _scheduler; }
    TweenEngine& Tweens() { return _tweens; }

private:
    friend class GameObject;
    friend class Component;

    void LoadSceneNow(const std::string& name);
    void ActivateScene(Scene& scene);
    void Register(Component* c);
    void Unregister(Component* c);
    void DestroyNow(GameObject& object);
    void MoveToPersistent(GameObject& object);
    void UnloadScene(std::unique_ptr<Scene>& scene);
    void FreeGraveyard();
    void CompactComponents();
    template <class F>
    void ForEachLive(const std::vector<Component*>& list, F&& f);

    std::unordered_map<std::string, SceneBuilder> _builders;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;
    Scene* _building = nullptr;
    std::string _pendingScene;
    bool _hasPendingScene = false;
    std::vector<Component*> _components;  // creation order; null where destroyed
    // The same, only those whose type declares Update / FixedUpdate (the rest would run an empty call).
    std::vector<Component*> _updaters;
    std::vector<Component*> _fixedUpdaters;
    bool _componentsDirty = false;
    bool _startPending = false;  // a component came alive since the last Start phase
    std::vector<std::unique_ptr<GameObject>> _graveyard;
    std::unordered_map<uint64_t, GameObject*> _byId;
    uint64_t _nextInstanceId = 1;
    Scheduler _scheduler;
    TweenEngine _tweens;
    std::function<void()> _inputHook;
    std::function<void(float)> _physicsHook;
    std::function<void()> _renderHook;
    bool _inFrame = false;
    bool _quit = false;
    bool _quitRequested = false;
    Engine* _previous = nullptr;
};

}  // namespace platform
