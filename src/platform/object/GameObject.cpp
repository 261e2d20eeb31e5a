/*
 * Turns changes of activity, of enabled flags and of the component list into lifecycle hooks.
 * SetActive, SetEnabled and Attach record their change first and then call RefreshLiveness, which
 * compares what each component should be with its _live flag, calls the hooks for the difference
 * and goes on to the children. Routine calls are passed to the engine's scheduler with the
 * component as the key.
 */
#include "platform/object/GameObject.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/Engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, Scene* scene, std::string objectName)
    : name(std::move(objectName)), _engine(engine), _scene(scene) {}

GameObject::~GameObject() = default;

int ComponentKind::NextLookup() {
    static std::atomic<int> next{0};
    // Relaxed order is enough, as only the uniqueness of the number matters. Indices 0 to 63 have
    // a slot in isA; from 64 on ComponentAs casts.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Transform& Component::GetTransform() const {
    return _object->transform;
}

bool GameObject::IsActiveInHierarchy() const {
    if (!_activeSelf || _destroyed) return false;
    const Transform* parent = transform.GetParent();
    return parent ? parent->GetObject().IsActiveInHierarchy() : true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Transform::TouchStructure();
    RefreshLiveness();
}

void GameObject::DontDestroyOnLoad() {
    if (_survivesLoads) return;
    _survivesLoads = true;
    _engine.MoveToPersistent(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Set before RefreshLiveness below, because Awake may already call GetTransform, which
    // dereferences _object.
    c->_object = this;
    _components.push_back(std::move(component));
    Transform::TouchStructure();
    _engine.Register(c);
    RefreshLiveness();
}

void GameObject::RefreshLiveness() {
    // Index loop, and activity read afresh for every component: a hook may add components to this
    // object or deactivate it.
    auto isActive = [this] { return (_scene == nullptr || _scene->IsActivated()) && IsActiveInHierarchy(); };
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroyed) continue;
        if (isActive() && !c->_awake) {
            // Each flag changes before its hook runs, so a nested refresh, such as SetActive
            // called inside Awake, does not run the same hook twice.
            c->_awake = true;
            c->Awake();
        }
        // Evaluated after Awake, which may have disabled the component or deactivated the object;
        // OnEnable is then left out.
        const bool shouldBeLive = isActive() && c->_enabled && !_destroyed;
        if (shouldBeLive && !c->_live) {
            c->_live = true;
            Transform::TouchStructure();
            _engine._startPending = true;
            c->OnEnable();
        } else if (!shouldBeLive && c->_live) {
            c->_live = false;
            Transform::TouchStructure();
            c->OnDisable();
        }
    }
    if (!isActive()) {
        // A deactivated object's routines end, as its behaviour stops; one that a hook deactivated
        // also disables what the loop above had already enabled.
        for (const auto& c : _components) {
            if (c->_live) {
                c->_live = false;
                Transform::TouchStructure();
                c->OnDisable();
            }
            _engine.Routines().StopAll(c.get());
        }
    }
    // A copy, as a hook may reparent; on the stack for the usual few children, so showing a panel or
    // an effect allocates nothing.
    const std::vector<Transform*>& live = transform.Children();
    const std::size_t n = live.size();
    if (n == 0) return;
    Transform* few[16];
    std::vector<Transform*> many;
    Transform* const* children = few;
    // 16 children still fit the array; 17 are copied to the vector.
    if (n <= std::size(few)) {
        std::copy(live.begin(), live.end(), few);
    } else {
        many = live;
        children = many.data();
    }
    // A child whose own _activeSelf is false stays inactive when this object comes back.
    for (std::size_t i = 0; i < n; ++i) children[i]->GetObject().RefreshLiveness();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Transform::TouchStructure();
    // Without an object the flag is only stored; the refresh in Attach reads it later.
    if (_object) _object->RefreshLiveness();
}

bool Component::IsActiveAndEnabled() const {
    // True inside OnEnable already, false inside the first Awake and inside OnDisable.
    return _live;
}

RoutineId Component::StartRoutine(Routine routine) {
    return _object->GetEngine().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    _object->GetEngine().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    _object->GetEngine().Routines().StopAll(this);
}

Scene::~Scene() = default;

GameObject* Scene::Find(const std::string& objectName) const {
    // Of several objects with the same name the first in _objects is returned, active or not.
    for (const auto& o : _objects)
        if (!o->IsDestroyed() && o->name == objectName) return o.get();
    return nullptr;
}

}  // namespace platform
