#pragma once
// BoxEnlargeSystem: fits the box to the screen's shape at the start of every level, and again in the
// frame the screen's shape changes (a resized window), so the walls follow the new shape at once.
//
// Handles Levels.StartLevel (EnlargeBox): the left wall goes to world x = -left and the right wall to
// x = +right (y and z kept), where left / right interpolate ItemsSettings.boxLeftWallOffsetFor18x39And3x4
// / boxRigthWallOffsetFor18x39And3x4 by the screen-shape factor of Refs::Camera's aspect.
// Raises nothing.
//
// The screen-shape factor (shared with the drag limits of ItemsMovementSystem): 0 on an 18:39 screen,
// 1 on a 3:4 screen, linear in the aspect between them and clamped outside.
//
// It also frames the camera (FrameCamera): the camera moves (orientation and field of view kept) so the
// whole box, its walls where this screen shape puts them, fills the band Refs::Box->frame leaves free
// between the top HUD and the hint button (BoxFraming.h). It does so in the first frame, in every frame
// the screen's shape changes and after every fitting, so the lobby's box and a level's box are framed
// alike and a level start never moves the camera.

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace GAME {

// t = (aspect - 18/39) / (3/4 - 18/39), clamped to [0, 1].
float ScreenShapeFactor(float aspect);
// v.x at t = 0 (18:39), v.y at t = 1 (3:4).
inline float InterpolateByScreenShape(const platform::Vec2& v, float t) {
    return v.x + (v.y - v.x) * t;
}
// The factor of the current main camera (Refs::Camera), 0 when there is none.
float CurrentScreenShapeFactor();

class BoxEnlargeSystem : public platform::System {
public:
    void EnlargeBox();
    void FrameCamera();
    void Update() override;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    float _fittedAspect = 0.0f;  // the camera aspect the walls were last placed for (0: never)
    float _framedAspect = 0.0f;  // the camera aspect the camera was last framed for (0: never)
};

}  // namespace GAME
