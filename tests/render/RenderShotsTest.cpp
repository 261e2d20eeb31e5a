// Render tests: the real program in a virtual X display writes its named screenshots, and the
// pictures are checked for what a broken renderer gets wrong: a blank or uniform image, the box
// missing from where the camera sees it, no text in the timer's pill, a view drawn while it is hidden,
// the wrong shape after another window size. A last run is played with the mouse through the X server
// (XTest), as a person plays: the tutorial by dragging, the Play button, F12.
//
// Regions come from the content the game reads (content/ui/*.json for the UI, content/scene and the
// items settings for the camera and the box), projected here the way the game's camera does; colours
// are tested by kind (light, ink, the Play button's orange, the walls' blue), no golden images.
//
// The binary re-starts itself inside `xvfb-run -a` (its own display, never the desktop's), so it runs
// the same from ctest, scripts/test or a shell.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <nlohmann/json.hpp>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "items/BoxFraming.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr const char* kInsideXvfb = "PAIRDROP_RENDER_TEST_DISPLAY";

json ReadJson(const std::string& relative) {
    std::ifstream in(fs::path(PAIRDROP_CONTENT_DIR) / relative);
    return json::parse(in, nullptr, true, true);
}

glm::vec2 Vec2Of(const json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>()};
}
glm::vec3 Vec3Of(const json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

struct Png {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
    bool Load(const fs::path& p) {
        int n = 0;
        data.reset(stbi_load(p.string().c_str(), &w, &h, &n, 3));
        return data != nullptr;
    }
    const unsigned char* At(int x, int y) const { return data.get() + (static_cast<size_t>(y) * w + x) * 3; }
};

// A rectangle in image pixels, y from the top.
struct Box {
    float x0, y0, x1, y1;
};

using Pixel = std::function<bool(int, int, int)>;

double Fraction(const Png& png, Box b, const Pixel& pred) {
    const int x0 = std::clamp(static_cast<int>(b.x0), 0, png.w),
              x1 = std::clamp(static_cast<int>(b.x1), 0, png.w);
    const int y0 = std::clamp(static_cast<int>(b.y0), 0, png.h),
              y1 = std::clamp(static_cast<int>(b.y1), 0, png.h);
    long hits = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = png.At(x, y);
            hits += pred(p[0], p[1], p[2]) ? 1 : 0;
            ++total;
        }
    return total ? static_cast<double>(hits) / static_cast<double>(total) : 0.0;
}

double LumaDeviation(const Png& png) {
    double sum = 0.0, sq = 0.0;
    const long n = static_cast<long>(png.w) * png.h;
    for (long i = 0; i < n; ++i) {
        const unsigned char* p = png.data.get() + i * 3;
        const double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sum += l;
        sq += l * l;
    }
    const double mean = sum / static_cast<double>(n);
    return std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean));
}

// Colour kinds (sRGB bytes as read from the PNG).
const Pixel kWhite = [](int r, int g, int b) { return r > 245 && g > 245 && b > 245; };
const Pixel kInk = [](int r, int g, int b) {
    return r < 130 && g < 130 && b < 180 && b >= r;
};  // the navy text
const Pixel kOrange = [](int r, int g, int b) { return r > 200 && g > 80 && g < 190 && b < 90; };  // Play
const Pixel kFloor = [](int r, int g, int b) { return r > 190 && g > 170 && r > b + 12; };         // cream
const Pixel kWall = [](int r, int, int b) { return b > r + 30; };                                  // blue
const Pixel kTable = [](int r, int g, int b) {  // the lilac table round the box, in the box's shadow too
    return r > 110 && g + 5 < r && std::abs(r - b) < 24;
};

// Where the UI and the box land in a window of w x h, from the content (reference canvas 1080 wide:
// the canvases match the width) and the camera (fixed vertical field of view, as Camera::Aspect).
struct Layout {
    float w, h, scale;
    json ui = ReadJson("ui/Layout.json"), results = ReadJson("ui/Results.json"),
         scene = ReadJson("scene/BoxLayout.json"), items = ReadJson("settings/ItemsSettings.json"),
         stars = ReadJson("ui/Stars.json"), economy = ReadJson("ui/Economy.json");
    glm::vec3 camera{0.0f};

    Layout(int width, int height)
        : w(static_cast<float>(width)),
          h(static_cast<float>(height)),
          scale(static_cast<float>(width) / 1080.0f),
          camera(FramedCamera()) {}

