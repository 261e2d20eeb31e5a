#pragma once
// Pointer events on objects: a component implementing IPointerHandler on an object with colliders,
// or on any of its ancestors, receives these calls from the InputRouter:
//   OnPointerDown   pressed on one of its colliders
//   OnPointerUp     released after having been pressed on it (wherever the pointer now is)
//   OnPointerEnter / OnPointerExit   the pointer entered / left its colliders
//   OnPointerClick  released over the same object it was pressed on
//
// InputRouter runs in the engine's input phase: it asks the UI first (a press on a UI element never
// reaches the objects behind it), then casts a ray from the main camera through the pointer against
// the layers in raycastMask and delivers the calls above to the nearest object's handlers.
//
// Contracts
//   - The handler object is the nearest object, from the hit collider's object up through its
//     ancestors, with at least one active and enabled IPointerHandler; every such handler on it is
//     called, in component order. The closest hit decides: an object without handlers in front
//     hides the ones behind it.
//   - Objects are remembered by instance id and looked up each frame: one destroyed between press
//     and release (or by a handler) gets nothing more, and nothing dangles.
//   - A press that the UI takes (UiInput::Process returned true) reaches no object, nor does its
//     release; while the pointer is over a touch-taking UI element no object is hovered.
//   - Edges are ordered from the state before the frame, so a tap inside one frame gives Down, Up
//     and Click in that order.

#include <cstdint>
#include <vector>

#include "platform/Event.h"
#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {

class Engine;
class GameObject;

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerClick() {}
};

// ObjectTapCatcher: the five pointer calls as events, for systems to subscribe to.
class ObjectTapCatcher : public Component, public IPointerHandler {
public:
    Event<> OnEnter;
    Event<> OnExit;
    Event<> OnDown;
    Event<> OnUp;
    Event<> OnClick;

    void OnPointerDown() override { OnDown.Raise(); }
    void OnPointerUp() override { OnUp.Raise(); }
    void OnPointerEnter() override { OnEnter.Raise(); }
    void OnPointerExit() override { OnExit.Raise(); }
    void OnPointerClick() override { OnClick.Raise(); }
};

class InputRouter {
public:
    // Installs itself as the engine's input hook; destroy it before the engine (it removes the hook).
    explicit InputRouter(Engine& engine);
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;
    ~InputRouter();

    uint32_t raycastMask = 0xFFFFFFFFu;
    float raycastDistance = 200.0f;

    void Process();  // one input phase
    // The object whose pointer handlers are under the screen point, or null (3D objects only: it
    // does not look at the UI).
    GameObject* ObjectUnder(const Vec2& screen) const;
    // The nearest object, from `object` up, with an active and enabled IPointerHandler; or null.
    static GameObject* HandlerObjectOf(GameObject* object);

private:
    void Press(bool onUi, uint64_t underId);
    void Release(uint64_t underId);
    void Deliver(uint64_t objectId, void (IPointerHandler::*call)());

    Engine& _engine;
    // Instance ids, not pointers: the object may be destroyed between frames.
    uint64_t _pressedObject = 0;
    uint64_t _hoverObject = 0;
    bool _pressOnUi = false;
};

}  // namespace platform
