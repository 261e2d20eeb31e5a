/*
 * Loads and checks the box layout, then turns it into the static world of the game scene: camera,
 * floor around a square opening, walls, unseen containment, hole with lid and doors, and the root
 * for items. LoadBoxLayout rejects values that would break the geometry, and BuildGameWorld relies
 * on those checks rather than repeating them. The same boxes serve collision and look, because
 * WorldLook is given pointers to the colliders and a colour per shape. Other systems reach the
 * result through the pointers written into init, which point into components owned by the scene's
 * objects.
 */
#include "scenes/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/json/NlohmannJson.h"

#include "core/ContentReader.h"
#include "core/GameSceneInitSystem.h"
#include "core/Layers.h"
#include "items/BoxRefs.h"
#include "items/HoleRefs.h"
#include "levels/LevelsRefs.h"
#include "levels/TutorialLevelRefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/physics/Collider.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"
#include "scenes/WorldRendering.h"

namespace GAME {

namespace {

// Used only as the file's name in error text; the path that is really opened comes from
// BoxLayoutPath, so a move of the file has to change both.
constexpr const char* kWhere = "content/scene/BoxLayout.json";
constexpr int kFloorLayerId = kFloorLayer;
constexpr int kWallLayerId = 11;
// The lid over the hole is floor for the finger's ray too: the held item must stay at its height over
// the hole even while the doors below stand open (a ray into the pit would pull it down through the lid).
constexpr int kHoleCoverLayerId = kFloorLayerId;

// Owns the plain records of the world for as long as the scene lives.
class GameWorldRecords : public platform::Component {
public:
    // Held by value, so init.levelsRefs stays valid exactly as long as the component does.
    // BuildGameWorld publishes the pointer first and fills the hole points and the items' parent
    // near its end.
    LevelsRefs levels;
};

// Returns an empty string when the layout is usable, otherwise one line for the first bad field.
// The limits tie fields together so that the derived sizes in BuildGameWorld come out positive.
std::string CheckLayout(const BoxLayout& b) {
    // Written as a plain comparison so that NaN fails as well as zero and negatives.
    const auto positive = [](float v) { return v > 0.0f; };
    const auto colour = [](const platform::Vec3& c) {
        return c.x >= 0.0f && c.x <= 1.0f && c.y >= 0.0f && c.y <= 1.0f && c.z >= 0.0f && c.z <= 1.0f;
    };
    struct Field {
        const char* name;
        bool ok;
    };
    // The hole must lie strictly inside the walls: with an interior 6 wide and a hole of 2, a
    // centre at x = 1.5 passes (1.5 + 1 < 3) and one at x = 2 fails. The interior is in turn
    // smaller than the floor, so each floor strip around the opening has some width. The doors
    // must fit between the lid's underside and the pit's bottom, and containmentHeight must top
    // the highest wall, or a barrier would have no height.
    const Field checks[] = {
        {"floorSize", positive(b.floorSize.x) && positive(b.floorSize.y)},
        {"floorThickness", positive(b.floorThickness)},
        {"interiorWidth", positive(b.interiorWidth) && b.interiorWidth < b.floorSize.x},
        {"interiorLength", positive(b.interiorLength) && b.interiorLength < b.floorSize.y},
        {"wallThickness", positive(b.wallThickness)},
        {"sideWallHeight", positive(b.sideWallHeight)},
        {"frontWallHeight", positive(b.frontWallHeight)},
        {"backWallHeight", positive(b.backWallHeight)},
        {"containmentHeight",
         b.containmentHeight > std::max({b.sideWallHeight, b.frontWallHeight, b.backWallHeight})},
        {"holeSize", positive(b.holeSize) && b.holeSize < b.interiorWidth && b.holeSize < b.interiorLength},
        {"holeCenter", std::fabs(b.holeCenter.x) + b.holeSize * 0.5f < b.interiorWidth * 0.5f &&
                           std::fabs(b.holeCenter.z) + b.holeSize * 0.5f < b.interiorLength * 0.5f},
        {"holeCoverThickness", positive(b.holeCoverThickness) && b.holeCoverThickness < b.floorThickness},
        {"holeBottomThickness", positive(b.holeBottomThickness)},
        {"placeOffsetX", b.placeOffsetX >= 0.0f && b.placeOffsetX < b.holeSize * 0.5f},
        {"placeHeight", b.placeHeight >= 0.0f},
        {"doorSize", positive(b.doorSize.x) && positive(b.doorSize.y) && positive(b.doorSize.z)},
        {"doorDepth", b.doorDepth >= b.holeCoverThickness && b.doorDepth + b.doorSize.y < b.floorThickness},
        {"cameraFieldOfView", b.cameraFieldOfView > 1.0f && b.cameraFieldOfView < 179.0f},
        {"frameMargin", b.frameMargin >= 0.0f && b.frameMargin < 400.0f},
        {"floorColor", colour(b.floorColor)},
        {"pitColor", colour(b.pitColor)},
        {"sideWallColor", colour(b.sideWallColor)},
        {"frontWallColor", colour(b.frontWallColor)},
        {"backWallColor", colour(b.backWallColor)},
        {"doorColor", colour(b.doorColor)},
        {"tableColor", colour(b.tableColor)},
    };
    // Table order decides which field is named when several are wrong; later ones show up only
    // after the first is corrected.
    for (const Field& f : checks)
        if (!f.ok) return std::string(kWhere) + ": " + f.name + ": out of range for the box";
    return {};
}

// The position is the box's centre, not a corner, which is why callers keep adding half sizes.
platform::ColliderShape Box(const platform::Vec3& size, const platform::Vec3& position) {
    platform::ColliderShape s;
    s.type = platform::ShapeType::Box;
    s.size = size;
    s.position = position;
    return s;
}

// A static collider object of box shapes (in its local space) on `layer`.
platform::GameObject& StaticBoxes(platform::Engine& engine, const char* name, platform::Transform* parent,
                                  const platform::Vec3& position, int layer,
                                  std::vector<platform::ColliderShape> shapes) {
    // A null parent makes a root object. Callers pass positions in the scene's coordinates even
    // under an offset parent, such as the hole.
    platform::GameObject& object = engine.CreateObject(name, parent);
    object.layer = layer;
    object.transform.SetPosition(position);
    object.AddComponent<platform::Collider>().shapes = std::move(shapes);
    return object;
}

// What the camera frames: the box from the floor's bottom to the highest wall, front to back wall,
// into the band below the top HUD (the stars counter with the multiplier dial under it, the lowest of
// the row, or the timer's pill) and above the hint button. The UI canvases scale with the screen's
// width (matchWidthOrHeight 0), so the band is in their reference pixels.
BoxRefs::Frame FrameOf(const BoxLayout& b, const Content& content) {
    BoxRefs::Frame f;
    f.wallThickness = b.wallThickness;
    // Takes whichever reaches further, the wall's outer face or the floor's edge: an interior 14
    // long with walls of 0.5 gives 7.5, a floor 16 long gives 8, so 8 wins. The near side mirrors
    // it because the box is centred on z = 0.
    f.farZ = std::max(b.interiorLength * 0.5f + b.wallThickness, b.floorSize.y * 0.5f);
    f.nearZ = -f.farZ;
    f.bottomY = -b.floorThickness;
    f.topY = std::max({b.sideWallHeight, b.frontWallHeight, b.backWallHeight});
    // The width the top, bottom and side insets below are measured against; it has to match the UI
    // canvases' reference width.
    f.referenceWidth = 1080.0f;
    const UiLayout& ui = content.ui;
    const StarsLayout& stars = content.starsUi;
    const float dial =
        stars.counter.topOffset + stars.counter.size.y + stars.multiplier.gap + stars.multiplier.dialSize;
    // With safeTop 100, a counter and dial reaching 340, a timer pill reaching 120 and a margin of
    // 40, the band starts 480 pixels down.
    f.top = ui.safeTop + std::max(dial, ui.timer.topOffset + ui.timer.size.y) + b.frameMargin;
    const EconomyHintButtonLayout& hint = content.economyUi.hintButton;
    f.bottom = ui.safeBottom + hint.bottomOffset + hint.size + b.frameMargin;
    f.side = b.frameMargin;
    f.cameraEulerAngles = b.cameraEulerAngles;
    return f;
}

}  // namespace

std::filesystem::path BoxLayoutPath(const std::filesystem::path& contentDirectory) {
    return contentDirectory / "scene" / "BoxLayout.json";
}

// Reads into a local copy and assigns it only after both the read and the range checks pass, so on
// failure `out` keeps its earlier values and `error` says why.
bool LoadBoxLayout(const std::filesystem::path& file, BoxLayout& out, std::string& error) {
    BoxLayout layout;
    if (!ReadContentFile(file, kWhere, layout, error)) return false;
    if (std::string problem = CheckLayout(layout); !problem.empty()) {
        error = std::move(problem);
        return false;
    }
    out = layout;
    return true;
}

// Builds with the layout already loaded into content; the other overload takes a layout of the
// caller's choice.
void BuildGameWorld(platform::Engine& engine, Content& content, GameSceneInitSystem& init) {
    BuildGameWorld(engine, content, init, content.box);
}

// Box sizes and colours come from `b`, not from content.box, while the HUD band and the tutorial
// level still come from `content`. Nothing is checked here, so `b` must satisfy the rules in
// CheckLayout.
void BuildGameWorld(platform::Engine& engine, Content& content, GameSceneInitSystem& init,
                    const BoxLayout& b) {
    using platform::Vec3;

    // --- camera
    // Placed over the box until BoxEnlargeSystem frames it for the screen's shape.
    platform::GameObject& cameraObject = engine.CreateObject("MainCamera");
    cameraObject.transform.SetPosition({0.0f, 24.0f, -10.0f});
    cameraObject.transform.SetEulerAngles(b.cameraEulerAngles);
    auto& camera = cameraObject.AddComponent<platform::Camera>();
    camera.fieldOfView = b.cameraFieldOfView;
    init.mainCamera = &camera;

    auto& records = engine.CreateObject("GameWorld").AddComponent<GameWorldRecords>();
    init.levelsRefs = &records.levels;

    // --- box: the floor around a square opening, with the hole's bottom under it
    platform::GameObject& box = engine.CreateObject("Box");
    auto& boxRefs = box.AddComponent<BoxRefs>();
    init.boxRefs = &boxRefs;
    boxRefs.frame = FrameOf(b, content);
    auto& look = box.AddComponent<WorldLook>();
    look.pitDepth = b.floorThickness;
    // The table lies level with the floor's underside, so the box appears to stand on it.
    look.tableColor = b.tableColor;
    look.tableY = -b.floorThickness;
    look.footFarZ = b.floorSize.y * 0.5f;
    look.footNearZ = -look.footFarZ;
    // Drawn in this order: every box shape of the object in `color`, its last one in `last`.
    const auto drawn = [&look](const platform::GameObject& object, const Vec3& color, const Vec3& last,
                               bool betweenSides = false) {
        const platform::Collider* collider = object.GetComponent<platform::Collider>();
        // Also keeps size() - 1 below from wrapping round on an empty list.
        if (!collider || collider->shapes.empty()) return;
        // Ends up with exactly one colour per shape: five floor shapes give four of `color` and
        // one of `last`, a single-shape wall just `last`. Adding shapes to a collider after this
        // call would break the match.
        std::vector<Vec3> colors(collider->shapes.size() - 1, color);
        colors.push_back(last);
        // betweenSides is set for the floor and the front and back walls, which span the gap
        // between the side walls; the side walls and doors leave it false.
        look.pieces.push_back(WorldLook::Piece{collider, std::move(colors), betweenSides});
    };

    const float halfW = b.floorSize.x * 0.5f;
    const float halfL = b.floorSize.y * 0.5f;
    const float hs = b.holeSize * 0.5f;
    const float hx = b.holeCenter.x;
    const float hz = b.holeCenter.z;
    const float t = b.floorThickness;
    // Half a thickness down puts the floor's top face at y = 0, the level from which wall heights
    // and hole depths are measured.
    const float y = -t * 0.5f;
    std::vector<platform::ColliderShape> floor;
    // Two full-width strips lie behind and in front of the opening, and two short ones fill its
    // left and right. For a floor 16 long with a hole of 2 at z = -3, the back strip is 8 - (-3 +
    // 1) = 10 long and the front one (-3 - 1) + 8 = 4, which with the hole makes 16.
    const float backLength = halfL - (hz + hs);
    const float frontLength = (hz - hs) + halfL;
    floor.push_back(Box({b.floorSize.x, t, backLength}, {0.0f, y, hz + hs + backLength * 0.5f}));
    floor.push_back(Box({b.floorSize.x, t, frontLength}, {0.0f, y, -halfL + frontLength * 0.5f}));
    const float leftWidth = (hx - hs) + halfW;
    const float rightWidth = halfW - (hx + hs);
    floor.push_back(Box({leftWidth, t, b.holeSize}, {-halfW + leftWidth * 0.5f, y, hz}));
    floor.push_back(Box({rightWidth, t, b.holeSize}, {hx + hs + rightWidth * 0.5f, y, hz}));
    // The pit's bottom has its top face at the floor's underside, so the pit is as deep as the
    // floor is thick. It must stay last in the list to get pitColor.
    floor.push_back(
        Box({b.holeSize, b.holeBottomThickness, b.holeSize}, {hx, -t - b.holeBottomThickness * 0.5f, hz}));
    // The last floor shape is the hole's bottom.
    drawn(StaticBoxes(engine, "Floor", &box.transform, Vec3(0.0f), kFloorLayerId, std::move(floor)),
          b.floorColor, b.pitColor, true);

    // --- walls
    const float wt = b.wallThickness;
    // Places the inner faces on the interior's edge: width 8 and thickness 0.5 give a centre at
    // 4.25 and an inner face at 4.
    const float wallX = b.interiorWidth * 0.5f + wt * 0.5f;
    const float wallZ = b.interiorLength * 0.5f + wt * 0.5f;
    // Two thicknesses longer than the interior, so the side walls run through the corners and
    // leave no gap beside the front and back walls.
    const float sideLength = b.interiorLength + 2.0f * wt;
    platform::GameObject& leftWall =
        StaticBoxes(engine, "LeftWall", &box.transform, {-wallX, b.sideWallHeight * 0.5f, 0.0f}, kWallLayerId,
                    {Box({wt, b.sideWallHeight, sideLength}, Vec3(0.0f))});
    platform::GameObject& rightWall =
        StaticBoxes(engine, "RightWall", &box.transform, {wallX, b.sideWallHeight * 0.5f, 0.0f}, kWallLayerId,
                    {Box({wt, b.sideWallHeight, sideLength}, Vec3(0.0f))});
    boxRefs.leftWall = &leftWall.transform;
    boxRefs.rightWall = &rightWall.transform;
    drawn(leftWall, b.sideWallColor, b.sideWallColor);
    drawn(rightWall, b.sideWallColor, b.sideWallColor);
    // The side walls are also named one by one, so the look can tell them from the other pieces.
    look.leftSide = leftWall.GetComponent<platform::Collider>();
    look.rightSide = rightWall.GetComponent<platform::Collider>();
    drawn(StaticBoxes(engine, "FrontWall", &box.transform, {0.0f, b.frontWallHeight * 0.5f, -wallZ},
                      kWallLayerId, {Box({b.floorSize.x, b.frontWallHeight, wt}, Vec3(0.0f))}),
          b.frontWallColor, b.frontWallColor, true);
    drawn(StaticBoxes(engine, "BackWall", &box.transform, {0.0f, b.backWallHeight * 0.5f, wallZ},
                      kWallLayerId, {Box({b.floorSize.x, b.backWallHeight, wt}, Vec3(0.0f))}),
          b.backWallColor, b.backWallColor, true);

    // Invisible barriers above the walls (children of the side walls, so they follow the fitting)
    // and a ceiling: items pushed hard stay in the box.
    const float top = b.containmentHeight;
    // Barriers are never passed to `drawn`, which is what keeps them out of the look.
    auto barrier = [&](const char* name, platform::Transform* parent, const Vec3& at, const Vec3& size) {
        StaticBoxes(engine, name, parent, at, kBarrierLayerId, {Box(size, Vec3(0.0f))});
    };
    // Fills from the wall's top up to the containment height: a wall of 3 under a top of 10 gives
    // a barrier 7 high, centred at 6.5.
    const float sideH = top - b.sideWallHeight;
    barrier("LeftBarrier", &leftWall.transform, {-wallX, b.sideWallHeight + sideH * 0.5f, 0.0f},
            {wt, sideH, sideLength});
    barrier("RightBarrier", &rightWall.transform, {wallX, b.sideWallHeight + sideH * 0.5f, 0.0f},
            {wt, sideH, sideLength});
    const float frontH = top - b.frontWallHeight;
    // Twice the floor's width, so the front, back and ceiling barriers still close the box when
    // the side walls move outwards.
    barrier("FrontBarrier", &box.transform, {0.0f, b.frontWallHeight + frontH * 0.5f, -wallZ},
            {b.floorSize.x * 2.0f, frontH, wt});
    const float backH = top - b.backWallHeight;
    barrier("BackBarrier", &box.transform, {0.0f, b.backWallHeight + backH * 0.5f, wallZ},
            {b.floorSize.x * 2.0f, backH, wt});
    // Raised by half its thickness so that its underside meets the barriers' top edge.
    barrier("Ceiling", &box.transform, {0.0f, top + wt * 0.5f, 0.0f},
            {b.floorSize.x * 2.0f, wt, b.floorSize.y});

    // --- the hole: lid, doors, places
    platform::GameObject& hole = engine.CreateObject("Hole", &box.transform);
    hole.transform.SetPosition({hx, 0.0f, hz});
    auto& holeRefs = hole.AddComponent<HoleRefs>();
    init.holeRefs = &holeRefs;
    look.hole = &holeRefs;
    // The lid's top face is flush with the floor at y = 0. It gets no entry in the look's pieces
    // and is reached through holeRefs.cover.
    platform::GameObject& cover =
        StaticBoxes(engine, "HoleCover", &hole.transform, {hx, -b.holeCoverThickness * 0.5f, hz},
                    kHoleCoverLayerId, {Box({b.holeSize, b.holeCoverThickness, b.holeSize}, Vec3(0.0f))});
    holeRefs.cover = &cover.transform;
    // doorDepth is measured to the doors' top face: a depth of 0.3 and a height of 0.2 put the
    // centre at -0.4.
    const float doorY = -b.doorDepth - b.doorSize.y * 0.5f;
    // A quarter of the opening each way centres each door on its own half; for a hole of 2 the
    // doors sit 0.5 left and right of the centre.
    const float doorX = b.holeSize * 0.25f;
    platform::GameObject& leftDoor = StaticBoxes(engine, "LeftDoor", &hole.transform, {hx - doorX, doorY, hz},
                                                 kFloorLayerId, {Box(b.doorSize, Vec3(0.0f))});
    platform::GameObject& rightDoor =
        StaticBoxes(engine, "RightDoor", &hole.transform, {hx + doorX, doorY, hz}, kFloorLayerId,
                    {Box(b.doorSize, Vec3(0.0f))});
    holeRefs.leftDoor = &leftDoor.transform;
    holeRefs.rightDoor = &rightDoor.transform;
    drawn(leftDoor, b.doorColor, b.doorColor);
    drawn(rightDoor, b.doorColor, b.doorColor);

    platform::GameObject& centre = engine.CreateObject("HoleCenter", &hole.transform);
    centre.transform.SetPosition(b.holeCenter);
    platform::GameObject& leftPoint = engine.CreateObject("HoleLeftPoint", &hole.transform);
    // The offset is below half the hole's size, so both places stay over the opening; an offset of
    // 0 would put them both above the centre.
    leftPoint.transform.SetPosition({hx - b.placeOffsetX, b.holeCenter.y + b.placeHeight, hz});
    platform::GameObject& rightPoint = engine.CreateObject("HoleRightPoint", &hole.transform);
    rightPoint.transform.SetPosition({hx + b.placeOffsetX, b.holeCenter.y + b.placeHeight, hz});
    records.levels.holeCenter = &centre.transform;
    records.levels.holeLeftPoint = &leftPoint.transform;
    records.levels.holeRightPoint = &rightPoint.transform;

    // A root object rather than a child of the box, so changes to the box's transform do not carry
    // the items along.
    records.levels.itemsParent = &engine.CreateObject("Items").transform;

    init.tutorialLevelRefs = &CreateTutorialLevelRefs(engine, content.tutorialLevel, content);
}

}  // namespace GAME