    // The reference pixels the camera keeps free at the top (below the stars counter and its dial)
    // and at the bottom (above the hint button), margin included.
    float BandTop() const {
        const json& c = stars.at("counter");
        const json& m = stars.at("multiplier");
        const float dial = c.at("topOffset").get<float>() + Vec2Of(c.at("size")).y +
                           m.at("gap").get<float>() + m.at("dialSize").get<float>();
        const json& t = ui.at("timer");
        return ui.at("safeTop").get<float>() +
               std::max(dial, t.at("topOffset").get<float>() + Vec2Of(t.at("size")).y) +
               scene.at("frameMargin").get<float>();
    }
    float BandBottom() const {
        const json& hint = economy.at("hintButton");
        return ui.at("safeBottom").get<float>() + hint.at("bottomOffset").get<float>() +
               hint.at("size").get<float>() + scene.at("frameMargin").get<float>();
    }
    glm::quat Rotation() const { return glm::quat(glm::radians(Vec3Of(scene.at("cameraEulerAngles")))); }
    // Where the game's camera stands for this window: the whole box, its walls where this shape puts
    // them, framed into the band the UI leaves free.
    glm::vec3 FramedCamera() const {
        const float wt = scene.at("wallThickness").get<float>();
        const float far = std::max(scene.at("interiorLength").get<float>() * 0.5f + wt,
                                   Vec2Of(scene.at("floorSize")).y * 0.5f);
        const float top =
            std::max({scene.at("sideWallHeight").get<float>(), scene.at("frontWallHeight").get<float>(),
                      scene.at("backWallHeight").get<float>()});
        const float x = WallX() + wt * 0.5f;
        const auto corners =
            GAME::BoxCorners({-x, -scene.at("floorThickness").get<float>(), -far}, {x, top, far});
        const float margin = scene.at("frameMargin").get<float>();
        return GAME::FrameBoxCamera(corners, Rotation(), scene.at("cameraFieldOfView").get<float>(), w / h,
                                    GAME::BandOnScreen(w / h, 1080.0f, BandTop(), BandBottom(), margin));
    }

    // A rectangle anchored at the screen centre (position from the centre, y up), in image pixels.
    Box Centred(glm::vec2 position, glm::vec2 size) const {
        const glm::vec2 c(w * 0.5f + position.x * scale, h * 0.5f - position.y * scale);
        return {c.x - size.x * scale * 0.5f, c.y - size.y * scale * 0.5f, c.x + size.x * scale * 0.5f,
                c.y + size.y * scale * 0.5f};
    }
    Box PlayButton() const {
        const json& l = ui.at("lobby");
        return Centred({0.0f, l.at("playBtnY").get<float>()}, Vec2Of(l.at("playBtnSize")));
    }
    // The timer's pill under the safe area's top, centred.
    Box Timer() const {
        const json& t = ui.at("timer");
        const glm::vec2 size = Vec2Of(t.at("size")) * scale;
        const float top = (ui.at("safeTop").get<float>() + t.at("topOffset").get<float>()) * scale;
        return {w * 0.5f - size.x * 0.5f, top, w * 0.5f + size.x * 0.5f, top + size.y};
    }
    Box CompletePanel() const {
        const json& p = results.at("levelComplete").at("panel");
        return Centred({0.0f, p.at("y").get<float>()}, Vec2Of(p.at("size")));
    }
    glm::vec2 Project(glm::vec3 world) const {
        const glm::quat r = Rotation();
        const glm::vec3 right = r * glm::vec3(1, 0, 0), up = r * glm::vec3(0, 1, 0),
                        forward = r * glm::vec3(0, 0, 1);
        const glm::vec3 d = world - camera;
        const float z = glm::dot(d, forward);
        const float tanHalf = std::tan(glm::radians(scene.at("cameraFieldOfView").get<float>()) * 0.5f);
        const float nx = glm::dot(d, right) / (z * tanHalf * (w / h)), ny = glm::dot(d, up) / (z * tanHalf);
        return {(nx * 0.5f + 0.5f) * w, (0.5f - ny * 0.5f) * h};
    }
    // The side walls' centre x after the box was fitted to the screen shape (18:39 .. 3:4).
    float WallX() const {
        const glm::vec2 offsets = Vec2Of(items.at("boxRigthWallOffsetFor18x39And3x4"));
        const float t = std::clamp((w / h - 18.0f / 39.0f) / (0.75f - 18.0f / 39.0f), 0.0f, 1.0f);
        return offsets.x + (offsets.y - offsets.x) * t;
    }
    Box Around(glm::vec2 p, float half) const { return {p.x - half, p.y - half, p.x + half, p.y + half}; }
};

