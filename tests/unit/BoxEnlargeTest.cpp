// The box: its side walls fitted to the screen's shape at each level start and when the screen changes
// shape, the authored layout and
// its strict loader, and the world it builds (camera framing, the hole's places, what the floor ray
// and the lid catch, what is drawn of it and in which colours).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/json/NlohmannJson.h"

#include "ItemsTestWorld.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "scenes/WorldRendering.h"

namespace {

using GAME::test::ItemsTestWorld;
using GAME::test::ScreenSize;
using platform::Vec3;

// Checks the box by building an ItemsTestWorld and reading what it leaves in the shared
// GAME::Refs: walls, hole, camera. A ScreenSize object sets the screen's shape for as long as it
// is in scope; the walls then follow on a StartLevel raise, a frame or a direct EnlargeBox call,
// so the screen has to be set before the trigger. Physics checks cast rays or tick the world and
// read positions, while drawing checks collect the visited pieces through DrawnPieces. The layout
// file tests need no world: they call the loader and compare its result and its error text.
TEST(BoxEnlarge, TheScreenShapeFactorRunsFrom18x39To3x4) {
    struct Case {
        float aspect, t;
    };
    // The factor is (aspect - 18/39) / (3/4 - 18/39), held to 0..1. For 9:16 that is 0.1010 /
    // 0.2885 = 0.35; 0.3 would come out negative and 1.5 above 1, so they pin the two clamps.
    const Case cases[] = {{18.0f / 39.0f, 0.0f}, {0.75f, 1.0f}, {0.5625f, 0.35f}, {0.3f, 0.0f}, {1.5f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(GAME::ScreenShapeFactor(c.aspect), c.t, 0.005f) << "aspect " << c.aspect;
}

TEST(BoxEnlarge, EachLevelStartPutsTheSideWallsWhereTheScreenShapeWantsThem) {
    ItemsTestWorld w;
    const auto& s = w.content.items;
    struct Case {
        const char* name;
        int width, height;
        float left, right;
    };
    // The expected factor is worked out here instead of calling ScreenShapeFactor, so an error
    // there cannot cancel itself out. It comes to 0.35.
    const float t916 = (9.0f / 16.0f - 18.0f / 39.0f) / (0.75f - 18.0f / 39.0f);
    // An offset setting keeps its 18:39 value in x and its 3:4 value in y. Offsets of 2.0 and 3.0,
    // for example, would give 2.35 on a 9:16 screen.
    const auto lerp = [t916](platform::Vec2 v) { return v.x + (v.y - v.x) * t916; };
    const Case cases[] = {
        {"18:39", 1080, 2340, s.boxLeftWallOffsetFor18x39And3x4.x, s.boxRigthWallOffsetFor18x39And3x4.x},
        {"3:4", 1536, 2048, s.boxLeftWallOffsetFor18x39And3x4.y, s.boxRigthWallOffsetFor18x39And3x4.y},
        {"9:16", 1080, 1920, lerp(s.boxLeftWallOffsetFor18x39And3x4),
         lerp(s.boxRigthWallOffsetFor18x39And3x4)},
        {"narrower than 18:39", 1000, 2600, s.boxLeftWallOffsetFor18x39And3x4.x,
         s.boxRigthWallOffsetFor18x39And3x4.x},
        {"wider than 3:4", 2000, 2000, s.boxLeftWallOffsetFor18x39And3x4.y,
         s.boxRigthWallOffsetFor18x39And3x4.y},
    };
    // Taken before the first refit, because the loop checks that fitting moves the walls along x
    // and leaves y and z exactly as they were.
    const Vec3 left0 = GAME::Refs::Box->leftWall->GetPosition();
    const Vec3 right0 = GAME::Refs::Box->rightWall->GetPosition();
    for (const Case& c : cases) {
        // Must be in place before StartLevel is raised, as the walls are fitted to the screen of
        // that moment. The walls carry over from one case to the next, so a fit that added to the
        // old position would drift and fail.
        ScreenSize screen(c.width, c.height);
        GAME::Events::Levels.StartLevel.Raise();
        const Vec3 l = GAME::Refs::Box->leftWall->GetPosition();
        const Vec3 r = GAME::Refs::Box->rightWall->GetPosition();
        // Both offsets are distances from the middle of the box, so the left wall's x is the
        // negated one.
        EXPECT_NEAR(l.x, -c.left, 1e-4f) << c.name;
        EXPECT_NEAR(r.x, c.right, 1e-4f) << c.name;
        EXPECT_EQ(l.y, left0.y) << c.name;
        EXPECT_EQ(l.z, left0.z) << c.name;
        EXPECT_EQ(r.y, right0.y) << c.name;
        EXPECT_EQ(r.z, right0.z) << c.name;
    }
}

TEST(BoxEnlarge, AResizedScreenMovesTheWallsInTheNextFrameWithoutANewLevel) {
    ItemsTestWorld w;
    const auto& s = w.content.items;
    ScreenSize tall(1080, 2340);
    GAME::Events::Levels.StartLevel.Raise();
    // Settles the tall shape first, so that the later moves can be put down to the change of
    // screen alone.
    w.Frames(1);
    ASSERT_NEAR(GAME::Refs::Box->rightWall->GetPosition().x, s.boxRigthWallOffsetFor18x39And3x4.x, 1e-4f);
    {
        ScreenSize wide(1536, 2048);  // the window is dragged to 3:4 mid-level
        // No StartLevel is raised here: the refit has to come from the frame itself noticing the
        // new shape.
        w.Frames(1);
        EXPECT_NEAR(GAME::Refs::Box->leftWall->GetPosition().x, -s.boxLeftWallOffsetFor18x39And3x4.y, 1e-4f);
        EXPECT_NEAR(GAME::Refs::Box->rightWall->GetPosition().x, s.boxRigthWallOffsetFor18x39And3x4.y, 1e-4f);
    }
    // The inner ScreenSize has just gone out of scope, so the screen is 1080x2340 again and this
    // one frame must bring the walls back.
    w.Frames(1);  // and back
    EXPECT_NEAR(GAME::Refs::Box->rightWall->GetPosition().x, s.boxRigthWallOffsetFor18x39And3x4.x, 1e-4f);
}

TEST(BoxEnlarge, TheCameraShowsTheWholeBoxWithRoomForTheUiOnEveryPhoneShape) {
    ItemsTestWorld w;
    const GAME::BoxLayout& b = w.layout;
    const std::pair<int, int> screens[] = {{1080, 2340}, {1080, 1920}, {1080, 2520}, {1536, 2048}};
    for (const auto& [width, height] : screens) {
        ScreenSize screen(width, height);
        // Fits the walls directly. No frame runs before the corners are projected, so walls and
        // camera must both be right once this returns.
        w.box->EnlargeBox();
        // A wall's position is its centre, so its outer face lies half a thickness further out.
        const float leftX = GAME::Refs::Box->leftWall->GetPosition().x - b.wallThickness * 0.5f;
        const float rightX = GAME::Refs::Box->rightWall->GetPosition().x + b.wallThickness * 0.5f;
        // The end walls stand outside the interior length, so their outer faces are a whole
        // thickness beyond it. The box is symmetrical about z = 0, which lets farZ be the
        // negation.
        const float nearZ = -b.interiorLength * 0.5f - b.wallThickness;
        const float farZ = -nearZ;
        // The upper corners differ in height: the near ones take the side walls' height, the far
        // ones the back wall's. Using one height for both would check a box that is not the one
        // built.
        const Vec3 corners[] = {{leftX, 0, nearZ},
                                {rightX, 0, nearZ},
                                {leftX, 0, farZ},
                                {rightX, 0, farZ},
                                {leftX, b.sideWallHeight, nearZ},
                                {rightX, b.sideWallHeight, nearZ},
                                {leftX, b.backWallHeight, farZ},
                                {rightX, b.backWallHeight, farZ}};
        for (const Vec3& c : corners) {
            const Vec3 v = GAME::Refs::Camera->WorldToViewportPoint(c);
            // A point behind the camera can still project to x and y inside 0..1, so the depth is
            // checked as well.
            EXPECT_GT(v.z, 0.0f);
            EXPECT_GE(v.x, 0.0f) << width << "x" << height;
            EXPECT_LE(v.x, 1.0f) << width << "x" << height;
            // Viewport y runs from 0 at the bottom to 1 at the top, so the box must leave the
            // lowest 10% and the highest 12% of the screen free.
            EXPECT_GE(v.y, 0.1f) << width << "x" << height << ": room for the bottom UI";
            EXPECT_LE(v.y, 0.88f) << width << "x" << height << ": room for the top UI";
        }
    }
}

TEST(BoxWorld, TheHoleHasItsCentreAndPlacesWhereTheContentExpectsThem) {
    ItemsTestWorld w;
    EXPECT_EQ(w.HoleCentre(), Vec3(0.0f, 0.0f, -2.2f));
    EXPECT_NEAR(w.LeftPoint().x, -0.45f, 1e-5f);
    EXPECT_NEAR(w.RightPoint().x, 0.45f, 1e-5f);
    EXPECT_EQ(w.LeftPoint().z, -2.2f);
    EXPECT_EQ(w.LeftPoint().y, w.RightPoint().y);
    // Guards against swapped references: both doors could look right on their own while the names
    // point at the wrong sides.
    EXPECT_LT(GAME::Refs::Hole->leftDoor->GetPosition().x, GAME::Refs::Hole->rightDoor->GetPosition().x)
        << "the left door opens towards -x";
    EXPECT_NE(GAME::Refs::Levels->itemsParent, nullptr);
    EXPECT_EQ(GAME::Refs::Camera, platform::Camera::Main());
    // Seen from -z, the left place is on the left of the screen.
    EXPECT_LT(w.ScreenPoint(w.LeftPoint()).x, w.ScreenPoint(w.RightPoint()).x);
    // The camera must not mirror the box: a wall at negative x has to appear left of the hole on
    // screen too.
    EXPECT_LT(w.ScreenPoint(GAME::Refs::Box->leftWall->GetPosition()).x, w.ScreenPoint(w.HoleCentre()).x);
}

TEST(BoxWorld, TheFingerRayFindsTheFloorOverTheHoleEvenWithTheDoorsOpenAndTheLidHoldsEveryItem) {
    ItemsTestWorld w;
    platform::RaycastHit hit;
    // Built once, while the doors are closed, and cast again after they open, so both casts follow
    // the same line and differ only in what lies in the way.
    const platform::Ray ray = GAME::Refs::Camera->ScreenPointToRay(w.ScreenPoint(w.HoleCentre()));
    ASSERT_TRUE(w.physics->Raycast(ray, 100.0f, 1u << 9, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << "the lid, flush with the floor";
    // Doors slid open (a match is sinking): the ray must not reach the pit, or the held item would
    // be pulled down into it.
    GAME::Refs::Hole->leftDoor->SetPosition(GAME::Refs::Hole->leftDoor->GetPosition() - Vec3(2.0f, 0, 0));
    // Each door goes 2 units outwards, away from the other, so that neither is left over the
    // hole's centre to catch the ray in place of the lid.
    GAME::Refs::Hole->rightDoor->SetPosition(GAME::Refs::Hole->rightDoor->GetPosition() + Vec3(2.0f, 0, 0));
    // Runs the world on after the doors were moved by hand, so the second cast meets them in their
    // new places.
    w.Tick(0.05f);
    ASSERT_TRUE(w.physics->Raycast(ray, 100.0f, 1u << 9, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    // A spot well away from the hole at z = -2.2. It must give the same height as the lid, or a
    // finger crossing the edge of the hole would see the hit point jump.
    const platform::Ray floorRay = GAME::Refs::Camera->ScreenPointToRay(w.ScreenPoint({1.0f, 0.0f, 1.0f}));
    ASSERT_TRUE(w.physics->Raycast(floorRay, 100.0f, 1u << 9, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);

    // No polling runs: the items just lie where physics puts them, both on the lid (the one last
    // held too: a kicked item bounces off the hole instead of dropping into its pit).
    GAME::ItemRefs& free = w.Spawn(0, 0, w.OverHole(-0.4f));
    // The two items lie 0.4 to either side of the hole's centre, so they rest on the lid side by
    // side instead of on top of each other.
    GAME::ItemRefs& held = w.Spawn(1, 1, w.OverHole(0.4f));
    // Only this item moves to the hole's layer; the other keeps the one it was spawned with, so
    // the lid is tried against both.
    held.collider->layer = w.content.items.holeLayerId;
    w.Tick(2.0f);
    // The lid's surface is at y = 0, so an item resting on it has its centre above 0.1, while one
    // that sank into the pit would be below zero.
    EXPECT_GT(free.body->GetPosition().y, 0.1f);
    EXPECT_GT(held.body->GetPosition().y, 0.1f);
}

TEST(BoxWorld, ABarrierAboveTheWallsKeepsAThrownItemInTheBox) {
    ItemsTestWorld w;
    GAME::ItemRefs& item = w.Spawn(0, 0, Vec3(2.0f, 0.6f, 0.0f));
    // Lets the item come to rest first, so that the throw starts from the floor.
    w.Tick(0.5f);
    // With nothing in the way, 12 units a second sideways would carry the item 36 units in the 3
    // seconds that follow. The upward 9 aims it over the side wall, where only the barrier can
    // stop it.
    item.body->AddVelocityChange(Vec3(12.0f, 9.0f, 0.0f));  // far harder than any push or kick
    w.Tick(3.0f);
    const Vec3 p = item.body->GetPosition();
    EXPECT_LT(std::fabs(p.x), 3.5f);
    // Catches an item that stayed between the walls but was driven through the floor.
    EXPECT_GT(p.y, -0.1f);
}

// Every box shape drawn this frame: where its centre is and its colour.
struct DrawnPiece {
    Vec3 centre;
    Vec3 color;
};
// Takes a snapshot of copies: after something moves or is hidden it has to be called again. It
// looks the box up in the current engine, so a world must be alive; with no box or no look it
// returns an empty list, which the callers' size checks turn into a plain failure.
std::vector<DrawnPiece> DrawnPieces() {
    const platform::GameObject* box = platform::Engine::Current().Find("Box");
    const GAME::WorldLook* look = box ? box->GetComponent<GAME::WorldLook>() : nullptr;
    std::vector<DrawnPiece> out;
    if (!look) return out;
    GAME::VisitBoxPieces(*look, [&](const platform::Mat4& m, const Vec3& c) {
        // The fourth column of the matrix is its translation, which is where the piece's centre
        // ends up.
        out.push_back({Vec3(m[3]), c});
    });
    return out;
}

TEST(BoxWorld, TheFloorWallsAndDoorsAreDrawnInTheLayoutsColoursAndFollowTheirObjects) {
    ItemsTestWorld w;
    const GAME::BoxLayout& b = w.layout;
    std::vector<DrawnPiece> drawn = DrawnPieces();
    // Four floor pieces round the opening and the hole's bottom, four walls, two doors; the lid and
    // the invisible barriers are not drawn.
    ASSERT_EQ(drawn.size(), 11u);
    struct Count {
        const char* name;
        Vec3 color;
        size_t expected;
    };
    // The expected counts add up to the 11 pieces, so none is left in an unlisted colour. This
    // relies on the layout's six colours being different: two equal ones would be counted together
    // and fail.
    const Count counts[] = {{"floor", b.floorColor, 4},         {"pit", b.pitColor, 1},
                            {"side walls", b.sideWallColor, 2}, {"front wall", b.frontWallColor, 1},
                            {"back wall", b.backWallColor, 1},  {"doors", b.doorColor, 2}};
    for (const Count& c : counts)
        EXPECT_EQ(static_cast<size_t>(std::count_if(drawn.begin(), drawn.end(),
                                                    [&](const DrawnPiece& p) { return p.color == c.color; })),
                  c.expected)
            << c.name;
    const auto pit =
        std::find_if(drawn.begin(), drawn.end(), [&](const DrawnPiece& p) { return p.color == b.pitColor; });
    // Stops the test before the iterator is dereferenced when no piece has the pit's colour.
    ASSERT_NE(pit, drawn.end());
    EXPECT_LT(pit->centre.y, -b.floorThickness) << "the hole's bottom, below the floor";
    EXPECT_NEAR(pit->centre.x, b.holeCenter.x, 1e-5f);
    EXPECT_NEAR(pit->centre.z, b.holeCenter.z, 1e-5f);

    // The pieces are where their objects are this frame: fitted walls, a door slid open, a hidden one.
    ScreenSize wide(1536, 2048);
    // Moves the side walls to their 3:4 places, so pieces still drawn at the earlier places would
    // be found out below.
    GAME::Events::Levels.StartLevel.Raise();
    GAME::Refs::Hole->leftDoor->SetPosition(GAME::Refs::Hole->leftDoor->GetPosition() -
                                            Vec3(0.7f, 0.0f, 0.0f));
    // Hides the door without moving it, so its position can still be read for the last check.
    GAME::Refs::Hole->rightDoor->GetObject().SetActive(false);
    drawn = DrawnPieces();
    EXPECT_EQ(drawn.size(), 10u) << "an inactive piece is not drawn";
    // Colour and place must match on the same piece; a match on colour alone would be met by the
    // other door or wall.
    const auto at = [&](const Vec3& where, const Vec3& color) {
        return std::any_of(drawn.begin(), drawn.end(), [&](const DrawnPiece& p) {
            return p.color == color && glm::distance(p.centre, where) < 1e-4f;
        });
    };
    EXPECT_TRUE(at(GAME::Refs::Box->leftWall->GetPosition(), b.sideWallColor));
    EXPECT_TRUE(at(GAME::Refs::Box->rightWall->GetPosition(), b.sideWallColor));
    EXPECT_TRUE(at(GAME::Refs::Hole->leftDoor->GetPosition(), b.doorColor));
    EXPECT_FALSE(at(GAME::Refs::Hole->rightDoor->GetPosition(), b.doorColor));
}

TEST(BoxWorld, ThePitIsTheLidsSquareAsDeepAsTheFloor) {
    ItemsTestWorld w;
    const GAME::BoxLayout& b = w.layout;
    const platform::Pit pit = GAME::PitOf(*GAME::Refs::Hole, b.floorThickness);
    EXPECT_NEAR(pit.center.x, b.holeCenter.x, 1e-5f);
    // The pit's centre is a point on the floor plane, so its y holds the world's z.
    EXPECT_NEAR(pit.center.y, b.holeCenter.z, 1e-5f);
    EXPECT_NEAR(pit.halfSize, b.holeSize * 0.5f, 1e-5f);
    EXPECT_EQ(pit.depth, b.floorThickness);
    // Done last, because the world's hole stays without its cover from here on.
    GAME::Refs::Hole->cover = nullptr;
    // A negative half size is how PitOf says that there is no pit.
    EXPECT_LT(GAME::PitOf(*GAME::Refs::Hole, b.floorThickness).halfSize, 0.0f) << "no lid: no pit";
}

// The next test builds its broken files from this same one, so it has to load cleanly for those
// cases to mean anything.
TEST(BoxLayoutFile, TheAuthoredLayoutLoads) {
    GAME::BoxLayout layout;
    std::string error;
    EXPECT_TRUE(GAME::LoadBoxLayout(GAME::BoxLayoutPath(GAME::DefaultContentDirectory()), layout, error))
        << error;
    EXPECT_EQ(layout.holeCenter, Vec3(0.0f, 0.0f, -2.2f));
}

// Most cases break one thing in a copy of the authored layout, so the error can only come from
// that change. The files are written to a temporary directory, yet the expected text starts with
// content/scene/BoxLayout.json: the loader reports that name, not the path it was given.
TEST(BoxLayoutFile, ABadFileIsOneLineNamingTheFileAndTheField) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pairdrop-boxlayout-test";
    std::filesystem::create_directories(dir);
    std::ifstream in(GAME::BoxLayoutPath(GAME::DefaultContentDirectory()));
    const nlohmann::json good = nlohmann::json::parse(in);
    struct Case {
        const char* name;
        std::string text;  // empty: no file at all
        const char* expected;
    };
    // Works on its own copy, so one case's change does not leak into the next.
    const auto with = [&good](const char* key, const nlohmann::json& value) {
        nlohmann::json j = good;
        j[key] = value;
        return j.dump();
    };
    const auto without = [&good](const char* key) {
        nlohmann::json j = good;
        j.erase(key);
        return j.dump();
    };
    // Out-of-range values keep the right type, so they get past the type check and reach the range
    // check: the hole's centre goes from z = -2.2 to -3.2, and the colours overstep once above 1
    // and once below 0.
    const Case cases[] = {
        {"missing file", "", "content/scene/BoxLayout.json: cannot open"},
        {"not JSON", "{ floorSize: ", "content/scene/BoxLayout.json: not valid JSON"},
        {"missing field", without("holeSize"), "content/scene/BoxLayout.json: holeSize: missing"},
        {"wrong type", with("floorSize", "big"),
         "content/scene/BoxLayout.json: floorSize: expected an array of 2 numbers"},
        {"hole outside the box", with("holeCenter", nlohmann::json::array({0.0, 0.0, -3.2})),
         "content/scene/BoxLayout.json: holeCenter: out of range"},
        {"places outside the hole", with("placeOffsetX", 1.0),
         "content/scene/BoxLayout.json: placeOffsetX: out of range"},
        {"no field of view", with("cameraFieldOfView", 0.0),
         "content/scene/BoxLayout.json: cameraFieldOfView: out of range"},
        {"a colour channel above 1", with("doorColor", nlohmann::json::array({0.2, 0.2, 1.5})),
         "content/scene/BoxLayout.json: doorColor: out of range"},
        {"a negative colour channel", with("floorColor", nlohmann::json::array({-0.1, 0.5, 0.5})),
         "content/scene/BoxLayout.json: floorColor: out of range"},
        {"a colour of two channels", with("pitColor", nlohmann::json::array({0.1, 0.1})),
         "content/scene/BoxLayout.json: pitColor: expected an array of 3 numbers"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = dir / "BoxLayout.json";
        // Clears the previous case's file, or one left by a run that was cut short, so the
        // missing-file case really finds none.
        std::filesystem::remove(file);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the loader opens it.
        if (!c.text.empty()) std::ofstream(file) << c.text;
        GAME::BoxLayout layout;
        // A marker value: if the loader filled in fields before it found the error, 99 would be
        // gone.
        layout.holeSize = 99.0f;
        std::string error;
        EXPECT_FALSE(GAME::LoadBoxLayout(file, layout, error)) << c.name;
        // rfind from position 0 is a test for a prefix, so the message may go on with details
        // after the expected text.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
        EXPECT_EQ(layout.holeSize, 99.0f) << c.name << ": the output is left alone";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
