#pragma once
// Scene: the objects of one loaded scene, in creation order. Scenes are built by named builder
// functions registered with the Engine (see Engine::RegisterScene); objects marked to survive loads
// move to the Engine's persistent scene.

#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    // False while the builder runs: components come alive when the whole scene is built.
    bool IsActivated() const { return _activated; }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    GameObject* Find(const std::string& name) const;

private:
    friend class Engine;
    friend class GameObject;
    std::string _name;
    bool _activated = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
};

}  // namespace platform