// ---------------------------------------------------------------------------------------------- runs

struct ProgramRun {
    std::string name;
    int w, h;
    std::string args;
    fs::path shots, data;
    int exitCode = -1;
};

fs::path g_root;

std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

std::string Command(const ProgramRun& r) {
    return std::string("'") + PAIRDROP_BINARY + "' --window " + std::to_string(r.w) + "x" +
           std::to_string(r.h) + " --seed 7 " + r.args + " --shots " + Quote(r.shots) + " --data-dir " +
           Quote(r.data) + " > " + Quote(g_root / (r.name + ".log")) + " 2>&1";
}

// Runs every command at once (they share the display) and keeps their exit codes.
void RunAll(std::vector<ProgramRun*> runs) {
    std::vector<std::thread> threads;
    for (ProgramRun* r : runs)
        threads.emplace_back([r] {
            const int status = std::system(Command(*r).c_str());
            r->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        });
    for (std::thread& t : threads) t.join();
}

class RenderShots : public ::testing::Test {
protected:
    // The first launch (the tutorial, the lobby, then an ordinary level), and the same save at two
    // other window shapes (the lobby, then a level: the level starts and the run stops).
    static inline ProgramRun first{"first", 540, 1170, "--autoplay 2 --fast-shots", {}, {}};
    static inline ProgramRun short16{"short", 450, 800, "--autoplay 1 --fast-shots --frames 150", {}, {}};
    static inline ProgramRun tall21{"tall", 450, 1050, "--autoplay 1 --fast-shots --frames 150", {}, {}};
    static inline ProgramRun tablet{"tablet", 600, 800, "--autoplay 1 --fast-shots --frames 150", {}, {}};

    static void SetUpTestSuite() {
        for (ProgramRun* r : {&first, &short16, &tall21, &tablet}) {
            r->shots = g_root / r->name;
            r->data = g_root / (r->name + "-data");
        }
        RunAll({&first});
        for (ProgramRun* r : {&short16, &tall21, &tablet})
            fs::copy(first.data, r->data, fs::copy_options::recursive);
        RunAll({&short16, &tall21, &tablet});
    }
    static Png Shot(const ProgramRun& run, const char* name) {
        Png png;
        EXPECT_TRUE(png.Load(run.shots / name)) << "missing screenshot " << (run.shots / name);
        return png;
    }
};

TEST_F(RenderShots, TheProgramRunsAndWritesEveryNamedMoment) {
    EXPECT_EQ(first.exitCode, 0);
    for (const char* name :
         {"tutorial.png", "lobby.png", "level-start.png", "dragging.png", "match.png", "level-complete.png"})
        EXPECT_TRUE(fs::exists(first.shots / name)) << name;
    EXPECT_TRUE(fs::exists(first.shots / "over-hole.png"));
    for (const ProgramRun* r : {&short16, &tall21, &tablet}) {
        EXPECT_EQ(r->exitCode, 0) << r->name;
        EXPECT_TRUE(fs::exists(r->shots / "lobby.png")) << r->name;
        EXPECT_TRUE(fs::exists(r->shots / "level-start.png")) << r->name;
    }
}

TEST_F(RenderShots, NoImageIsBlankOrUniformAndEachHasTheWindowsSize) {
    for (const ProgramRun* run : {&first, &short16, &tall21, &tablet}) {
        ASSERT_TRUE(fs::exists(run->shots)) << run->name;
        for (const auto& entry : fs::directory_iterator(run->shots)) {
            Png png;
            ASSERT_TRUE(png.Load(entry.path())) << entry.path();
            EXPECT_EQ(png.w, run->w) << entry.path();
            EXPECT_EQ(png.h, run->h) << entry.path();
            EXPECT_GT(LumaDeviation(png), 5.0) << entry.path() << " looks uniform";
            const double black = Fraction(png, {0, 0, static_cast<float>(png.w), static_cast<float>(png.h)},
                                          [](int r, int g, int b) { return r + g + b < 30; });
            EXPECT_LT(black, 0.2) << entry.path() << " is mostly black";
        }
    }
}

