/*
 * Computes world values by recursing up the parent chain on each read, with nothing cached, so a
 * change to an ancestor shows at once. The world setters convert through the parent and store only
 * local values. Reparenting and destruction update both ends of the parent link and bump the
 * shared structure version.
 */
#include "platform/object/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Transform::~Transform() {
    TouchStructure();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (Transform* child : _children) child->_parent = nullptr;
}

Mat4 Transform::LocalToWorld() const {
    // Applied right to left: with scale 2 and position (5,0,0), local (1,0,0) becomes (7,0,0).
    Mat4 local = glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                 glm::scale(Mat4(1.0f), localScale);
    return _parent ? _parent->LocalToWorld() * local : local;
}

Vec3 Transform::GetPosition() const {
    return _parent ? _parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vec3& world) {
    localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

Quat Transform::GetRotation() const {
    return _parent ? _parent->GetRotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quat& world) {
    localRotation = _parent ? glm::inverse(_parent->GetRotation()) * world : world;
}

Vec3 Transform::GetLossyScale() const {
    // Multiplies per component and ignores rotation, so a rotated child under a non-uniform parent
    // gets an approximation.
    return _parent ? _parent->GetLossyScale() * localScale : localScale;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.0f));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent || parent == this) return;
    TouchStructure();
    // Read before relinking, since these getters go through the old parent.
    const Vec3 pos = GetPosition();
    const Quat rot = GetRotation();
    const Vec3 scale = GetLossyScale();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    if (keepWorld) {
        SetPosition(pos);
        SetRotation(rot);
        const Vec3 parentScale = _parent ? _parent->GetLossyScale() : Vec3(1.0f);
        // World scale 6 under a parent of scale 2 stores 3.
        localScale = scale / parentScale;
    }
}

}  // namespace platform
