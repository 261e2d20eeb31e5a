// Render tests: start the real program in a virtual X display (xvfb-run), let the bot play with
// --shots, and check the screenshots for what a broken renderer gets wrong: a blank or uniform image,
// the box missing from the middle of the screen, no text in the timer's pill. Regions are fractions
// of the image taken from the layout (content/ui/Layout.json: the timer pill at the top centre; the
// camera of content/scene/BoxLayout.json frames the box floor in the middle); no golden images.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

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

// Region in fractions of the image, y from the top.
struct Region {
    float x0, y0, x1, y1;
};

template <class F>
double Fraction(const Png& png, Region r, F&& pred) {
    const int x0 = static_cast<int>(r.x0 * png.w), x1 = static_cast<int>(r.x1 * png.w);
    const int y0 = static_cast<int>(r.y0 * png.h), y1 = static_cast<int>(r.y1 * png.h);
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

class RenderShots : public ::testing::Test {
protected:
    static inline fs::path root;
    static inline int firstRun = -1, secondRun = -1;

    static int Run(const fs::path& shots) {
        const std::string cmd = std::string(PAIRDROP_XVFB_RUN) + " -a -s '-screen 0 1280x2400x24' '" + PAIRDROP_BINARY +
                                "' --window 540x1170 --seed 7 --autoplay 1 --shots '" + shots.string() +
                                "' --data-dir '" + (root / "data").string() + "' > '" + (root / "log.txt").string() +
                                "' 2>&1";
        return std::system(cmd.c_str());
    }
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("pairdrop-render-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        firstRun = Run(root / "first");   // a first launch: the tutorial level
        secondRun = Run(root / "second"); // the same save again: the lobby, then a timed level
    }
    static void TearDownTestSuite() {
        if (!::testing::Test::HasFailure()) fs::remove_all(root);
    }
    static Png Shot(const char* run, const char* name) {
        Png png;
        EXPECT_TRUE(png.Load(root / run / name)) << "missing screenshot " << (root / run / name);
        return png;
    }
};

TEST_F(RenderShots, TheProgramRunsAndWritesEveryNamedMoment) {
    EXPECT_EQ(firstRun, 0);
    EXPECT_EQ(secondRun, 0);
    for (const char* name : {"tutorial.png", "level-start.png", "dragging.png", "match.png", "level-complete.png"})
        EXPECT_TRUE(fs::exists(root / "first" / name)) << name;
    EXPECT_TRUE(fs::exists(root / "second" / "lobby.png"));
}

TEST_F(RenderShots, NoImageIsBlankOrUniform) {
    for (const char* run : {"first", "second"})
        for (const auto& entry : fs::directory_iterator(root / run)) {
            Png png;
            ASSERT_TRUE(png.Load(entry.path())) << entry.path();
            EXPECT_EQ(png.w, 540) << entry.path();
            EXPECT_EQ(png.h, 1170) << entry.path();
            EXPECT_GT(LumaDeviation(png), 5.0) << entry.path() << " looks uniform";
            const double black = Fraction(png, {0, 0, 1, 1}, [](int r, int g, int b) { return r + g + b < 30; });
            EXPECT_LT(black, 0.2) << entry.path() << " is mostly black";
        }
}

TEST_F(RenderShots, TheBoxFloorFillsTheMiddleOfTheScreen) {
    const Png png = Shot("first", "level-start.png");
    ASSERT_TRUE(png.data);
    // The cream floor: light and warm (red above blue), unlike the sky-blue background.
    const double floor = Fraction(png, {0.3f, 0.4f, 0.7f, 0.55f},
                                  [](int r, int g, int b) { return r > 190 && g > 170 && r > b + 12; });
    EXPECT_GT(floor, 0.4);
    // The side walls are blue, left and right of the floor.
    const double wall = Fraction(png, {0.03f, 0.45f, 0.14f, 0.6f}, [](int r, int, int b) { return b > r + 30; });
    EXPECT_GT(wall, 0.1);
}

TEST_F(RenderShots, TheTimerShowsItsDigits) {
    const Png png = Shot("second", "level-start.png");
    ASSERT_TRUE(png.data);
    const Region pill{0.36f, 0.045f, 0.64f, 0.10f};
    const double light = Fraction(png, pill, [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; });
    const double ink = Fraction(png, pill, [](int r, int g, int b) { return r < 150 && g < 150 && b < 190; });
    EXPECT_GT(light, 0.2) << "the timer's pill is missing";
    EXPECT_GT(ink, 0.02) << "no text in the timer";
}

TEST_F(RenderShots, TheLobbyShowsItsPlayButton) {
    const Png png = Shot("second", "lobby.png");
    ASSERT_TRUE(png.data);
    // The orange Play button below the middle, with white letters on it.
    const Region button{0.25f, 0.62f, 0.75f, 0.68f};
    const double orange = Fraction(png, button, [](int r, int g, int b) { return r > 220 && g > 140 && b < 170 && r > b + 60; });
    const double white = Fraction(png, button, [](int r, int g, int b) { return r > 240 && g > 240 && b > 240; });
    EXPECT_GT(orange, 0.4);
    EXPECT_GT(white, 0.03);
}

}  // namespace
