/*
 * Turns each frame's pointer state into handler calls on scene objects. Process latches the input,
 * offers it to the UI, finds the object under the pointer, settles hover and then plays the press
 * and release edges. Press records who took the press, and Release reads that record to choose
 * between Up alone and Up with Click.
 */
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiInput.h"

namespace platform {

InputRouter::InputRouter(Engine& engine) : _engine(engine) {
    engine.SetInputHook([this] { Process(); });
}

InputRouter::~InputRouter() {
    _engine.SetInputHook(nullptr);
}

void InputRouter::Process() {
    // Must come first: the position and edges read below are the ones this call latches.
    Input::BeginFrame();
    const bool uiTook = UiInput::Process();
    const Vec2 pointer = Input::PointerPosition();
    GameObject* under = UiInput::HitTest(pointer) ? nullptr : ObjectUnder(pointer);
    const uint64_t underId = under ? under->InstanceId() : 0;

    if (underId != _hoverObject) {
        const uint64_t left = _hoverObject;
        // Stored before any handler runs. From here on only ids are used, since the Exit handler
        // may destroy the object that `under` points to.
        _hoverObject = underId;
        if (left) Deliver(left, &IPointerHandler::OnPointerExit);
        if (underId) Deliver(underId, &IPointerHandler::OnPointerEnter);
    }

    // Edges of this frame, in the order they must have happened given the state before it.
    const bool down = Input::PointerWentDown();
    const bool up = Input::PointerWentUp();
    // Both edges in one frame: held before means Up came first. Held, released, pressed and
    // released again runs Release, Press, Release, the last one because the pointer ends up not
    // pressed.
    if (down && up) {
        if (Input::PointerWasPressed()) {
            Release(underId);
            Press(uiTook, underId);
            if (!Input::IsPointerPressed()) Release(underId);
        } else {
            Press(uiTook, underId);
            Release(underId);
            if (Input::IsPointerPressed()) Press(uiTook, underId);
        }
    } else if (down) {
        Press(uiTook, underId);
    } else if (up) {
        Release(underId);
    }
}

void InputRouter::Press(bool onUi, uint64_t underId) {
    _pressOnUi = onUi;
    // A press on the UI stores 0, so sliding off the UI and releasing over an object gives it
    // neither Up nor Click.
    _pressedObject = onUi ? 0 : underId;
    if (_pressedObject) Deliver(_pressedObject, &IPointerHandler::OnPointerDown);
}

void InputRouter::Release(uint64_t underId) {
    // Copied and cleared before the handlers run, so the press is already over when they are
    // called.
    const uint64_t pressed = _pressedObject;
    const bool onUi = _pressOnUi;
    _pressedObject = 0;
    _pressOnUi = false;
    if (onUi || !pressed) return;
    Deliver(pressed, &IPointerHandler::OnPointerUp);
    if (pressed == underId) Deliver(pressed, &IPointerHandler::OnPointerClick);
}

void InputRouter::Deliver(uint64_t objectId, void (IPointerHandler::*call)()) {
    // Looked up again before each handler: one of them may destroy the object (or add components).
    for (std::size_t i = 0;; ++i) {
        GameObject* object = _engine.FindByInstanceId(objectId);
        if (!object) return;
        const auto& components = object->Components();
        if (i >= components.size()) return;
        // Indexed afresh on each pass, because a handler that adds a component may reallocate the
        // list.
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<IPointerHandler*>(c)) (handler->*call)();
    }
}

GameObject* InputRouter::HandlerObjectOf(GameObject* object) {
    for (GameObject* o = object; o;) {
        // A disabled handler does not stop the climb, so an ancestor can still receive the event.
        for (const auto& c : o->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<IPointerHandler*>(c.get())) return o;
        Transform* parent = o->transform.GetParent();
        o = parent ? &parent->GetObject() : nullptr;
    }
    return nullptr;
}

GameObject* InputRouter::ObjectUnder(const Vec2& screen) const {
    const Camera* camera = Camera::Main();
    PhysicsWorld* world = PhysicsWorld::Of(_engine);
    if (!camera || !world) return nullptr;
    RaycastHit hit;
    if (!world->Raycast(camera->ScreenPointToRay(screen), raycastDistance, raycastMask, hit) || !hit.collider)
        return nullptr;
    return HandlerObjectOf(&hit.collider->GetObject());
}

}  // namespace platform
