// The set of active game states: the request semantics and the level-event transitions.

#include <gtest/gtest.h>

#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesChangerSystem.h"
#include "core/GameStatesSystem.h"
#include "platform/engine/Engine.h"

namespace {

using GAME::EnumGameState;
using GAME::Events;
using S = EnumGameState;
using States = std::vector<S>;

// Runs the two state systems on a real engine and drives them only through events. The tests raise
// requests or level events, the systems update the list in Datas, and the tests read that list
// back through states(). GameStates.Changed is counted on the side.
class GameStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& o = engine.CreateObject("systems");
        o.AddComponent<GAME::Datas>();
        o.AddComponent<GAME::GameStatesSystem>();
        o.AddComponent<GAME::GameStatesChangerSystem>();
        changed.On<&GameStatesTest::OnChanged>(Events::GameStates.Changed, this);
    }
    void OnChanged() { ++changedCount; }
    // Returns the live list and not a copy, so a test can also clear it to start over.
    States& states() { return GAME::Datas::Temp().gameStates; }

    platform::Engine engine;
    // Declared after the engine, so it is destroyed first and removes the fixture's handler before
    // the engine goes.
    platform::Subscriptions changed;
    int changedCount = 0;
};

TEST_F(GameStatesTest, RequestsAddThenRemoveAndAlwaysAnnounce) {
    const S running[] = {S::Running};
    const S lobbyRunning[] = {S::Lobby, S::Running};
    Events::GameStates.Add.Raise(lobbyRunning);
    Events::GameStates.Add.Raise(running);  // already there
    EXPECT_EQ(states(), (States{S::Lobby, S::Running}));
    const S tutorial[] = {S::Tutorial};
    Events::GameStates.Remove.Raise(tutorial);  // absent
    EXPECT_EQ(states(), (States{S::Lobby, S::Running}));
    // Running is already present, so the add changes nothing and the removal leaves [Lobby].
    Events::GameStates.Change.Raise(running, running);
    EXPECT_EQ(states(), (States{S::Lobby})) << "a state both added and removed ends up absent";
    Events::GameStates.Change.Raise({}, {});
    // Two adds, one remove and two changes make five, including the repeated add, the absent
    // remove and the empty change.
    EXPECT_EQ(changedCount, 5) << "Changed follows every request, changed or not";
}

struct Step {
    platform::Event<>* event;
    // The whole list after the raise, compared in order, so {LevelFailed, Lobby} and {Lobby,
    // LevelFailed} are not the same.
    States expected;
};

TEST_F(GameStatesTest, LevelEventsMoveTheSetAsAPlayerSeesIt) {
    auto& L = Events::Levels;
    const S tutorial[] = {S::Tutorial};
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Starting or continuing a level swaps Lobby for Running but keeps an earlier result, hence
    // {LevelFailed, Running}. The next result replaces both: {LevelComplete, Lobby}.
    const std::vector<Case> cases = {
        {"later launch with a continue",
         {{&L.GameStarted, {S::Lobby}},
          {&L.StartLevel, {S::Running}},
          {&L.LevelFailed, {S::LevelFailed, S::Lobby}},
          {&L.ContinueLevel, {S::LevelFailed, S::Running}},
          {&L.LevelCompleted, {S::LevelComplete, S::Lobby}}}},
        {"quit from pause",
         {{&L.GameStarted, {S::Lobby}}, {&L.StartLevel, {S::Running}}, {&L.QuitLevel, {S::Lobby}}}},
        {"complete then fail the next",
         {{&L.GameStarted, {S::Lobby}},
          {&L.StartLevel, {S::Running}},
          {&L.LevelCompleted, {S::LevelComplete, S::Lobby}},
          {&L.StartLevel, {S::LevelComplete, S::Running}},
          {&L.LevelFailed, {S::LevelFailed, S::Lobby}}}},
    };
    for (const Case& c : cases) {
        // The engine and its list are shared by all the cases, so each one has to begin from an
        // empty set.
        states().clear();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].event->Raise();
            EXPECT_EQ(states(), c.steps[i].expected) << c.name << ", step " << i;
        }
    }
    // The tutorial adds its own state around the first level.
    states().clear();
    L.GameStarted.Raise();
    // The set goes from [Lobby] to [Lobby, Tutorial]; StartLevel then drops Lobby and appends
    // Running, leaving the tutorial state in place.
    Events::GameStates.Add.Raise(tutorial);
    L.StartLevel.Raise();
    EXPECT_EQ(states(), (States{S::Tutorial, S::Running}));
    Events::GameStates.Remove.Raise(tutorial);
    L.LevelCompleted.Raise();
    EXPECT_EQ(states(), (States{S::LevelComplete, S::Lobby}));
}

}  // namespace
