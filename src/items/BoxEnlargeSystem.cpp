/*
 * Turns the camera's aspect into one blend factor, places the two side walls by it and moves the
 * camera to frame the result. Two remembered aspects drive the per-frame check: one for the last
 * framing, one for the last wall fitting. Framing can run before any level has started, while
 * walls are refitted on a shape change only after a first fitting.
 */
#include "items/BoxEnlargeSystem.h"

#include <algorithm>

#include "core/Events.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "items/BoxFraming.h"
#include "items/BoxRefs.h"
#include "items/ItemsSettings.h"
#include "platform/input/Camera.h"
#include "platform/object/Transform.h"

namespace GAME {

namespace {
constexpr float kAspect18x39 = 0.46153846f;
constexpr float kAspectRange = 0.28846154f;  // 3/4 - 18/39
}  // namespace

float ScreenShapeFactor(float aspect) {
    // A 9:16 screen has aspect 0.5625, so the factor is (0.5625 - 0.4615) / 0.2885 = 0.35.
    return std::clamp((aspect - kAspect18x39) / kAspectRange, 0.0f, 1.0f);
}

float CurrentScreenShapeFactor() {
    return Refs::Camera ? ScreenShapeFactor(Refs::Camera->Aspect()) : 0.0f;
}

void BoxEnlargeSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&BoxEnlargeSystem::EnlargeBox>(Events::Levels.StartLevel, this);
}

void BoxEnlargeSystem::Update() {
    if (!Refs::Camera) return;
    // The stored aspect starts at 0, so the first update frames the camera. If FrameCamera returns
    // early the aspect is not stored, and the next frame tries again.
    if (Refs::Camera->Aspect() != _framedAspect) FrameCamera();
    // Only a box that was fitted once follows the screen: before the first level it is not in use.
    if (_fittedAspect == 0.0f) return;
    if (Refs::Camera->Aspect() != _fittedAspect) EnlargeBox();
}

void BoxEnlargeSystem::FrameCamera() {
    if (!Refs::Camera || !Refs::Box || !Settings::Items) return;
    const BoxRefs::Frame& f = Refs::Box->frame;
    // BandOnScreen divides by this width, so zero must stop here.
    if (f.referenceWidth <= 0.0f) return;
    const float aspect = Refs::Camera->Aspect();
    _framedAspect = aspect;
    // The walls where this shape puts them (the lobby's box before its first fitting too).
    const ItemsSettings& settings = *Settings::Items;
    const float t = ScreenShapeFactor(aspect);
    // The offsets locate the walls' middles; half the thickness reaches their outer faces. An
    // offset of 2 with a thickness of 0.4 puts the face at 2.2.
    const float half = f.wallThickness * 0.5f;
    const platform::Vec3 min(-InterpolateByScreenShape(settings.boxLeftWallOffsetFor18x39And3x4, t) - half,
                             f.bottomY, f.nearZ);
    const platform::Vec3 max(InterpolateByScreenShape(settings.boxRigthWallOffsetFor18x39And3x4, t) + half,
                             f.topY, f.farZ);
    platform::Transform& camera = Refs::Camera->GetTransform();
    // The rotation is set first because the fit below reads it back from the camera.
    camera.SetEulerAngles(f.cameraEulerAngles);
    camera.SetPosition(FrameBoxCamera(BoxCorners(min, max), camera.GetRotation(), Refs::Camera->fieldOfView,
                                      aspect,
                                      BandOnScreen(aspect, f.referenceWidth, f.top, f.bottom, f.side)));
}

void BoxEnlargeSystem::EnlargeBox() {
    // Stored so that Update does not fit again until the aspect changes. Without a camera it stays
    // as it was and the walls use factor 0.
    if (Refs::Camera) _fittedAspect = Refs::Camera->Aspect();
    const ItemsSettings& settings = *Settings::Items;
    const float t = CurrentScreenShapeFactor();
    const float left = InterpolateByScreenShape(settings.boxLeftWallOffsetFor18x39And3x4, t);
    const float right = InterpolateByScreenShape(settings.boxRigthWallOffsetFor18x39And3x4, t);
    platform::Transform& leftWall = *Refs::Box->leftWall;
    platform::Transform& rightWall = *Refs::Box->rightWall;
    platform::Vec3 p = leftWall.GetPosition();
    leftWall.SetPosition({-left, p.y, p.z});
    p = rightWall.GetPosition();
    rightWall.SetPosition({right, p.y, p.z});
    // The framing works from the offsets, not from the wall transforms, so moving the walls does
    // not change its result.
    FrameCamera();
}

}  // namespace GAME
