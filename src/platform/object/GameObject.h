#pragma once
// GameObject: a named, layered node with a Transform and components. Created and destroyed through the
// Engine (Engine::CreateObject / Engine::Destroy); components are added with AddComponent<T>().

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Transform.h"

namespace platform {

class Scene;
class Engine;

class GameObject {
public:
    GameObject(Engine& engine, Scene* scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    int layer = 0;
    Transform transform{this};

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        static_cast<Component&>(ref)._kind = &ComponentKind::Of<T>();
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const;
    void SetActive(bool active);

    // Marks the object (and its children) to survive scene loads.
    void DontDestroyOnLoad();
    bool SurvivesLoads() const { return _survivesLoads; }
    bool IsDestroyed() const { return _destroyed; }

    // Unique for the engine's lifetime, never reused: a safe way to remember an object across frames
    // (Engine::FindByInstanceId returns null once it is destroyed).
    uint64_t InstanceId() const { return _instanceId; }

    Engine& GetEngine() const { return _engine; }
    Scene* GetScene() const { return _scene; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);
    // Brings every component to the right enabled state after an activity change.
    void RefreshLiveness();

    Engine& _engine;
    Scene* _scene;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _survivesLoads = false;
    bool _destroyed = false;
    uint64_t _instanceId = 0;
};

}  // namespace platform
