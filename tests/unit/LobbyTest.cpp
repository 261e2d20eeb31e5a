// The lobby and its menus: when the lobby opens at game start, the menus and the lives counter that
// follow it, the play button (lives, repeated taps) and its pulse; and the UI layout file the lobby's
// screen is built from (strict reading, one clear line for a bad file).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/json/NlohmannJson.h"

#include "GameUiFixture.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameSceneInitSystem.h"
#include "core/GameServices.h"
#include "core/GameStatesChangerSystem.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "core/ViewsBaseSystem.h"
#include "economy/LivesSettings.h"
#include "economy/LivesViewSystem.h"
#include "levels/BottomMenuViewRefs.h"
#include "levels/BottomMenuViewSystem.h"
#include "levels/LobbyRefs.h"
#include "levels/LobbySettings.h"
#include "levels/LobbySystem.h"
#include "levels/TopMenuViewRefs.h"
#include "levels/TopMenuViewSystem.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewPanel.h"
#include "scenes/Content.h"
#include "scenes/GameUi.h"
#include "scenes/Scenes.h"

namespace {

using GAME::Datas;
using GAME::EnumView;
using GAME::Events;
using GAME::Refs;
using GAME::Views;
using V = EnumView;

constexpr float kFrame = 1.0f / 60.0f;

// Counts StartLevel events from its construction on, so each case that builds a new one starts
// from 0.
struct StartCounter {
    int count = 0;
    platform::Subscriptions subs;
    StartCounter() { subs.On<&StartCounter::Started>(Events::Levels.StartLevel, this); }
    void Started() { ++count; }
};

class LobbyTest : public GAME::test::GameUiFixture {
protected:
    // The settings and the view references are filled in before the systems are added. The
    // references come from one built UI, so the tests act on the same button and panels that the
    // systems drive.
    void SetUp() override {
        lobbySettings.playBtnPunchPower = 0.1f;
        lobbySettings.playBtnPunchDuration = 1.0f;
        livesSettings.maxLives = 5;
        livesSettings.secondsForNextLife = 60;
        GAME::Settings::Lobby = &lobbySettings;
        GAME::Settings::Lives = &livesSettings;
        GAME::GameSceneInitSystem& init = BuildUi();
        Refs::Lobby = init.lobby;
        Refs::TopMenuView = init.topMenuViewRefs;
        Refs::BottomMenuView = init.bottomMenuViewRefs;
        Refs::LivesView = init.livesViewRefs;
        ASSERT_NE(Refs::Lobby, nullptr);
        auto& systems = Systems();
        systems.AddComponent<GAME::ViewsBaseSystem>();
        systems.AddComponent<GAME::GameStatesSystem>();
        systems.AddComponent<GAME::GameStatesChangerSystem>();
        // The counter's view system is added without LivesSystem. Nothing here grants, charges or
        // refills lives, so livesCount stays at what a test writes, even after a level start.
        systems.AddComponent<GAME::LivesViewSystem>();
        systems.AddComponent<GAME::TopMenuViewSystem>();
        systems.AddComponent<GAME::BottomMenuViewSystem>();
        systems.AddComponent<GAME::LobbySystem>();
    }
    // Adding 0.5 before the cast rounds to the nearest frame count. Without it, a quotient a hair
    // below 18 for 0.3 s would be cut to 17 frames.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine.Tick(kFrame);
    }
    platform::Button& play() { return *Refs::Lobby->startLevelBtn; }
    platform::Transform& playTransform() { return play().GetTransform(); }

    GAME::LobbySettings lobbySettings;
    GAME::LivesSettings livesSettings;
};

TEST_F(LobbyTest, GameStartOpensTheLobbyOnlyOnceALevelWasWon) {
    struct Case {
        int completeLevels;
        bool lobby;
    };
    // The case without a lobby has to come first. The panels are shared by the cases, and once one
    // has been shown, clearing the list of active views does not hide it again.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{7, true}}) {
        // Empties the record directly instead of calling Views::Hide, so that the next GameStarted
        // finds no active view, as in a new launch.
        Datas::Temp().activeViews.clear();
        Datas::Local().completeLevelsCount = c.completeLevels;
        Events::Levels.GameStarted.Raise();
        for (V v : {V::Lobby, V::TopMenu, V::BottomMenu, V::Lives})
            EXPECT_EQ(Views::IsActive(v), c.lobby)
                << GAME::ToString(v) << " after " << c.completeLevels << " won";
        EXPECT_EQ(Refs::Lobby->view->IsShown(), c.lobby);
        EXPECT_EQ(Refs::TopMenuView->view->IsShown(), c.lobby);
        EXPECT_EQ(Refs::BottomMenuView->view->IsShown(), c.lobby);
    }
}