// The floor around its centre and the side walls where the camera sees them, for each window shape:
// a renderer with a stale or wrong aspect puts the walls elsewhere.
TEST_F(RenderShots, TheBoxLiesWhereTheCameraSeesItAtEveryWindowShape) {
    for (const ProgramRun* run : {&first, &short16, &tall21, &tablet}) {
        const Png png = Shot(*run, "level-start.png");
        ASSERT_TRUE(png.data) << run->name;
        const Layout l(run->w, run->h);
        const glm::vec2 nearMid = l.Project({0.0f, 0.0f, -0.8f}), farMid = l.Project({0.0f, 0.0f, 2.6f});
        const glm::vec2 left = l.Project({-1.6f, 0.0f, 0.9f}), right = l.Project({1.6f, 0.0f, 0.9f});
        const Box floor{left.x, farMid.y, right.x, nearMid.y};
        EXPECT_GT(Fraction(png, floor, kFloor), 0.45) << run->name << ": no floor where the camera sees it";
        // Along each side wall (items may lie against a wall here and there, so most samples count).
        const float wall = l.WallX();
        for (float side : {-1.0f, 1.0f}) {
            int wallHits = 0, floorHits = 0, samples = 0;
            for (float z = -1.5f; z <= 2.51f; z += 0.25f, ++samples) {
                wallHits +=
                    Fraction(png, l.Around(l.Project({side * wall, 0.5f, z}), 1.5f), kWall) > 0.6 ? 1 : 0;
                // Just inside the wall the floor shows: the wall is not drawn wider or further in.
                floorHits +=
                    Fraction(png, l.Around(l.Project({side * (wall - 0.4f), 0.0f, z}), 1.5f), kFloor) > 0.6
                        ? 1
                        : 0;
            }
            EXPECT_GT(wallHits, samples * 2 / 3)
                << run->name << ": the wall at x " << side * wall << " is not where the camera sees it";
            EXPECT_GT(floorHits, samples / 2)
                << run->name << ": no floor inside the wall at x " << side * wall;
        }
    }
}

// The whole box, walls included, inside the window and inside the band between the HUD and the hint
// button, at 9:19.5, 9:16, 9:21 and 3:4, and as large as the band allows: it reaches across the band
// one way or the other. The table shows at the window's edges beside it.
TEST_F(RenderShots, TheWholeBoxFillsTheBandBetweenTheHudAndTheHintButtonAtEveryWindowShape) {
    for (const ProgramRun* run : {&first, &short16, &tall21, &tablet}) {
        const Png png = Shot(*run, "level-start.png");
        ASSERT_TRUE(png.data) << run->name;
        const Layout l(run->w, run->h);
        const float bandTop = l.BandTop() * l.scale, bandBottom = l.h - l.BandBottom() * l.scale;
        const float margin = l.scene.at("frameMargin").get<float>() * l.scale;
        // The wall-blue pixels between the HUD's row (its outlines and icons are blue) and the hint
        // button (violet): their bounding box is the box's walls.
        const json& counter = l.stars.at("counter");
        const float row = (l.ui.at("safeTop").get<float>() + counter.at("topOffset").get<float>() +
                           Vec2Of(counter.at("size")).y) *
                          l.scale;
        const int y0 = static_cast<int>(std::max(row, l.Timer().y1)) + 4,
                  y1 = static_cast<int>(bandBottom + margin) - 2;
        int left = png.w, right = -1, top = png.h, bottom = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < png.w; ++x) {
                const unsigned char* p = png.At(x, y);
                if (!kWall(p[0], p[1], p[2])) continue;
                // A lone blue pixel is an item's; a wall runs on.
                const unsigned char* q = png.At(std::min(x + 1, png.w - 1), y);
                if (!kWall(q[0], q[1], q[2])) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        ASSERT_GE(right, 0) << run->name << ": no walls";
        EXPECT_GE(left, 2) << run->name << ": the left wall is cut at the window's edge";
        EXPECT_LE(right, png.w - 3) << run->name << ": the right wall is cut at the window's edge";
        EXPECT_GE(top, bandTop - 3.0f) << run->name << ": the back wall reaches under the HUD";
        EXPECT_LE(bottom, bandBottom + 3.0f) << run->name << ": the front wall reaches the hint button";
        const float wide = static_cast<float>(right - left) / (l.w - 2.0f * margin);
        const float tall = static_cast<float>(bottom - top) / (bandBottom - bandTop);
        EXPECT_GT(std::max(wide, tall), 0.85f) << run->name << ": the box does not fill the band";
        // Beside the box, at the window's edges, the table.
        const Box leftEdge{0.0f, static_cast<float>(top), 2.0f, static_cast<float>(bottom)};
        const Box rightEdge{l.w - 2.0f, static_cast<float>(top), l.w, static_cast<float>(bottom)};
        EXPECT_GT(Fraction(png, leftEdge, kTable), 0.9) << run->name;
        EXPECT_GT(Fraction(png, rightEdge, kTable), 0.9) << run->name;
    }
}

