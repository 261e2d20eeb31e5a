#pragma once
// BoxFraming: where the camera stands so that the whole box, walls included, fills the band of the
// screen the UI leaves free (below the top HUD, above the hint button, inside the side margins) as
// large as it can, centred in that band. The camera keeps its authored orientation and field of view;
// only its position moves, so the look of the box (its tilt, its perspective) is the same on every
// screen shape, only its size on the screen follows the band.
//
// Pure maths on plain numbers, the camera convention of platform::Camera (view along `forward`,
// vertical field of view, aspect = width / height): the game frames its camera with it, and the render
// test projects with it exactly as the game does.
//
// How: with the orientation fixed, "point q lies inside the band" is linear in the camera position,
// once its distance along `forward` is fixed. So the distance is the largest one (nearest camera) for
// which every point fits along both screen axes, found by bisection; then the sideways and vertical
// offsets are chosen so that the gaps left on opposite sides of the band are equal.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/Math.h"

namespace GAME {

// The free band in normalised device coordinates (-1..1, y up): the box's projection must stay inside.
struct FrameBand {
    float left = -1.0f, right = 1.0f, bottom = -1.0f, top = 1.0f;
};

// The band of a screen of `aspect` (width / height) whose UI is laid out on a canvas `referenceWidth`
// reference pixels wide that scales with the screen's width: `top` and `bottom` are the reference
// pixels kept free at the top and the bottom of the screen, `side` at each side. On a screen so wide
// that they would take more than 70% of its height (a landscape window), both shrink alike so the box
// keeps 30% of the height.
inline FrameBand BandOnScreen(float aspect, float referenceWidth, float top, float bottom, float side) {
    // One reference pixel is width / referenceWidth screen pixels, i.e. aspect / referenceWidth of the
    // height; NDC spans 2.
    float perHeight = 2.0f * aspect / referenceWidth;
    const float perWidth = 2.0f / referenceWidth;
    constexpr float kMostReserved = 1.4f;  // 70% of the NDC height
    if ((top + bottom) * perHeight > kMostReserved) perHeight = kMostReserved / (top + bottom);
    return FrameBand{-1.0f + side * perWidth, 1.0f - side * perWidth, -1.0f + bottom * perHeight,
                     1.0f - top * perHeight};
}

// The camera position for `points` seen with the orientation `rotation`, vertical field of view
// `fieldOfViewDegrees` on a screen of `aspect`, fitted into `band`. A band with no room (inverted)
// gives the position of a band of zero size at its centre line, never a camera inside the box.
template <std::size_t N>
platform::Vec3 FrameBoxCamera(const std::array<platform::Vec3, N>& points, const platform::Quat& rotation,
                              float fieldOfViewDegrees, float aspect, const FrameBand& band) {
    using platform::Vec3;
    const Vec3 right = rotation * Vec3(1.0f, 0.0f, 0.0f), up = rotation * Vec3(0.0f, 1.0f, 0.0f),
               forward = rotation * Vec3(0.0f, 0.0f, 1.0f);
    const float tanHalf = std::tan(glm::radians(fieldOfViewDegrees) * 0.5f);
    const float band0[2] = {band.left, band.bottom};
    const float band1[2] = {std::max(band.left, band.right), std::max(band.bottom, band.top)};
    const Vec3 axes[2] = {right, up};
    const float scales[2] = {tanHalf * aspect, tanHalf};
    // Camera = o.x * right + o.y * up + d * forward. For a point q at depth z = forward.q - d, its NDC
    // coordinate along axis k is (axis.q - o_k) / (z * scale_k); it lies in [band0, band1] iff
    // o_k is in [axis.q - band1 * scale_k * z, axis.q - band0 * scale_k * z].
    float nearest = 0.0f;
    for (const Vec3& q : points) nearest = std::max(nearest, glm::dot(forward, q));
    auto range = [&](int k, float d, float& lo, float& hi) {
        lo = -1e30f;
        hi = 1e30f;
        for (const Vec3& q : points) {
            const float z = glm::dot(forward, q) - d, a = glm::dot(axes[k], q);
            lo = std::max(lo, a - band1[k] * scales[k] * z);
            hi = std::min(hi, a - band0[k] * scales[k] * z);
        }
    };
    auto fits = [&](float d) {
        float lo = 0.0f, hi = 0.0f;
        for (int k = 0; k < 2; ++k) {
            range(k, d, lo, hi);
            if (lo > hi) return false;
        }
        return true;
    };
    // Far enough that everything fits (each step back doubles the room), then bisect towards the box.
    float farD = -1.0f;
    for (const Vec3& q : points) farD = std::min(farD, glm::dot(forward, q) - 1.0f);
    for (int i = 0; i < 60 && !fits(farD); ++i) farD = farD * 2.0f - 1.0f;
    float nearD = nearest;  // the camera in the box's front plane never fits
    for (int i = 0; i < 60; ++i) {
        const float mid = 0.5f * (farD + nearD);
        (fits(mid) ? farD : nearD) = mid;
    }
    const float d = farD;
    // Equal gaps on opposite sides: the gap on the high side grows with o_k, the one on the low side
    // shrinks; bisect on their difference.
    float offset[2] = {0.0f, 0.0f};
    for (int k = 0; k < 2; ++k) {
        float lo = 0.0f, hi = 0.0f;
        range(k, d, lo, hi);
        for (int i = 0; i < 50; ++i) {
            const float o = 0.5f * (lo + hi);
            float highest = -1e30f, lowest = 1e30f;
            for (const Vec3& q : points) {
                const float v = (glm::dot(axes[k], q) - o) / ((glm::dot(forward, q) - d) * scales[k]);
                highest = std::max(highest, v);
                lowest = std::min(lowest, v);
            }
            ((band1[k] - highest) > (lowest - band0[k]) ? hi : lo) = o;
        }
        offset[k] = 0.5f * (lo + hi);
    }
    return right * offset[0] + up * offset[1] + forward * d;
}

// The eight corners of the box from (min) to (max).
inline std::array<platform::Vec3, 8> BoxCorners(const platform::Vec3& min, const platform::Vec3& max) {
    std::array<platform::Vec3, 8> c;
    for (int i = 0; i < 8; ++i)
        c[static_cast<std::size_t>(i)] =
            platform::Vec3(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
    return c;
}

}  // namespace GAME
