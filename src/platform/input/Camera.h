#pragma once
// Camera: a perspective camera on its object's Transform (looking along the Transform's forward, +z).
// Screen coordinates are pixels with the origin at the bottom-left; viewport coordinates are 0..1
// from the bottom-left. The backend sets the screen size; aspect = width / height.
//
// Convention (as level designers read a scene: x right, y up, z away from the viewer):
//   forward = rotation * (0, 0, 1), up = rotation * (0, 1, 0), right = rotation * (1, 0, 0): a camera
//   looking along +z sees +x on its right. The view matrix is glm::lookAtLH(position,
//   position + forward, up) and the projection glm::perspectiveLH_NO with the vertical fieldOfView,
//   Screen::Aspect(), nearClip and farClip (OpenGL clip depth -1..1). Renderers must draw with
//   exactly these matrices so that what is seen is what the pointer picks.
//   ScreenPointToRay starts on the near plane; "z" of the viewport / screen points is the depth
//   along forward (not the straight distance), so WorldToViewportPoint and ViewportToWorldPoint
//   invert each other.
//   Main() is the most recently awoken camera that is active and enabled, of the current engine;
//   null if there is none. A camera leaves that list when its object is destroyed.

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

// The size of the screen (window or device) in pixels; set by the backend.
struct Screen {
    static inline int width = 1080;
    static inline int height = 2340;
    static float Aspect() {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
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