TEST_F(LobbyTest, StartingALevelHidesTheLobbyTheMenusAndTheCounter) {
    Datas::Local().completeLevelsCount = 1;
    Events::Levels.GameStarted.Raise();
    // Half a second, 30 frames, passes between the opening and the level start, so the views are
    // closed from a lobby that has been up for a while.
    Run(0.5f);
    Events::Levels.StartLevel.Raise();
    for (V v : {V::Lobby, V::TopMenu, V::BottomMenu, V::Lives})
        EXPECT_FALSE(Views::IsActive(v)) << GAME::ToString(v);
    // The views count as inactive as soon as StartLevel is raised, but the panel objects stay
    // active until the hide animation has ended, so frames must run before they are checked.
    Run(0.5f);
    EXPECT_FALSE(Refs::Lobby->view->GetObject().IsActiveSelf()) << "hidden once its animation ended";
    EXPECT_FALSE(Refs::TopMenuView->view->GetObject().IsActiveSelf());
    EXPECT_FALSE(Refs::BottomMenuView->view->GetObject().IsActiveSelf());
}

TEST_F(LobbyTest, PlayStartsALevelOnlyWithALifeLeft) {
    struct Case {
        int lives;
        int starts;
    };
    // A negative amount is treated like 0. The number of lives above 0 makes no difference: one
    // click gives one start with 1 life as with 5.
    for (const Case c : {Case{0, 0}, Case{-1, 0}, Case{1, 1}, Case{5, 1}}) {
        Datas::Local().completeLevelsCount = 2;
        Datas::Local().lives.livesCount = c.lives;
        Views::Show(V::Lobby);
        Run(0.3f);
        StartCounter starts;
        play().Click();
        EXPECT_EQ(starts.count, c.starts) << c.lives << " lives";
        // After a refused click the lobby is still up, while a level start has already closed it.
        // Hiding it here brings both kinds of case to the same state before the next one.
        Views::Hide(V::Lobby);
        Run(0.3f);
    }
}

TEST_F(LobbyTest, ATapAfterTheLevelStartedStartsNothingMore) {
    Datas::Local().completeLevelsCount = 2;
    // The first start takes none of these 3 lives, since no system here charges them. Lives are
    // still left at the later clicks, so a lack of them cannot be what stops a second start.
    Datas::Local().lives.livesCount = 3;
    Views::Show(V::Lobby);
    Run(0.3f);
    StartCounter starts;
    play().Click();
    ASSERT_EQ(starts.count, 1);
    // The panel is animating out and still on screen: the button is there, the lobby is not.
    ASSERT_TRUE(Refs::Lobby->view->GetObject().IsActiveSelf());
    play().Click();
    // Raising the event directly goes past Button::Click, so a check made inside Click cannot be
    // what prevents the start. The handler itself has to refuse once the lobby is no longer
    // active.
    play().onClick.Raise();
    EXPECT_EQ(starts.count, 1);
}

TEST_F(LobbyTest, EachShowingRestartsOnePulseFromTheButtonsRestingScale) {
    // Taken before the first showing, while no pulse has touched the scale yet.
    const platform::Vec3 rest = playTransform().localScale;
    Views::Show(V::Lobby);
    EXPECT_TRUE(engine.Tweens().IsTweening(&playTransform()));
    Run(0.3f);
    ASSERT_NE(playTransform().localScale, rest) << "mid-pulse";
    Views::Hide(V::Lobby);
    // Together with the 0.3 s above this makes 0.8 s, less than the pulse duration of 1 s from
    // SetUp.
    Run(0.5f);
    EXPECT_TRUE(engine.Tweens().IsTweening(&playTransform())) << "the pulse runs on while hidden";
    // Showing again must end the old pulse and put the scale back before it starts a new one. A
    // pulse started from the grown scale would take that as its resting size, and the button could
    // grow with each showing.
    Views::Show(V::Lobby);
    EXPECT_EQ(playTransform().localScale, rest) << "the killed pulse does not leave the button grown";
    // Kill returns how many tweens it ended for this target, so 2 would mean the old pulse was
    // still running beside the new one. It also ends the pulse, so this check comes last.
    EXPECT_EQ(engine.Tweens().Kill(&playTransform()), 1) << "exactly one pulse runs";
}

