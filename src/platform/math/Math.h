#pragma once
// Engine math: GLM vectors and quaternions, and the colour type shared by UI, tweens and the renderer.

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA in 0..1; alpha is what fades change.
using Color = glm::vec4;

// Euler angles in degrees, applied Z then X then Y (yaw outermost), as a level designer reads them.
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);

}  // namespace platform
