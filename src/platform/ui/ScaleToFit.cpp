/*
 * Compares how far the content reaches from the centre with the room the holder leaves, and writes
 * the resulting uniform shrink to the object's own local scale when it differs.
 */
#include "platform/ui/ScaleToFit.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

float ScaleToFit::FitScale() const {
    const RectTransform* holder = GetObject().GetComponent<RectTransform>();
    if (!holder || !content) return 1.0f;
    const Vec2 room = holder->GetSize() * 0.5f - Vec2(margin);
    const Vec2 offset = content->GetAnchoredPosition();
    const Vec2 half = content->GetSize() * 0.5f;
    // Farthest reach on each axis: half height 1000 at offset 100 needs 1100, so a room of 990
    // gives 0.9.
    const Vec2 need(std::abs(offset.x) + half.x, std::abs(offset.y) + half.y);
    if (!(need.x > 0.0f && need.y > 0.0f) || !(room.x > 0.0f && room.y > 0.0f)) return 1.0f;
    return std::min({1.0f, room.x / need.x, room.y / need.y});
}

void ScaleToFit::Fit() {
    const float s = FitScale();
    Vec3& scale = GetObject().transform.localScale;
    if (scale.x != s || scale.y != s) scale = Vec3(s, s, 1.0f);
}

}  // namespace platform
