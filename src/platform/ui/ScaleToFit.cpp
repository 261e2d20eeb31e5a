/*
 * Shrinks an object uniformly until its content, offset included, fits inside the object's own
 * rectangle less a margin; it never enlarges past 1. Fit drives the work: Unchanged compares the
 * current inputs with the kept ones, and on a difference FitScale computes a new factor and
 * Remember stores what it was computed from. Otherwise the kept factor is applied again.
 */
#include "platform/ui/ScaleToFit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/input/Camera.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Works in half extents, and the tighter axis decides. With a holder 1000 wide, margin 50, and
// content 1000 wide offset by 100, room is 450, need is 600 and the factor 0.75.
float ScaleToFit::FitScale() const {
    const RectTransform* holder = GetObject().GetComponent<RectTransform>();
    if (!holder || !content) return 1.0f;
    const Vec2 room = holder->GetSize() * 0.5f - Vec2(margin);
    const Vec2 offset = content->GetAnchoredPosition();
    const Vec2 half = content->GetSize() * 0.5f;
    const Vec2 need(std::abs(offset.x) + half.x, std::abs(offset.y) + half.y);
    // The negated comparisons also catch NaN, which would pass a plain <= 0 test.
    if (!(need.x > 0.0f && need.y > 0.0f) || !(room.x > 0.0f && room.y > 0.0f)) return 1.0f;
    return std::min({1.0f, room.x / need.x, room.y / need.y});
}

void ScaleToFit::Read(Link& link) {
    const RectTransform& rt = *link.rect;
    link.anchorMin = rt.anchorMin;
    link.anchorMax = rt.anchorMax;
    link.pivot = rt.pivot;
    link.sizeDelta = rt.sizeDelta;
    link.canvasScale = link.canvas ? link.canvas->ScaleFactor() : 0.0f;
}

// Compares bits, so a NaN input equals itself and doesn't force a new fit at every call.
bool ScaleToFit::Same(const Link& a, const Link& b) {
    auto bits = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return bits(a.anchorMin, b.anchorMin) && bits(a.anchorMax, b.anchorMax) && bits(a.pivot, b.pivot) &&
           bits(a.sizeDelta, b.sizeDelta) && bits(a.canvasScale, b.canvasScale);
}

// A size depends on the anchors of every rectangle above it, so both chains are followed to the
// top.
void ScaleToFit::Gather() {
    _links.clear();
    auto chain = [this](const RectTransform* rt) {
        for (; rt; rt = rt->ParentRect()) {
            // The content is usually under the holder: the rest of the way up is there already.
            for (const Link& l : _links)
                if (l.rect == rt) return;
            _links.push_back(Link{rt, rt->RootCanvas()});
        }
    };
    chain(content);
    chain(GetObject().GetComponent<RectTransform>());
    _readVersion = Transform::StructureVersion();
}

// The version is checked before the links are read: their pointers belong to the structure they
// were gathered from.
bool ScaleToFit::Unchanged() const {
    if (!_read || _readVersion != Transform::StructureVersion() || _readContent != content) return false;
    if (std::memcmp(&_readMargin, &margin, sizeof margin) != 0) return false;
    if (_readWidth != Screen::width || _readHeight != Screen::height) return false;
    if (content) {
        const Vec2 local(content->GetTransform().localPosition);
        // The stamp catches a new layout record that leaves the local position as it was.
        if (std::memcmp(&_readLocal, &local, sizeof local) != 0 || _readStamp != content->LayoutStamp())
            return false;
    }
    for (const Link& was : _links) {
        Link now{was.rect, was.canvas};
        Read(now);
        if (!Same(now, was)) return false;
    }
    return true;
}

void ScaleToFit::Remember() {
    if (_readVersion != Transform::StructureVersion() || _readContent != content || !_read) Gather();
    for (Link& link : _links) Read(link);
    _readContent = content;
    _readMargin = margin;
    _readWidth = Screen::width;
    _readHeight = Screen::height;
    if (content) {
        _readLocal = Vec2(content->GetTransform().localPosition);
        _readStamp = content->LayoutStamp();
    }
    _read = true;
}

void ScaleToFit::Fit() {
    if (!Unchanged()) {
        _fit = FitScale();
        Remember();
    }
    const float s = _fit;
    Vec3& scale = GetObject().transform.localScale;
    if (scale.x != s || scale.y != s) scale = Vec3(s, s, 1.0f);
}

}  // namespace platform
