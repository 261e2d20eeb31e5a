// Start-up end to end on the real scenes: the order of the first-frame events, the first and the next
// launch, and the switches of the developer settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Settings.h"
#include "harness/GameHarness.h"

namespace {

using GAME::Datas;
using GAME::EnumGameState;
using GAME::Events;
using GAME::test::GameHarness;

// Keeps the start-up events in the order they are raised, as text. It has to be constructed before
// Boot(), since an event raised earlier would be missing from the log.
struct StartupRecorder {
    std::vector<std::string> log;
    platform::Subscriptions subs;
    StartupRecorder() {
        subs.On<&StartupRecorder::Load>(Events::TryLoadLocalData, this);
        subs.On<&StartupRecorder::Audio>(Events::Audio.Init, this);
        subs.On<&StartupRecorder::Scene>(Events::LoadScene, this);
        subs.On<&StartupRecorder::Started>(Events::Levels.GameStarted, this);
    }
    void Load() { log.push_back("TryLoadLocalData"); }
    void Audio() { log.push_back("Audio.Init"); }
    void Scene(GAME::EnumScene s) { log.push_back(std::string("LoadScene ") + GAME::ToString(s)); }
    void Started() {
        // The data is read while the event is being raised, so the entry shows that the session
        // was counted and the load done by then, not merely by the end of Boot().
        log.push_back("GameStarted sessions=" + std::to_string(Datas::Local().sessionsCount) +
                      " loaded=" + (Datas::Temp().localDataLoaded ? "yes" : "no"));
    }
};

TEST(StartupFlow, FirstLaunchRunsTheSequenceAndGoesStraightIntoTheTutorial) {
    GameHarness h;
    StartupRecorder rec;
    h.Boot();
    // Comparing the whole log makes a missing, repeated or reordered event fail, not just a wrong
    // one.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"TryLoadLocalData", "Audio.Init", "LoadScene Game",
                                                 "GameStarted sessions=1 loaded=yes"}));
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Game");
    // Lobby from the game start, then the tutorial level replaces it.
    EXPECT_EQ(Datas::Temp().gameStates,
              (std::vector<EnumGameState>{EnumGameState::Tutorial, EnumGameState::Running}));
    // The long-lived start-up objects survived the load.
    EXPECT_NE(h.Engine().Find("Datas"), nullptr);
    EXPECT_NE(h.Engine().Find("SaveLoadLocalData"), nullptr);
    EXPECT_EQ(h.Engine().Find("PreloadSceneInit"), nullptr);
}

TEST(StartupFlow, ALaterLaunchEndsInTheLobby) {
    GameHarness h;
    h.Boot();
    // Set on the live data after the first launch, so it can steer the second one only by being
    // saved and loaded again.
    Datas::Local().completeLevelsCount = 3;
    h.Relaunch();
    EXPECT_EQ(Datas::Temp().gameStates, (std::vector<EnumGameState>{EnumGameState::Lobby}));
    const auto& views = Datas::Temp().activeViews;
    EXPECT_NE(std::find(views.begin(), views.end(), GAME::EnumView::Lobby), views.end());
}

TEST(StartupFlow, EachLaunchCountsOneSessionWhileLoadingAndSavingAreOn) {
    GameHarness h;
    h.Boot();
    EXPECT_EQ(Datas::Local().sessionsCount, 1);
    h.Relaunch();
    // Each launch adds one to the count it loaded: a lost save would give 1 here again, and a
    // launch counted twice would give more than 2.
    EXPECT_EQ(Datas::Local().sessionsCount, 2);
    h.Relaunch();
    EXPECT_EQ(Datas::Local().sessionsCount, 3);
}

TEST(StartupFlow, WithLoadingOffEveryLaunchIsAFirstStart) {
    GameHarness h;
    h.content.dev.loadOnLaunch = false;
    h.Boot();
    h.Relaunch();
    // The second launch ignores the saved 1, starts from fresh data and counts itself.
    EXPECT_EQ(Datas::Local().sessionsCount, 1);
    // Without this check, a save that never happened would also explain the count of 1.
    EXPECT_TRUE(h.store.Has("LocalData")) << "saving still happened";
}

TEST(StartupFlow, RestartSceneReloadsTheGameSceneKeepingTheData) {
    GameHarness h;
    h.Boot();
    Events::RestartScene.Raise();
    h.Frames(2);
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Game");
    // Boot() left the count at 1; fresh data or a skipped first frame would leave it at 1 again.
    EXPECT_EQ(Datas::Local().sessionsCount, 2) << "the reloaded scene ran its first frame again";
}

}  // namespace
