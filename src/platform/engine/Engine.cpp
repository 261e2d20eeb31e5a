/*
 * Owns the game's objects and runs them frame by frame. Objects live in two scenes: the active
 * one, replaced by each load, and a persistent one that survives it. Components are also listed in
 * flat vectors that Tick walks for fixed steps, Start and Update. Destruction has two stages:
 * callbacks and unregistering happen at once, while memory waits in a graveyard as long as a frame
 * is running. The _inFrame flag ties this together, since it postpones scene loads, frees and list
 * compaction until the end of Tick.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/services/Log.h"

namespace platform {

namespace {
// Engines nest like a stack: the constructor saves the previous pointer and the destructor puts it
// back, so they must be destroyed in reverse order of creation.
Engine* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;  // a long hitch must not snowball into ever longer frames
}  // namespace

Engine::Engine() : _persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {
    _persistent->_activated = true;
    _previous = g_current;
    g_current = this;
    Time::_s = Time::State{};
    _components.reserve(512);
    _updaters.reserve(128);
    _fixedUpdaters.reserve(64);
}

Engine::~Engine() {
    // Both scenes go while g_current still points here, so OnDisable and OnDestroy can use
    // Engine::Current(). The active scene goes first, which lets its components still reach
    // persistent objects.
    UnloadScene(_active);
    UnloadScene(_persistent);
    FreeGraveyard();
    _scheduler.StopEverything();
    _tweens.KillAll();
    g_current = _previous;
}

Engine& Engine::Current() {
    assert(g_current && "no Engine exists");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    _builders[name] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return _builders.count(std::string(name)) > 0;
}

// True means the name is registered, not that the scene is loaded: during a Tick the switch waits
// for the frame's end, and a later call in the same frame replaces the earlier request.
bool Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("no scene named '{}'", name);
        return false;
    }
    if (_inFrame) {
        _pendingScene = std::string(name);
        _hasPendingScene = true;
    } else {
        LoadSceneNow(std::string(name));
    }
    return true;
}

const std::string& Engine::ActiveSceneName() const {
    static const std::string none;
    return _active ? _active->Name() : none;
}

void Engine::LoadSceneNow(const std::string& name) {
    UnloadScene(_active);
    FreeGraveyard();
    _active = std::make_unique<Scene>(name);
    Scene* scene = _active.get();
    // While this is set, CreateObject puts parentless objects into the new scene. They are woken
    // together by ActivateScene once the builder has finished.
    _building = scene;
    _builders.at(name)(*this);
    _building = nullptr;
    ActivateScene(*scene);
}

void Engine::ActivateScene(Scene& scene) {
    scene._activated = true;
    // Objects in creation order; each brings its components alive (Awake, then OnEnable). A snapshot:
    // Awake may move an object to the persistent scene or create more (those come alive at creation).
    std::vector<uint64_t> order;
    order.reserve(scene._objects.size());
    for (const auto& o : scene._objects) order.push_back(o->_instanceId);
    // Ids are looked up afresh because an earlier object's Awake may have destroyed a later one;
    // its id is then gone from _byId and the lookup gives null, where a saved pointer would
    // dangle.
    for (uint64_t id : order) {
        GameObject* o = FindByInstanceId(id);
        if (o && o->transform.GetParent() == nullptr) o->RefreshLiveness();
    }
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    // The parent's scene wins, then the scene being built, then the active one, and the persistent
    // scene when there is no other.
    Scene* scene = _building ? _building : _active.get();
    if (parent) scene = parent->GetObject().GetScene();
    if (!scene) scene = _persistent.get();
    auto owned = std::make_unique<GameObject>(*this, scene, std::move(name));
    GameObject& o = *owned;
    o._instanceId = _nextInstanceId++;
    _byId[o._instanceId] = &o;
    scene->_objects.push_back(std::move(owned));
    if (parent) {
        o.transform.SetParent(parent, false);
        if (parent->GetObject().SurvivesLoads()) o._survivesLoads = true;
    }
    return o;
}

GameObject* Engine::FindByInstanceId(uint64_t id) const {
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second;
}

GameObject* Engine::Find(const std::string& name) const {
    if (_active)
        if (GameObject* o = _active->Find(name)) return o;
    return _persistent->Find(name);
}

void Engine::MoveToPersistent(GameObject& object) {
    // Children travel with their parent.
    for (Transform* child : object.transform.Children()) {
        child->GetObject()._survivesLoads = true;
        MoveToPersistent(child->GetObject());
    }
    Scene* from = object._scene;
    if (!from || from == _persistent.get()) return;
    auto& objs = from->_objects;
    auto it = std::find_if(objs.begin(), objs.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == objs.end()) return;
    // Only the owning pointer changes lists; the object keeps its address, so references to it and
    // its _byId entry stay valid.
    std::unique_ptr<GameObject> owned = std::move(*it);
    objs.erase(it);
    object._scene = _persistent.get();
    _persistent->_objects.push_back(std::move(owned));
}

// Within a frame the object's memory lasts until Tick ends, so callers up the stack may still hold
// it. Outside a frame it is freed before this returns, and the reference must not be used again.
void Engine::Destroy(GameObject& object) {
    if (object._destroyed) return;
    DestroyNow(object);
    // Hand ownership to the graveyard; freed at the end of the frame.
    Scene* scene = object._scene;
    auto& objs = scene->_objects;
    auto it = std::find_if(objs.begin(), objs.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != objs.end()) {
        _graveyard.push_back(std::move(*it));
        objs.erase(it);
    }
    if (!_inFrame) FreeGraveyard();
}

void Engine::DestroyNow(GameObject& object) {
    // Children first, then the object itself.
    const std::vector<Transform*> children = object.transform.Children();
    // The loop walks a copy because each child's destruction detaches it from this object,
    // changing the list of children.
    for (Transform* child : children) Destroy(child->GetObject());
    // Set before the callbacks, so an OnDisable or OnDestroy that destroys this same object again
    // returns at once.
    object._destroyed = true;
    Transform::TouchStructure();
    _byId.erase(object._instanceId);
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component* c = object._components[i].get();
        if (c->_live) {
            c->_live = false;
            Transform::TouchStructure();
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component* c = object._components[i].get();
        // A component that never woke gets no OnDestroy. By now every component of the object has
        // been disabled.
        if (c->_awake && !c->_destroyed) c->OnDestroy();
        c->_destroyed = true;
        _scheduler.StopAll(c);
        _tweens.Kill(c);
        Unregister(c);
    }
    _tweens.Kill(&object.transform);
    object.transform.SetParent(nullptr, false);
}

void Engine::Register(Component* c) {
    _components.push_back(c);
    // A component without a kind record goes into both lists, as nothing says which callbacks it
    // can do without.
    if (!c->_kind || c->_kind->updates) _updaters.push_back(c);
    if (!c->_kind || c->_kind->fixedUpdates) _fixedUpdaters.push_back(c);
}

// Slots are nulled rather than erased because a Tick may be walking these lists by index; erasing
// would shift later components and make the walk skip one.
void Engine::Unregister(Component* c) {
    for (std::vector<Component*>* list : {&_components, &_updaters, &_fixedUpdaters}) {
        auto it = std::find(list->begin(), list->end(), c);
        if (it != list->end()) {
            *it = nullptr;
            _componentsDirty = true;
        }
    }
}

void Engine::UnloadScene(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    // Disable everything first, then destroy, so OnDestroy never sees a half-enabled scene.
    for (std::size_t i = 0; i < scene->_objects.size(); ++i) {
        GameObject* o = scene->_objects[i].get();
        for (std::size_t k = 0; k < o->_components.size(); ++k) {
            Component* c = o->_components[k].get();
            if (c->_live) {
                c->_live = false;
                Transform::TouchStructure();
                c->OnDisable();
            }
        }
    }
    // Destroy takes each object (and its children) out of the list.
    while (!scene->_objects.empty()) Destroy(*scene->_objects.back());
    FreeGraveyard();
    scene.reset();
}

void Engine::FreeGraveyard() {
    // Children may be freed before their parents; Transform detaches in its destructor.
    while (!_graveyard.empty()) {
        // The batch is moved out first, so objects destroyed by these destructors land in a fresh
        // graveyard and the loop picks them up.
        std::vector<std::unique_ptr<GameObject>> dead = std::move(_graveyard);
        _graveyard.clear();
        dead.clear();
    }
    CompactComponents();
}

void Engine::CompactComponents() {
    if (!_componentsDirty || _inFrame) return;
    for (std::vector<Component*>* list : {&_components, &_updaters, &_fixedUpdaters})
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    _componentsDirty = false;
}

template <class F>
void Engine::ForEachLive(const std::vector<Component*>& list, F&& f) {
    // Index loop over the size at entry: components created meanwhile wait for the next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Checked at each step, so a component disabled or destroyed by an earlier one in the same
        // pass is skipped.
        if (c && c->_live) f(*c);
    }
}

void Engine::Tick(float realSeconds) {
    if (_quit) return;
    if (realSeconds < 0.0f) realSeconds = 0.0f;
    _inFrame = true;
    Time::State& t = Time::_s;
    t.frameCount++;
    t.unscaledDeltaTime = realSeconds;
    // At a timeScale of 0 no fixed-step time builds up, yet Update still runs, with a deltaTime of
    // 0.
    t.deltaTime = realSeconds * t.timeScale;
    t.realTime += realSeconds;
    t.gameTime += t.deltaTime;

    if (_inputHook) _inputHook();

    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    // With a fixed step of 0.02 s, a 0.05 s frame runs two steps and carries 0.01 s over to the
    // next frame.
    while (t.fixedAccumulator >= t.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        ++steps;
        t.inFixedStep = true;
        ForEachLive(_fixedUpdaters, [](Component& c) {
            // Fixed steps come before the Start pass, so a component gets its first FixedUpdate in
            // a later frame than its Start.
            if (c._started) c.FixedUpdate();
        });
        if (_physicsHook) _physicsHook(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
    // With a 0.02 s step, a 0.25 s frame runs eight steps (0.16 s) and the remaining 0.09 s is
    // dropped.
    if (steps == kMaxFixedStepsPerFrame) t.fixedAccumulator = 0.0;

    // Start: also components created by other Starts in this phase. Skipped while nothing came alive
    // (every live component has started); one brought alive during the pass waits for the next frame.
    if (_startPending) {
        // Cleared before the pass, so a request raised by a Start is kept for the next frame.
        _startPending = false;
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i];
            if (c && c->_live && !c->_started) {
                c->_started = true;
                c->Start();
            }
        }
    }
    ForEachLive(_updaters, [](Component& c) {
        if (c._started) c.Update();
    });
    _scheduler.Update();
    _tweens.Update(t.deltaTime, t.unscaledDeltaTime);
    if (_renderHook) _renderHook();

    // Must be cleared before FreeGraveyard, since CompactComponents does nothing while a frame is
    // running.
    _inFrame = false;
    FreeGraveyard();
    if (_hasPendingScene) {
        _hasPendingScene = false;
        LoadSceneNow(_pendingScene);
    }
    if (_quitRequested) Quit();
}

void Engine::Pause(bool paused) {
    ForEachLive(_components, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::UnloadAll() {
    UnloadScene(_active);
    UnloadScene(_persistent);
    // A fresh, empty persistent scene keeps Find and CreateObject working, as both rely on
    // _persistent being non-null.
    _persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    _persistent->_activated = true;
}

void Engine::Quit() {
    if (_quit) return;
    // Runs before anything is unloaded, so the handlers still find both scenes whole, for example
    // to save.
    ForEachLive(_components, [](Component& c) { c.OnApplicationQuit(); });
    _quit = true;
    UnloadAll();
}

}  // namespace platform
