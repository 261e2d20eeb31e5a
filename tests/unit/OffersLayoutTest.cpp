// content/ui/Offers.json: a bad file is refused at start-up with one line naming the file and the
// field, and leaves the record as it was.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenes/Content.h"
#include "scenes/GameUiOffers.h"

namespace {

using J = nlohmann::json;

// A content directory holding only a spoilt ui/Offers.json, removed at the end.
class OffersFile {
public:
    // The process id separates test programs running at once, and the counter separates objects
    // within one process, so no two share a directory: the first made by process 812 ends in
    // "-812-1".
    explicit OffersFile(const J& offers)
        : _dir(std::filesystem::temp_directory_path() /
               ("pairdrop-offers-" + std::to_string(::getpid()) + "-" + std::to_string(++_made))) {
        std::filesystem::create_directories(_dir / "ui");
        // copy_file creates no parent directories, so "ui" has to exist by now; a missing source
        // throws and fails the test.
        std::filesystem::copy_file(GAME::DefaultContentDirectory() / "ui" / "Results.json",
                                   _dir / "ui" / "Results.json");
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a loader opens it.
        std::ofstream(_dir / "ui" / "Offers.json") << offers.dump(2);
    }
    ~OffersFile() {
        // With an error_code, remove_all reports failure without throwing, which would end the
        // program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    const std::filesystem::path& Dir() const { return _dir; }

private:
    static inline int _made = 0;
    std::filesystem::path _dir;
};

J RealOffersJson() {
    std::ifstream in(GAME::DefaultContentDirectory() / "ui" / "Offers.json");
    return J::parse(in);
}

// Uses EXPECT because ASSERT needs a void function; after a failed load the caller still gets a
// style, and the failure is recorded.
GAME::ResultsLayout Style() {
    GAME::ResultsLayout style;
    std::string error;
    EXPECT_TRUE(GAME::LoadResultsLayout(GAME::DefaultContentDirectory(), style, error)) << error;
    return style;
}

TEST(OffersLayoutTest, TheShippedFileLoads) {
    GAME::OffersLayout layout;
    std::string error;
    EXPECT_TRUE(GAME::LoadOffersLayout(GAME::DefaultContentDirectory(), Style(), layout, error)) << error;
}

TEST(OffersLayoutTest, ABadFileIsReportedWithItsFileAndField) {
    struct Case {
        const char* what;
        std::function<void(J&)> spoil;
        const char* field;  // must appear in the message
    };
    const std::vector<Case> cases = {
        {"missing", [](J& j) { j["pause"].erase("homeBtn"); }, "pause.homeBtn: missing"},
        {"wrong type", [](J& j) { j["sortingOrder"] = "top"; }, "sortingOrder: expected an integer"},
        {"bad colour",
         [](J& j) {
             j["stackedShade"] = J::array({0.0, 0.0, 0.0, 2.0});
         },
         "stackedShade"},
        {"button off its panel", [](J& j) { j["pause"]["homeBtn"]["y"] = -600.0; }, "pause.homeBtn.y"},
        {"offer off its panel", [](J& j) { j["getMoreLives"]["coinBtnY"] = -500.0; },
         "getMoreLives.coinBtnY"},
        {"under the results", [](J& j) { j["sortingOrder"] = 30; }, "sortingOrder: must be above"},
        {"button over the shade", [](J& j) { j["pauseButton"]["sortingOrder"] = 35; },
         "pauseButton.sortingOrder"},
        {"icon bigger than its button", [](J& j) { j["pauseButton"]["iconSize"] = 200.0; },
         "pauseButton.iconSize"},
        {"negative margin", [](J& j) { j["fitMargin"] = -1.0; }, "fitMargin"},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case, so one case's damage never reaches the next.
        J j = RealOffersJson();
        c.spoil(j);
        OffersFile file(j);
        GAME::OffersLayout layout;
        // A marker to detect partial writes: in the "under the results" case the file holds 30, so
        // an early write would leave 30 here.
        layout.sortingOrder = -7;
        std::string error;
        EXPECT_FALSE(GAME::LoadOffersLayout(file.Dir(), Style(), layout, error)) << c.what;
        // The directory on disk has no "content" before "ui", so the message must use this fixed
        // name, not the path opened.
        EXPECT_NE(error.find("content/ui/Offers.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
        // A trailing newline fails this too.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line";
        EXPECT_EQ(layout.sortingOrder, -7) << c.what << ": a failed load leaves the record as it was";
    }
}

}  // namespace
