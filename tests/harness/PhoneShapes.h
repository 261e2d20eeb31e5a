#pragma once
// PhoneShapes: what the layout tests share. They build the game once per phone shape, portrait at
// 1080 px wide from 9:16 to 9:21, and compare screen rectangles.
//
//   ForEachPhoneShape([](int height) { GameHarness h; ... });   // Screen is 1080 x height inside

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Refs.h"
#include "platform/input/Camera.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace GAME::test {

inline constexpr int kPhoneWidth = 1080;
inline constexpr int kPhoneHeights[] = {1920, 2340, 2520};  // 9:16, 9:19.5, 9:21

// Runs `body(height)` once per shape with platform::Screen at kPhoneWidth x height (named in the
// failures); the screen size is restored afterwards. A fatal failure ends that shape only.
// Sets platform::Screen for as long as it lives, then puts the size before it back.
struct ScreenSize {
    int width = platform::Screen::width, height = platform::Screen::height;
    ScreenSize() = default;
    ScreenSize(int w, int h) {
        platform::Screen::width = w;
        platform::Screen::height = h;
    }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;
    ~ScreenSize() {
        platform::Screen::width = width;
        platform::Screen::height = height;
    }
};

template <class Body>
void ForEachPhoneShape(Body&& body) {
    const ScreenSize restore;
    for (int height : kPhoneHeights) {
        SCOPED_TRACE(::testing::Message() << kPhoneWidth << "x" << height);
        platform::Screen::width = kPhoneWidth;
        platform::Screen::height = height;
        body(height);
    }
}

inline platform::Rect ScreenRectOf(const platform::Component& c) {
    return c.GetObject().GetComponent<platform::RectTransform>()->GetScreenRect();
}

inline bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

inline bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// The box's lowest and highest screen y: the floor's corners at the floor and at the walls' height.
struct ScreenSpan {
    float bottom = 0.0f, top = 0.0f;
};
inline ScreenSpan BoxOnScreen() {
    ScreenSpan span{static_cast<float>(platform::Screen::height), 0.0f};
    for (float x : {-3.6f, 3.6f})
        for (float z : {-3.7f, 3.7f})
            for (float y : {0.0f, 1.0f}) {
                const float sy = Refs::Camera->WorldToScreenPoint(platform::Vec3(x, y, z)).y;
                span.bottom = std::min(span.bottom, sy);
                span.top = std::max(span.top, sy);
            }
    return span;
}

}  // namespace GAME::test
