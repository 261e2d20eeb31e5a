#include "app/Shots.h"

#include <algorithm>
#include <system_error>

#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "items/HoleRefs.h"
#include "levels/TutorialViewRefs.h"

#include "platform/ui/Graphic.h"
#include "levels/ItemModelRefs.h"
#include "platform/engine/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/services/Log.h"

namespace GAME {

namespace {

platform::MeshPart::Shape ShapeOf(PartShape s) {
    switch (s) {
        case PartShape::Box: return platform::MeshPart::Shape::Box;
        case PartShape::Sphere: return platform::MeshPart::Shape::Sphere;
        case PartShape::Cylinder: return platform::MeshPart::Shape::Cylinder;
        case PartShape::Cone: return platform::MeshPart::Shape::Cone;
        case PartShape::Torus: return platform::MeshPart::Shape::Torus;
        case PartShape::Capsule: return platform::MeshPart::Shape::Capsule;
    }
    return platform::MeshPart::Shape::Box;
}

void FeedScene(const platform::Scene& scene, platform::Renderer& renderer) {
    for (const auto& object : scene.Objects()) {
        if (!object || object->IsDestroyed() || !object->IsActiveInHierarchy()) continue;
        const ItemMesh* mesh = object->GetComponent<ItemMesh>();
        if (!mesh || !mesh->IsEnabled() || !mesh->recipe) continue;
        if (!renderer.HasMesh(mesh->recipe)) {
            std::vector<platform::MeshPart> parts;
            for (const ItemPart& p : mesh->recipe->parts)
                parts.push_back(platform::MeshPart{ShapeOf(p.shape), p.size, p.position, p.rotation, p.color});
            renderer.BuildMesh(mesh->recipe, parts);
        }
        renderer.SubmitItem(mesh->recipe, object->transform.LocalToWorld());
    }
}

}  // namespace

void FeedItems(platform::Engine& engine, platform::Renderer& renderer) {
    if (engine.ActiveScene()) FeedScene(*engine.ActiveScene(), renderer);
    FeedScene(engine.PersistentScene(), renderer);
}

Shots::Shots(std::filesystem::path directory, platform::Engine& engine, platform::Renderer& renderer)
    : _directory(std::move(directory)), _engine(engine), _renderer(renderer) {
    std::error_code ec;
    std::filesystem::create_directories(_directory, ec);
    _subscriptions.On<&Shots::OnShow>(Events::Views.Show, this);
    _subscriptions.On<&Shots::OnLevelGenerated>(Events::Levels.LevelGenerated, this);
    _subscriptions.On<&Shots::OnCatch>(Events::Items.Catch, this);
    _subscriptions.On<&Shots::OnMatched>(Events::Items.Matched, this);
}

Shots::~Shots() { _subscriptions.Clear(); }

void Shots::Schedule(const char* name, float delay, Wait wait, float timeout, bool holdBot) {
    if (std::find(_written.begin(), _written.end(), name) != _written.end()) return;
    for (const Pending& p : _pending)
        if (p.name == name) return;
    _pending.push_back(Pending{name, delay, wait, timeout, holdBot});
}

bool Shots::Ready(const Pending& p) const {
    if (p.remaining > 0.0f) return false;
    if (p.wait == Wait::Time || p.timeout <= 0.0f) return true;
    if (p.wait == Wait::HandVisible) {
        const platform::Image* image = Refs::TutorialView ? Refs::TutorialView->handImage : nullptr;
            return image && image->GetObject().IsActiveInHierarchy() && image->EffectiveAlpha() > 0.9f;
    }
    // Doors: open when the left door has slid away from where it was at the match.
    if (!Refs::Hole || !Refs::Hole->leftDoor) return true;
    return glm::distance(Refs::Hole->leftDoor->GetPosition(), _doorsClosedAt) > 0.3f;
}

void Shots::OnShow(EnumView view) {
    switch (view) {
        case EnumView::Lobby: Schedule("lobby", 0.6f, Wait::Time, 0.0f, true); break;
        case EnumView::Tutorial: Schedule("tutorial", 0.3f, Wait::HandVisible, 4.0f, true); break;
        case EnumView::LevelComplete: Schedule("level-complete", 0.35f); break;
        case EnumView::LevelFailed: Schedule("level-failed", 0.35f); break;
        default: break;
    }
}

// The play moments come from an ordinary level, so that its UI (the timer) is in the picture; the
// tutorial level has tutorial.png. The tutorial's game state ends at its first match, the level later,
// so the kind of level is taken when it is built.
void Shots::OnLevelGenerated() {
    _ordinaryLevel = !GameStatesSystem::Has(EnumGameState::Tutorial);
    if (_ordinaryLevel) Schedule("level-start", 1.0f);
}
void Shots::OnCatch(int) {
    if (_ordinaryLevel) Schedule("dragging", 0.2f);
}
void Shots::OnMatched() {
    if (!_ordinaryLevel) return;
    // Matched follows every placement check; the doors moving tells that a pair really sinks.
    if (Refs::Hole && Refs::Hole->leftDoor) _doorsClosedAt = Refs::Hole->leftDoor->GetPosition();
    Schedule("match", 0.0f, Wait::DoorsOpen, 30.0f);
}

bool Shots::HoldsBot() const {
    return std::any_of(_pending.begin(), _pending.end(), [](const Pending& p) { return p.holdBot; });
}

bool Shots::DueWithin(float seconds) const {
    return std::any_of(_pending.begin(), _pending.end(),
                       [&](const Pending& p) { return p.remaining <= seconds && p.wait == Wait::Time; }) ||
           std::any_of(_pending.begin(), _pending.end(), [](const Pending& p) { return p.wait != Wait::Time; });
}

void Shots::AfterFrame(float seconds) {
    for (size_t i = 0; i < _pending.size();) {
        Pending& p = _pending[i];
        if (p.remaining > 0.0f) p.remaining -= seconds;
        else p.timeout -= seconds;
        if (Ready(p)) {
            const std::string name = _pending[i].name;
            _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
            Write(name);
        } else {
            ++i;
        }
    }
}

bool Shots::Write(const std::string& name) {
    const std::filesystem::path path = _directory / (name + ".png");
    if (!_renderer.SaveScreenshot(path.string())) {
        platform::Log::Error("cannot write the screenshot " + path.string());
        return false;
    }
    platform::Log::Info("screenshot: " + path.string());
    if (std::find(_written.begin(), _written.end(), name) == _written.end()) _written.push_back(name);
    return true;
}

}  // namespace GAME