// The hole's lip lights up while an item is held over it (over-hole.png) and is back to its own
// colour once nothing is held (match.png: the pair sinks through the open doors).
TEST_F(RenderShots, TheHolesLipBrightensWhileAnItemIsHeldOverIt) {
    const Png over = Shot(first, "over-hole.png"), after = Shot(first, "match.png");
    ASSERT_TRUE(over.data && after.data);
    const Layout l(first.w, first.h);
    const glm::vec3 centre = Vec3Of(l.scene.at("holeCenter"));
    const float lip = l.scene.at("holeSize").get<float>() * 0.5f + 0.06f;
    // Brightness (r + g + b) along the four sides of the lip, the median of each picture (items
    // lying over the hole hide a few of the samples).
    const auto median = [&](const Png& png) {
        std::vector<int> v;
        for (float t = -0.8f; t <= 0.81f; t += 0.1f)
            for (const glm::vec2 side :
                 {glm::vec2(t, -1.0f), glm::vec2(t, 1.0f), glm::vec2(-1.0f, t), glm::vec2(1.0f, t)}) {
                const glm::vec2 p = l.Project(centre + glm::vec3(side.x * lip, 0.05f, side.y * lip));
                const unsigned char* c = png.At(std::clamp(static_cast<int>(p.x), 0, png.w - 1),
                                                std::clamp(static_cast<int>(p.y), 0, png.h - 1));
                v.push_back(c[0] + c[1] + c[2]);
            }
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    EXPECT_GT(median(over), median(after) + 30) << "the lip does not light up under a held item";
}

TEST_F(RenderShots, TheTimerShowsItsDigitsInItsPillDuringALevel) {
    for (const ProgramRun* run : {&first, &short16, &tall21}) {
        const Png png = Shot(*run, "level-start.png");
        ASSERT_TRUE(png.data) << run->name;
        const Layout l(run->w, run->h);
        const Box pill = l.Timer();
        EXPECT_GT(Fraction(png, pill, kWhite), 0.3) << run->name << ": the timer's pill is missing";
        // The digits right of the clock icon.
        const Box digits{pill.x0 + (pill.x1 - pill.x0) * 0.4f, pill.y0, pill.x1, pill.y1};
        EXPECT_GT(Fraction(png, digits, kInk), 0.03) << run->name << ": no text in the timer";
        // Above the pill is the sky, not the pill drawn at the wrong place.
        const Box above{pill.x0, pill.y0 - (pill.y1 - pill.y0), pill.x1, pill.y0 - 2.0f};
        EXPECT_LT(Fraction(png, above, kWhite), 0.05) << run->name;
    }
}

TEST_F(RenderShots, TheLobbyShowsItsPlayButtonAndHidesItDuringALevel) {
    for (const ProgramRun* run : {&first, &short16, &tall21}) {
        const Layout l(run->w, run->h);
        const Box button = l.PlayButton();
        const Png lobby = Shot(*run, "lobby.png");
        ASSERT_TRUE(lobby.data) << run->name;
        EXPECT_GT(Fraction(lobby, button, kOrange), 0.4) << run->name;
        EXPECT_GT(Fraction(lobby, button, kWhite), 0.01) << run->name << ": no label on Play";
        const Png level = Shot(*run, "level-start.png");
        ASSERT_TRUE(level.data) << run->name;
        EXPECT_LT(Fraction(level, button, kOrange), 0.1)
            << run->name << ": the lobby is drawn during the level";
    }
}

TEST_F(RenderShots, TheLevelCompletePanelShowsOnlyAfterTheWin) {
    const Layout l(first.w, first.h);
    const Box panel = l.CompletePanel();
    const Png won = Shot(first, "level-complete.png");
    ASSERT_TRUE(won.data);
    EXPECT_GT(Fraction(won, panel, kWhite), 0.3);
    for (const char* name : {"level-start.png", "dragging.png", "match.png"}) {
        const Png png = Shot(first, name);
        ASSERT_TRUE(png.data) << name;
        EXPECT_LT(Fraction(png, panel, kWhite), 0.1)
            << name << ": the level-complete view is drawn during the level";
    }
}

// ------------------------------------------------------------------------------------------ the mouse

// XTest through dlopen: only the X server's test extension library is needed, not its headers.
struct FakeInput {
    void* lib = nullptr;
    Display* display = nullptr;
    int (*motion)(Display*, int, int, int, unsigned long) = nullptr;
    int (*button)(Display*, unsigned, int, unsigned long) = nullptr;
    int (*key)(Display*, unsigned, int, unsigned long) = nullptr;

    bool Open() {
        lib = dlopen("libXtst.so.6", RTLD_NOW);
        if (!lib) return false;
        motion = reinterpret_cast<decltype(motion)>(dlsym(lib, "XTestFakeMotionEvent"));
        button = reinterpret_cast<decltype(button)>(dlsym(lib, "XTestFakeButtonEvent"));
        key = reinterpret_cast<decltype(key)>(dlsym(lib, "XTestFakeKeyEvent"));
        display = XOpenDisplay(nullptr);
        return motion && button && key && display;
    }
    ~FakeInput() {
        if (display) XCloseDisplay(display);
        if (lib) dlclose(lib);
    }
    void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void Move(glm::vec2 p) {
        motion(display, -1, static_cast<int>(p.x), static_cast<int>(p.y), 0);
        XFlush(display);
    }
    void Button(bool down) {
        button(display, 1, down ? 1 : 0, 0);
        XFlush(display);
    }
    // Press at `from`, slide to `to` in small steps, let go: a person's drag.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Move(from);
        Sleep(120);
        Button(true);
        Sleep(200);
        for (int i = 1; i <= 20; ++i) {
            Move(from + (to - from) * (static_cast<float>(i) / 20.0f));
            Sleep(40);
        }
        Sleep(250);
        Button(false);
        Sleep(150);
    }
    void Click(glm::vec2 p) {
        Move(p);
        Sleep(120);
        Button(true);
        Sleep(120);
        Button(false);
        Sleep(120);
    }
    void PressF12() {
        const unsigned code = XKeysymToKeycode(display, 0xFFC9);  // XK_F12
        key(display, code, 1, 0);
        XFlush(display);
        Sleep(100);
        key(display, code, 0, 0);
        XFlush(display);
    }
};

