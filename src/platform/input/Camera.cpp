/*
 * Converts between world, viewport and screen coordinates and picks the camera to use. Awake and
 * OnDestroy keep a list of cameras shared by all engines, which Main searches. The conversions
 * take position and axes from FrameOf and scale them by the tangent of half the field of view and
 * the aspect. They must stay in step with ViewMatrix and ProjectionMatrix, or picking would no
 * longer match the picture.
 */
#include "platform/input/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"

namespace platform {

namespace {

std::vector<Camera*>& Awoken() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// At least 1, so the pixel conversions never divide by zero.
float ScreenW() {
    return static_cast<float>(std::max(Screen::width, 1));
}
float ScreenH() {
    return static_cast<float>(std::max(Screen::height, 1));
}

// The camera's frame in world space, matching glm::lookAtLH(position, position + forward, up).
struct Frame {
    Vec3 position;
    Vec3 right;
    Vec3 up;
    Vec3 forward;
};

Frame FrameOf(const Transform& t) {
    // Normalized because a rotation that is not of unit length would give axes that are not
    // either, and every projection below relies on unit axes.
    const Quat r = glm::normalize(t.GetRotation());
    return Frame{t.GetPosition(), r * Vec3(1.0f, 0.0f, 0.0f), r * Vec3(0.0f, 1.0f, 0.0f),
                 r * Vec3(0.0f, 0.0f, 1.0f)};
}

}  // namespace

void Camera::Awake() {
    Awoken().push_back(this);
}

// Without this, Main would follow a pointer to a freed camera.
void Camera::OnDestroy() {
    auto& cameras = Awoken();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::Main() {
    const Engine* current = Engine::HasCurrent() ? &Engine::Current() : nullptr;
    const auto& cameras = Awoken();
    // Walks from the newest to the oldest. With no current engine, a camera of any engine can be
    // returned.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        Camera* c = *it;
        if (current && &c->GetObject().GetEngine() != current) continue;
        if (c->IsActiveAndEnabled()) return c;
    }
    return nullptr;
}

Mat4 Camera::ViewMatrix() const {
    const Frame f = FrameOf(GetTransform());
    return glm::lookAtLH(f.position, f.position + f.forward, f.up);
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Frame f = FrameOf(GetTransform());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Maps pixels to -1..1: on a screen 1080 wide, x = 810 gives 0.5.
    const float nx = 2.0f * screen.x / ScreenW() - 1.0f;
    const float ny = 2.0f * screen.y / ScreenH() - 1.0f;
    // Direction to the point at depth 1 along forward.
    const Vec3 d = f.forward + f.right * (nx * tanHalf * Aspect()) + f.up * (ny * tanHalf);
    Ray ray;
    // d is still unnormalized here and has length 1 along forward, so d * nearClip ends exactly on
    // the near plane. Normalizing first would pull rays near the edges short of it.
    ray.origin = f.position + d * nearClip;
    ray.direction = glm::normalize(d);
    return ray;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Frame f = FrameOf(GetTransform());
    const Vec3 d = world - f.position;
    float z = glm::dot(d, f.forward);
    // The unclamped value is what gets returned. Behind the camera it is negative and x and y come
    // out mirrored, so callers must check its sign.
    const float depth = z;
    if (std::fabs(z) < 1e-6f) z = z < 0.0f ? -1e-6f : 1e-6f;  // on the camera's plane: far off screen
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float nx = glm::dot(d, f.right) / (z * tanHalf * Aspect());
    const float ny = glm::dot(d, f.up) / (z * tanHalf);
    return Vec3((nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, depth);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 v = WorldToViewportPoint(world);
    return Vec3(v.x * ScreenW(), v.y * ScreenH(), v.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const Frame f = FrameOf(GetTransform());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float nx = viewport.x * 2.0f - 1.0f;
    const float ny = viewport.y * 2.0f - 1.0f;
    const float z = viewport.z;
    // The sideways offsets grow with depth: at a 90 degree field of view, viewport (0.5, 1, 10)
    // lies 10 forward and 10 up. At z = 0 every x and y gives the camera's position.
    return f.position + f.forward * z + f.right * (nx * tanHalf * Aspect() * z) + f.up * (ny * tanHalf * z);
}

}  // namespace platform
