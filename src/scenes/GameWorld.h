#pragma once
// GameWorld: the 3D part of the game scene, built in code from content/scene/BoxLayout.json:
//   "MainCamera"   the camera (Refs::Camera), above the box on the hole's side (-z), looking down at it;
//                  BoxEnlargeSystem moves it so the box fills the band between the HUD and the hint
//                  button (BoxRefs.frame, from this layout and the UI layouts)
//   "Box"          BoxRefs and WorldLook (what is drawn, in the layout's colours); the floor (layer 9) with a
//   square opening for the hole, the side walls
//                  (BoxRefs.leftWall / rightWall, layer 11, moved by BoxEnlargeSystem), front and back
//                  walls (layer 11)
//   "Hole"         HoleRefs (the doors and the lid); the lid over the opening (layer 12: free items rest on
//   it, held-layer
//                  items pass it), the two doors under it (layer 9), the hole's bottom (layer 9, part
//                  of the floor) and the transforms HoleCenter, HoleLeftPoint, HoleRightPoint
//   "Items"        the parent of every item wrapper (LevelsRefs.itemsParent)
//   "TutorialLevel" the tutorial's item places, from the content (TutorialLevelRefs)
// and fills init.mainCamera, init.levelsRefs, init.holeRefs, init.boxRefs, init.tutorialLevelRefs.
//
// Coordinates: floor top at y = 0; box interior x in [-2.5, 2.5] on an 18:39 screen, z in [-3.5, 3.5];
// hole centre (0, 0, -2.2) with the places 0.45 to either side; seen from the camera, world -x (the
// left wall, door and place) is on the left of the screen.
//
// LoadBoxLayout is strict (every field required, sizes positive, the hole inside the floor, the
// places inside the hole, colour channels in 0..1): a bad file gives one line naming the file and the
// field. It is read with the rest of the content at start-up; BuildGameWorld builds the content's layout.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/math/Math.h"

namespace platform {
class Engine;
}

namespace GAME {

struct Content;
class GameSceneInitSystem;

// The invisible barriers' layer: it stops items but never a touch (the pointer's rays ignore it).
inline constexpr int kBarrierLayerId = 13;
// What the pointer's rays may hit: everything but the barriers.
inline constexpr uint32_t kPointerRaycastMask = ~(1u << kBarrierLayerId);

struct BoxLayout {
    platform::Vec2 floorSize{7.2f, 7.4f};  // outer extents along x and z, centred on the origin
    float floorThickness = 1.8f;           // also the depth of the hole's pit
    float interiorWidth = 5.0f;            // between the side walls' inner faces before any fitting
    float interiorLength = 7.0f;           // between the front and back walls' inner faces
    float wallThickness = 0.2f;
    float sideWallHeight = 1.0f;
    float frontWallHeight = 0.6f;  // the wall nearest to the camera, kept low so it hides nothing
    float backWallHeight = 1.0f;
    // Invisible barriers carry every wall up to this height, under an invisible ceiling: a hard push
    // must not throw an item out of the box.
    float containmentHeight = 5.0f;
    platform::Vec3 holeCenter{0.0f, 0.0f, -2.2f};
    float holeSize = 1.7f;  // side of the square opening
    float holeCoverThickness = 0.04f;
    float holeBottomThickness = 0.2f;
    float placeOffsetX = 0.45f;  // the places lie this far left and right of the centre
    float placeHeight = 0.35f;   // above the floor line
    platform::Vec3 doorSize{0.85f, 0.05f, 1.7f};
    float doorDepth = 0.1f;  // from the floor line down to the doors' top
    // The camera's tilt and lens; where it stands follows the screen's shape (BoxEnlargeSystem frames
    // the whole box into the band the UI leaves free, this far clear of the HUD, the hint button and
    // the screen's sides, in reference pixels of the UI canvas).
    platform::Vec3 cameraEulerAngles{66.0f, 0.0f, 0.0f};  // degrees
    float cameraFieldOfView = 32.0f;                      // vertical, degrees
    float frameMargin = 16.0f;
    // Linear RGB: cream floor, soft blue walls, dark slate doors (the closed hole still reads as a
    // hole) over a darker bottom.
    platform::Vec3 floorColor{0.935185671f, 0.812626719f, 0.646234989f};
    platform::Vec3 pitColor{0.0229932051f, 0.0177445058f, 0.0432976857f};  // the hole's bottom
    platform::Vec3 sideWallColor{0.26840952f, 0.578906059f, 0.852437377f};
    platform::Vec3 frontWallColor{0.325036973f, 0.646234989f, 0.893288851f};
    platform::Vec3 backWallColor{0.217637628f, 0.485435486f, 0.793110132f};
    platform::Vec3 doorColor{0.0707402825f, 0.0872430205f, 0.181162059f};
    // The table the box stands on, filling the screen around it.
    platform::Vec3 tableColor{0.7f, 0.6f, 0.7f};
};

template <class V>
void VisitFields(BoxLayout& s, V& v) {
    v("floorSize", s.floorSize);
    v("floorThickness", s.floorThickness);
    v("interiorWidth", s.interiorWidth);
    v("interiorLength", s.interiorLength);
    v("wallThickness", s.wallThickness);
    v("sideWallHeight", s.sideWallHeight);
    v("frontWallHeight", s.frontWallHeight);
    v("backWallHeight", s.backWallHeight);
    v("containmentHeight", s.containmentHeight);
    v("holeCenter", s.holeCenter);
    v("holeSize", s.holeSize);
    v("holeCoverThickness", s.holeCoverThickness);
    v("holeBottomThickness", s.holeBottomThickness);
    v("placeOffsetX", s.placeOffsetX);
    v("placeHeight", s.placeHeight);
    v("doorSize", s.doorSize);
    v("doorDepth", s.doorDepth);
    v("cameraEulerAngles", s.cameraEulerAngles);
    v("cameraFieldOfView", s.cameraFieldOfView);
    v("frameMargin", s.frameMargin);
    v("floorColor", s.floorColor);
    v("pitColor", s.pitColor);
    v("sideWallColor", s.sideWallColor);
    v("frontWallColor", s.frontWallColor);
    v("backWallColor", s.backWallColor);
    v("doorColor", s.doorColor);
    v("tableColor", s.tableColor);
}

// content.directory / "scene" / "BoxLayout.json"
std::filesystem::path BoxLayoutPath(const std::filesystem::path& contentDirectory);
// Reads and checks the layout; on failure returns false, leaves `out` as it was and puts one line in
// `error` ("content/scene/BoxLayout.json: holeSize: ...").
bool LoadBoxLayout(const std::filesystem::path& file, BoxLayout& out, std::string& error);

// Builds the world of `layout` (BuildGameWorld builds content.box).
void BuildGameWorld(platform::Engine& engine, Content& content, GameSceneInitSystem& init,
                    const BoxLayout& layout);

}  // namespace GAME
