#pragma once
// Camera: a perspective camera on its object's Transform (looking along the Transform's forward, +z).
// Screen coordinates are pixels with the origin at the bottom-left; viewport coordinates are 0..1
// from the bottom-left. The backend sets the screen size; aspect = width / height.

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

// The size of the screen (window or device) in pixels; set by the backend.
struct Screen {
    static inline int width = 1080;
    static inline int height = 2340;
    static float Aspect() { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

class Camera : public Component {
public:
    float fieldOfView = 40.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 200.0f;

    void Awake() override;
    void OnDestroy() override;
    static Camera* Main();

    float Aspect() const { return Screen::Aspect(); }
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Ray ScreenPointToRay(const Vec2& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;  // z = distance along the view direction
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;  // z = distance from the camera
};

}  // namespace platform