bool WaitFor(const fs::path& file, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (fs::exists(file)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return fs::exists(file);
}

// The item sheets of --gallery: every page of every pose is written, and on the pages of the items'
// own turn each cell holds something drawn (not bare floor) where the camera sees it. The grid is the
// gallery's: 4 columns 1.25 apart, 6 rows 1.15 apart, row 0 at the far end, centred on the box.
TEST(RenderGallery, EveryItemIsDrawnInItsCellOnEveryPage) {
    ProgramRun run{"gallery", 540, 1260, "--gallery", g_root / "gallery", g_root / "gallery-data"};
    RunAll({&run});
    ASSERT_EQ(run.exitCode, 0) << "see " << (g_root / "gallery.log");
    const int models = static_cast<int>(ReadJson("settings/LevelsSettings.json").at("models").size());
    const int perPage = 24, pages = (models + perPage - 1) / perPage;
    EXPECT_TRUE(fs::exists(run.shots / "items.txt"));
    for (const char* pose : {"shown", "flipped", "tumbled1", "tumbled2"})
        for (int page = 1; page <= pages; ++page) {
            const std::string name = std::string("items-") + pose + "-" + std::to_string(page) + ".png";
            Png png;
            ASSERT_TRUE(png.Load(run.shots / name)) << name;
            EXPECT_EQ(png.w, run.w);
            if (std::string(pose) != "shown") continue;
            const Layout l(run.w, run.h);
            const glm::vec3 hole = Vec3Of(l.scene.at("holeCenter"));
            const float holeHalf = l.scene.at("holeSize").get<float>() * 0.5f;
            for (int cell = 0; cell < perPage && (page - 1) * perPage + cell < models; ++cell) {
                const glm::vec3 centre((static_cast<float>(cell % 4) - 1.5f) * 1.25f, 0.15f,
                                       (2.5f - static_cast<float>(cell / 4)) * 1.15f);
                // Over the hole the floor is not cream anyway: such a cell proves nothing.
                if (std::abs(centre.x - hole.x) < holeHalf && std::abs(centre.z - hole.z) < holeHalf)
                    continue;
                // Cream has much blue in it; a yellow item (the duck, the banana) has little.
                const Pixel notFloor = [](int r, int g, int b) { return !(kFloor(r, g, b) && b > 140); };
                EXPECT_GT(Fraction(png, l.Around(l.Project(centre), 24.0f), notFloor), 0.12)
                    << name << ": nothing drawn in cell " << cell + 1;
            }
        }
}

// A first launch played with the left mouse button: both tutorial pairs dragged onto the hole, home
// from the level-complete view, Play in the lobby, then F12. The window sits at the display's origin
// (no window manager), so window pixels are screen pixels.
TEST(RenderMouse, ThePlayerDragsItemsOntoTheHoleAndClicksPlay) {
    FakeInput input;
    if (!input.Open()) GTEST_SKIP() << "no XTest on this display (libXtst.so.6)";
    const int w = 360, h = 780;
    const fs::path shots = g_root / "mouse", data = g_root / "mouse-data";
    const std::string cmd = std::string("exec '") + PAIRDROP_BINARY + "' --window " + std::to_string(w) +
                            "x" + std::to_string(h) + " --seed 7 --shots " + Quote(shots) + " --data-dir " +
                            Quote(data) + " > " + Quote(g_root / "mouse.log") + " 2>&1";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const Layout l(w, h);
    const json tutorial = ReadJson("settings/TutorialLevel.json");
    const glm::vec3 hole = Vec3Of(l.scene.at("holeCenter")) + glm::vec3(0.0f, 0.3f, 0.0f);
    bool tutorialShown = WaitFor(shots / "tutorial.png", 30.0);
    EXPECT_TRUE(tutorialShown) << "the tutorial did not show";
    if (tutorialShown) {
        // Pairs in order: the hint's pair first (items 0 and 1), then the other one.
        for (int i = 0; i < 4; ++i) {
            glm::vec3 at = Vec3Of(tutorial.at("points").at(i));
            at.y = 0.3f;  // lying on the floor
            input.Drag(l.Project(at), l.Project(hole));
            input.Sleep(i % 2 ? 1800 : 500);
        }
        const bool won = WaitFor(shots / "level-complete.png", 10.0);
        EXPECT_TRUE(won) << "dragging both pairs onto the hole did not win the tutorial";
        if (won) {
            const json& lobbyBtn = l.results.at("levelComplete").at("lobbyBtn");
            const float y = l.results.at("levelComplete").at("panel").at("y").get<float>() +
                            lobbyBtn.at("y").get<float>();
            input.Sleep(800);  // the panel's show animation
            const Box home = l.Centred({0.0f, y}, Vec2Of(lobbyBtn.at("size")));
            input.Click({(home.x0 + home.x1) * 0.5f, (home.y0 + home.y1) * 0.5f});
            EXPECT_TRUE(WaitFor(shots / "lobby.png", 10.0)) << "Home did not lead to the lobby";
            input.Sleep(600);
            const Box play = l.PlayButton();
            input.Click({(play.x0 + play.x1) * 0.5f, (play.y0 + play.y1) * 0.5f});
            EXPECT_TRUE(WaitFor(shots / "level-start.png", 10.0)) << "clicking Play did not start a level";
            input.PressF12();
            EXPECT_TRUE(WaitFor(shots / "screenshot-1.png", 10.0)) << "F12 wrote no screenshot";
        }
    }
    kill(pid, SIGTERM);  // the program's own quit path (it saves)
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    Png f12;
    if (f12.Load(shots / "screenshot-1.png")) {
        EXPECT_EQ(f12.w, w);
        EXPECT_EQ(f12.h, h);
        EXPECT_GT(Fraction(f12, l.Timer(), kWhite), 0.3) << "F12's picture shows no level";
    }
}

}  // namespace