TEST_F(LobbyTest, TheMenusAnswerOnlyTheLobby) {
    Views::Show(V::Pause);
    Views::Show(V::Timer);
    EXPECT_FALSE(Views::IsActive(V::TopMenu));
    EXPECT_FALSE(Views::IsActive(V::BottomMenu));
    Views::Show(V::Lobby);
    Views::Hide(V::Pause);
    EXPECT_TRUE(Views::IsActive(V::TopMenu)) << "hiding another view leaves them up";
    EXPECT_TRUE(Views::IsActive(V::BottomMenu));
}

// A content directory holding only ui/Layout.json, made from the real file with one change.
class LayoutFile {
public:
    // The process id keeps builds that run their tests at the same time apart.
    explicit LayoutFile(const std::string& name)
        : _dir(std::filesystem::temp_directory_path() /
               ("pairdrop-ui-" + std::to_string(::getpid()) + "-" + name)) {
        std::ifstream in(GAME::DefaultContentDirectory() / "ui" / "Layout.json");
        // Parsing throws if the real file is missing or broken. It comes before the directory is
        // created because a destructor does not run for an object whose constructor threw, and
        // nothing would then remove the directory.
        json = nlohmann::json::parse(in);
        std::filesystem::create_directories(_dir / "ui");
    }
    ~LayoutFile() { std::filesystem::remove_all(_dir); }
    const std::filesystem::path& Write() {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the caller reads it.
        std::ofstream(_dir / "ui" / "Layout.json") << json.dump(2);
        return _dir;
    }
    // Open for a test to edit. Changes reach the disk just when Write is called.
    nlohmann::json json;

private:
    std::filesystem::path _dir;
};

TEST(UiLayoutFile, TheAuthoredLayoutReads) {
    GAME::UiLayout layout;
    std::string error;
    EXPECT_TRUE(GAME::LoadUiLayout(GAME::DefaultContentDirectory(), layout, error)) << error;
    EXPECT_GT(layout.lobby.playBtnSize.x, 0.0f);
}

TEST(UiLayoutFile, ABadFileIsOneLineNamingTheFileAndTheField) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*change)(nlohmann::json&);
        const char* error;
    };
    // The expected texts name content/ui/Layout.json although the file lies in a temporary
    // directory. The message does not depend on the directory given, so the whole line can be
    // compared.
    const Case cases[] = {
        {"missing", [](nlohmann::json& j) { j["lobby"].erase("playBtnSize"); },
         "content/ui/Layout.json: lobby.playBtnSize: missing"},
        {"wrong type", [](nlohmann::json& j) { j["timer"]["fontSize"] = "big"; },
         "content/ui/Layout.json: timer.fontSize: expected a number, got string"},
        {"not a colour",
         [](nlohmann::json& j) {
             j["palette"]["heart"] = nlohmann::json::array({1, 0, 0});
         },
         "content/ui/Layout.json: palette.heart: expected an array of 4 numbers"},
        {"a size of 0",
         [](nlohmann::json& j) {
             // One side at 0 is enough for a refusal, even with the other at 100.
             j["topMenu"]["livesSize"] = nlohmann::json::array({0, 100});
         },
         "content/ui/Layout.json: topMenu.livesSize: both sides must be above 0"},
        {"a negative margin", [](nlohmann::json& j) { j["safeTop"] = -5; },
         "content/ui/Layout.json: safeTop: must not be below 0"},
        {"an alpha above 1",
         [](nlohmann::json& j) {
             j["palette"]["panel"] = nlohmann::json::array({1, 1, 1, 2});
         },
         "content/ui/Layout.json: palette.panel: must lie within 0..1"},
    };
    for (const Case& c : cases) {
        // The distance from the start of the array is the case's index and gives each case its own
        // directory. This works because c is a reference into cases; with a copy the subtraction
        // would be meaningless.
        LayoutFile file(std::string("bad") + std::to_string(&c - cases));
        c.change(file.json);
        GAME::UiLayout layout;
        // A marker value. A reader that filled the layout field by field would overwrite it before
        // reaching a later bad field, so finding 42 afterwards shows that a failed load writes
        // nothing to it.
        layout.safeTop = 42.0f;
        std::string error;
        EXPECT_FALSE(GAME::LoadUiLayout(file.Write(), layout, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(layout.safeTop, 42.0f) << "left as it was";
    }
}

}  // namespace