// A rewarded video on the simulated network's card, mid-countdown: the run's content has levels so
// short that the bot runs out of time, and a --shots run watches the first time-is-up offer's video.
TEST(RenderVideoCard, TheCardCoversTheWholeScreenMidCountdown) {
    const fs::path content = g_root / "short-levels-content";
    fs::copy(PAIRDROP_CONTENT_DIR, content, fs::copy_options::recursive);
    {
        json timer = ReadJson("settings/TimerSettings.json");
        timer["secondsPerItemPair"] = 1.6;
        std::ofstream(content / "settings" / "TimerSettings.json") << timer.dump(2);
    }
    ProgramRun run{"video",
                   540,
                   1170,
                   "--autoplay 4 --fast-shots --content " + Quote(content),
                   g_root / "video",
                   g_root / "video-data"};
    RunAll({&run});
    EXPECT_EQ(run.exitCode, 0);
    Png png;
    ASSERT_TRUE(png.Load(run.shots / "ad.png")) << "no ad.png: no video was displayed";
    const json card = ReadJson("ui/AdCard.json");
    const Layout at(png.w, png.h);
    const float w = static_cast<float>(png.w), h = static_cast<float>(png.h);
    // The backdrop is a deep purple; nothing of the level (cream floor, blue walls, white pills) shows
    // through below the title.
    const Pixel backdrop = [](int r, int g, int b) { return b > r + 25 && r > g + 10 && g < 70 && b < 160; };
    const double covered = Fraction(png, {0.0f, h * 0.8f, w, h}, backdrop);
    EXPECT_GT(covered, 0.97) << "the card must cover the game";
    // The star of the picture, at its place.
    const Pixel yellow = [](int r, int g, int b) { return r > 220 && g > 150 && b < 90; };
    const float pictureY = card.at("pictureY").get<float>(),
                pictureSize = card.at("pictureSize").get<float>();
    EXPECT_GT(Fraction(png, at.Centred({0.0f, pictureY}, glm::vec2(pictureSize * 0.5f)), yellow), 0.3)
        << "no picture";
    // The countdown's white text in its badge at the top left.
    const json& badge = card.at("badge");
    const glm::vec2 size = Vec2Of(badge.at("size")) * at.scale;
    const float inset = badge.at("inset").get<float>() * at.scale,
                top = (card.at("safeTop").get<float>()) * at.scale + inset;
    const double text = Fraction(png, {inset, top, inset + size.x, top + size.y},
                                 [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    EXPECT_GT(text, 0.02) << "no countdown";
}

int main(int argc, char** argv) {
    // Inside our own virtual display only: never the desktop's, whose mouse the last test would move.
    if (!std::getenv(kInsideXvfb)) {
        std::vector<std::string> args = {PAIRDROP_XVFB_RUN,        "-a",  "-s",
                                         "-screen 0 1280x2400x24", "env", std::string(kInsideXvfb) + "=1"};
        char self[4096] = {};
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        args.push_back(n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv[0]));
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        std::vector<char*> raw;
        for (std::string& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(PAIRDROP_XVFB_RUN, raw.data());
        std::fprintf(stderr, "cannot start %s\n", PAIRDROP_XVFB_RUN);
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    // The windowed programs started here run without leak detection: Mesa's software GL threads can
    // make LeakSanitizer itself fail at their exit, at random on a loaded machine. Leaks are checked by
    // the headless program tests. This process read its own options at start, so only children see it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string childAsan =
        (asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0";
    setenv("ASAN_OPTIONS", childAsan.c_str(), 1);
    // Held for the whole run: when its last client leaves, the X server resets, and a program
    // starting at that moment finds no display.
    Display* keepAlive = XOpenDisplay(nullptr);
    g_root = fs::temp_directory_path() / ("pairdrop-render-" + std::to_string(::getpid()));
    fs::remove_all(g_root);
    fs::create_directories(g_root);
    const int result = RUN_ALL_TESTS();
    if (keepAlive) XCloseDisplay(keepAlive);
    // PAIRDROP_RENDER_KEEP=1 keeps the pictures of a passing run too, to look at them.
    if (result == 0 && !std::getenv("PAIRDROP_RENDER_KEEP"))
        fs::remove_all(g_root);
    else
        std::fprintf(stderr, "render test files kept in %s\n", g_root.c_str());
    return result;
}
