// The result screens: the pop-up canvas and its layout file, the level-complete view (title after the
// tutorial, the next-level rule with no chests, button order and double presses) and the level-failed
// view (restart with and without lives, home, game time stopped while shown and running again after).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/json/NlohmannJson.h"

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
#include "economy/GetMoreBtnRefs.h"
#include "economy/LivesSettings.h"
#include "economy/LivesSystem.h"
#include "harness/GameHarness.h"
#include "levels/LevelCompleteViewRefs.h"
#include "levels/LevelCompleteViewSystem.h"
#include "levels/LevelFailedViewRefs.h"
#include "levels/LevelFailedViewSystem.h"
#include "levels/TimeIsUpViewRefs.h"
#include "levels/TimeIsUpViewSystem.h"
#include "levels/TimerSettings.h"
#include "levels/TimerSystem.h"
#include "platform/engine/Engine.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/ViewPanel.h"
#include "scenes/Content.h"
#include "scenes/GameUi.h"
#include "scenes/GameUiResults.h"

namespace {

using GAME::Datas;
using GAME::EnumView;
using GAME::Events;
using GAME::Refs;
using GAME::Views;
using platform::Time;

// One step of Frames(). Thirty of them make 30 / 60 = 0.5 s, the time the tests below give a panel
// to finish hiding before they look at its object.
constexpr float kFrame = 1.0f / 60.0f;

// What was raised, in the order the raises began (subscribed before the systems).
struct RaiseLog {
    // One string per raise: the event's name, and for Show and Hide the view's name after a space.
    // Tests clear it once their starting state is reached, so counts and positions cover just the
    // presses under test.
    std::vector<std::string> entries;
    platform::Subscriptions subs;
    // Runs while the fixture is being constructed, before SetUp adds a system. When a system's
    // handler raises a second event, the outer raise is therefore already logged and the nested
    // one lands after it; the order checks rest on this.
    RaiseLog() {
        subs.On<&RaiseLog::Show>(Events::Views.Show, this);
        subs.On<&RaiseLog::Hide>(Events::Views.Hide, this);
        subs.On<&RaiseLog::StartLevel>(Events::Levels.StartLevel, this);
        subs.On<&RaiseLog::RestartLevel>(Events::Levels.RestartLevel, this);
        subs.On<&RaiseLog::QuitLevel>(Events::Levels.QuitLevel, this);
        subs.On<&RaiseLog::ContinueLevel>(Events::Levels.ContinueLevel, this);
    }
    void Show(EnumView v) { entries.push_back(std::string("Show ") + GAME::ToString(v)); }
    void Hide(EnumView v) { entries.push_back(std::string("Hide ") + GAME::ToString(v)); }
    void StartLevel() { entries.push_back("StartLevel"); }
    void RestartLevel() { entries.push_back("RestartLevel"); }
    void QuitLevel() { entries.push_back("QuitLevel"); }
    void ContinueLevel() { entries.push_back("ContinueLevel"); }

    // Compares whole strings, so a view must be spelled as ToString gives it. A misspelt entry
    // counts 0, which would quietly satisfy a check that expects 0.
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), e));
    }
    // Position of the first entry, or -1.
    int At(const std::string& e) const {
        const auto it = std::find(entries.begin(), entries.end(), e);
        // The -1 for a missing entry is smaller than any real position, so "At(a) < At(b)" also
        // holds when a was not raised. Tests first prove that a is present, by At or by Count.
        return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
    }
};

// The three result systems on the real pop-up canvas, with the real registry, game states, timer and
// lives; no ad is ever ready and coins are whatever LocalData says.
class ResultViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture sets its own numbers instead of loading shipped ones. The cost of 100 coins
        // matters most: FailWithoutOffer sets coins to 0 so that buying time is out of reach.
        timer.delayBeforeStartTimer = 1.0f;
        timer.secondsPerItemPair = 5.0f;
        timer.additionalTimeCost = 100;
        timer.additionalTimeAmountFromAd = 30;
        timer.additionalTimeAmountFromPurchase = 45;
        lives.maxLives = 5;
        lives.secondsForNextLife = 1800;
        // Settings and GameServices receive raw pointers to members of this fixture. TearDown has
        // to clear them before those members are destroyed, or the next test would start with
        // dangling pointers.
        GAME::Settings::Timer = &timer;
        GAME::Settings::Lives = &lives;
        GAME::GameServices::clock = &clock;
        // Set once and not moved again by any test, so waiting for a life plays no part in the
        // life counts checked below.
        clock.Set(639159120000000000LL);

        engine.CreateObject("Datas").AddComponent<Datas>();
        content = GAME::test::LoadTestContent();  // the builders take the layouts read at start-up
        auto& initObject = engine.CreateObject("Init");
        initObject.SetActive(false);  // its Awake and first frame belong to the real scene
        init = &initObject.AddComponent<GAME::GameSceneInitSystem>();
        GAME::BuildResultViews(engine, content, *init);
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // no test goes on to dereference the missing references.
        ASSERT_NE(init->levelCompleteViewRefs, nullptr) << "Results.json did not load";
        // The Init object is inactive and serves here as a holder for the pointers the builder
        // fills in. They are copied by hand into the globals, before the systems are added, so
        // that the systems find them there.
        Refs::LevelCompleteView = init->levelCompleteViewRefs;
        Refs::LevelFailedView = init->levelFailedViewRefs;
        Refs::TimeIsUpView = init->timeIsUpViewRefs;
        Refs::LevelFinishedShadeView = init->levelFinishedShadeView;
        Refs::Confetti = init->confetti;
        GAME::Settings::LevelCompleteView = init->levelCompleteViewSettings;

        // All systems share one object, which lets the last test take them away together by
        // destroying "Systems".
        auto& systems = engine.CreateObject("Systems");
        systems.AddComponent<GAME::ViewsBaseSystem>();
        systems.AddComponent<GAME::GameStatesSystem>();
        systems.AddComponent<GAME::GameStatesChangerSystem>();
        systems.AddComponent<GAME::TimerSystem>();
        systems.AddComponent<GAME::LivesSystem>();
        systems.AddComponent<GAME::TimeIsUpViewSystem>();
        // Kept so that tests can call the press handlers directly, without going through a button.
        complete = &systems.AddComponent<GAME::LevelCompleteViewSystem>();
        failed = &systems.AddComponent<GAME::LevelFailedViewSystem>();
    }
    void TearDown() override {
        // These globals outlive a test. The engine is a member, so its systems are destroyed after
        // this point and must cope with Settings, Refs and services that are already reset.
        GAME::Settings::Reset();
        Refs::Reset();
        GAME::GameServices::Reset();
        // A test that ends with the failed view open leaves the scale at 0, which would freeze
        // game time for whatever test runs next in this process.
        Time::SetTimeScale(1.0f);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
    void SetLives(int n) {
        // Sets the saved count and the displayed count together so that they agree. Call it before
        // FailWithoutOffer, because the failure takes a life: 3 becomes 2, and 1 becomes 0.
        Datas::Local().lives.livesCount = n;
        Datas::Temp().lives.livesVisible = n;
    }
    // The timer ran out with no way to pay for more time: the failed view opens at once.
    void FailWithoutOffer() {
        // With 0 coins against a cost of 100, and no ad ready, there is nothing to offer, so the
        // time-is-up view is passed over.
        Datas::Local().coins = 0;
        Datas::Temp().coinsVisible = 0;
        Events::Levels.StartLevel.Raise();
        // Raised by hand because this fixture has no LevelsBaseSystem to turn the end of the timer
        // into a failure.
        Events::Levels.LevelFailed.Raise();
        // An ASSERT inside a helper leaves just the helper. The calling test would carry on, with
        // the setup entries still in the log.
        ASSERT_TRUE(Views::IsActive(EnumView::LevelFailed));
        log.entries.clear();
    }
    GAME::LevelCompleteViewRefs& CompleteRefs() { return *Refs::LevelCompleteView; }
    GAME::LevelFailedViewRefs& FailedRefs() { return *Refs::LevelFailedView; }
    platform::ViewPanel& Shade() { return *Refs::LevelFinishedShadeView; }

    GAME::TimerSettings timer;
    GAME::LivesSettings lives;
    platform::ManualClock clock;
    GAME::Content content;
    // Declared before the engine, like the settings, clock and content above. Members are
    // destroyed in reverse order, so all of these are still alive while the engine takes its
    // objects down.
    RaiseLog log;
    platform::Engine engine;
    GAME::GameSceneInitSystem* init = nullptr;
    // Points to a component on the "Systems" object and does not own it; it is not usable once
    // that object has been destroyed.
    GAME::LevelCompleteViewSystem* complete = nullptr;
    GAME::LevelFailedViewSystem* failed = nullptr;
};

// ------------------------------------------------------------------------------------------ the canvas

TEST_F(ResultViewsTest, TheCanvasFillsEveryResultReferenceAndStartsHiddenAboveTheMainUi) {
    ASSERT_NE(init->levelFailedViewRefs, nullptr);
    ASSERT_NE(init->timeIsUpViewRefs, nullptr);
    ASSERT_NE(init->levelFinishedShadeView, nullptr);
    EXPECT_NE(init->levelCompleteViewSettings, nullptr);
    // The layout test below edits confetti[1], so the real file needs at least two bursts for that
    // case to work on an existing entry.
    EXPECT_GE(init->confetti.size(), 2u);
    EXPECT_LE(init->confetti.size(), 3u);

    const GAME::TimeIsUpViewRefs& t = *init->timeIsUpViewRefs;
    ASSERT_NE(t.getMoreBtnByAd, nullptr);
    ASSERT_NE(t.getMoreBtnByPurchase, nullptr);
    EXPECT_NE(t.getMoreBtnByAd->btn, nullptr);
    EXPECT_NE(t.getMoreBtnByAd->rewardText, nullptr);
    EXPECT_NE(t.getMoreBtnByPurchase->btn, nullptr);
    EXPECT_NE(t.getMoreBtnByPurchase->rewardText, nullptr);
    EXPECT_NE(t.getMoreBtnByPurchase->costText, nullptr);
    EXPECT_NE(t.closeBtn, nullptr);

    for (platform::ViewPanel* panel : {CompleteRefs().view, FailedRefs().view, t.view, &Shade()})
        EXPECT_FALSE(panel->GetObject().IsActiveSelf()) << panel->GetObject().name << " must start hidden";

    const platform::Canvas* canvas = nullptr;
    // Climbs from the shade towards the root and stops at the first object with a Canvas, so the
    // nearest enclosing canvas is the one compared.
    for (const platform::Transform* tr = &Shade().GetTransform(); tr && !canvas; tr = tr->GetParent())
        canvas = tr->GetObject().GetComponent<platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    GAME::UiLayout main;
    std::string error;
    ASSERT_TRUE(GAME::LoadUiLayout(content.directory, main, error)) << error;
    // The comparison is strict: equal sorting orders would leave it open which of the two canvases
    // is drawn on top.
    EXPECT_GT(canvas->sortingOrder, main.sortingOrder) << "the pop-ups must draw over the main UI";
}

// A content directory holding only ui/Results.json, removed again at the end of the test.
class ResultsFile {
public:
    // The process id keeps test processes running side by side apart, and the counter keeps files
    // made within one process apart.
    explicit ResultsFile(const nlohmann::json& j)
        : _dir(std::filesystem::temp_directory_path() /
               ("pairdrop-results-" + std::to_string(::getpid()) + "-" + std::to_string(++_made))) {
        std::filesystem::create_directories(_dir / "ui");
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a loader opens it.
        std::ofstream(_dir / "ui" / "Results.json") << j.dump(2);
    }
    ~ResultsFile() {
        std::error_code ec;
        // The overload taking an error code does not throw on a file system error; an exception
        // leaving a destructor would end the whole test run.
        std::filesystem::remove_all(_dir, ec);
    }
    const std::filesystem::path& Dir() const { return _dir; }

private:
    static inline int _made = 0;
    std::filesystem::path _dir;
};

nlohmann::json RealResultsJson() {
    std::ifstream in(GAME::DefaultContentDirectory() / "ui" / "Results.json");
    // If the file cannot be opened, parse throws on the empty input, so the test fails here
    // instead of spoiling an empty document.
    return nlohmann::json::parse(in);
}

TEST(ResultsLayoutTest, ABadFileIsReportedWithItsFileAndField) {
    using J = nlohmann::json;
    struct Case {
        const char* what;
        // Breaks a single field of an otherwise valid document, so the error can be traced to that
        // field alone.
        std::function<void(J&)> spoil;
        const char* field;  // must appear in the message
    };
    const std::vector<Case> cases = {
        {"missing", [](J& j) { j["levelFailed"].erase("homeBtn"); }, "levelFailed.homeBtn: missing"},
        {"wrong type", [](J& j) { j["sortingOrder"] = "top"; }, "sortingOrder: expected an integer"},
        {"bad colour",
         [](J& j) {
             // The fourth component is 1.5, above the upper limit of 1.0, while the other three
             // are valid.
             j["palette"]["shade"] = J::array({0.0, 0.0, 0.0, 1.5});
         },
         "palette.shade"},
        {"no confetti", [](J& j) { j["levelComplete"]["confetti"] = J::array(); }, "levelComplete.confetti"},
        {"empty burst", [](J& j) { j["levelComplete"]["confetti"][1]["count"] = 0; },
         "levelComplete.confetti[1].count"},
        {"flat button",
         [](J& j) {
             // The width stays usable and just the second number is 0, so one zero side is enough
             // to refuse the button.
             j["timeIsUp"]["offerBtn"]["size"] = J::array({700.0, 0.0});
         },
         "timeIsUp.offerBtn.size"},
        {"split", [](J& j) { j["timeIsUp"]["offerBtn"]["split"] = 1.0; }, "timeIsUp.offerBtn.split"},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case, so the damage of one case does not carry over into the
        // next.
        J j = RealResultsJson();
        c.spoil(j);
        ResultsFile file(j);
        GAME::ResultsLayout layout;
        // A marker value: if the loader wrote into the record before it had validated the whole
        // file, the -7 would be gone after the failed load.
        layout.sortingOrder = -7;
        std::string error;
        EXPECT_FALSE(GAME::LoadResultsLayout(file.Dir(), layout, error)) << c.what;
        // The file really lies in a temporary directory, so the message has to name it by its
        // fixed content path and not by the path that was opened.
        EXPECT_NE(error.find("content/ui/Results.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(layout.sortingOrder, -7) << c.what << ": a failed load leaves the record as it was";
    }
    GAME::ResultsLayout layout;
    std::string error;
    EXPECT_FALSE(GAME::LoadResultsLayout(std::filesystem::temp_directory_path() / "pairdrop-no-such-dir",
                                         layout, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// ------------------------------------------------------------------------------------------ level complete

TEST_F(ResultViewsTest, AfterTheTutorialTheTitleReadsLevelOneAndTheConfettiFires) {
    // Set by hand before the event, since nothing in this fixture counts wins. In play the count
    // has likewise already gone up when LevelCompleted is raised.
    Datas::Local().completeLevelsCount = 1;  // the tutorial level was just won
    Events::Levels.LevelCompleted.Raise();
    EXPECT_TRUE(Views::IsActive(EnumView::LevelComplete));
    EXPECT_TRUE(CompleteRefs().view->IsShown());
    EXPECT_EQ(CompleteRefs().levelCompleteText->text, "Level 1 Clear!");
    // The loop would pass on an empty list; the canvas test above is what guarantees at least two
    // effects.
    for (platform::ParticleEffect* confetti : Refs::Confetti) EXPECT_TRUE(confetti->IsPlaying());
}

TEST_F(ResultViewsTest, WithoutChestSettingsNoChestIsFullAndTheNextLevelButtonShows) {
    // Saved chest progress with no chest settings yet (they come with the chests): nothing to compare.
    Datas::Local().chests = {GAME::ChestLocalData(GAME::EnumChest::Stars),
                             GAME::ChestLocalData(GAME::EnumChest::Levels)};
    // Progress far beyond a plausible goal, so the "not full" answer can be put down to the
    // missing settings and not to a low number.
    Datas::Local().chests[0].progress = 1000000;
    ASSERT_EQ(GAME::Settings::Chests, nullptr);
    EXPECT_FALSE(GAME::LevelCompleteViewSystem::IsAnyChestFull());
    Datas::Local().completeLevelsCount = 7;
    Events::Levels.LevelCompleted.Raise();
    EXPECT_TRUE(CompleteRefs().nextLevelBtn->GetObject().IsActiveSelf());
    EXPECT_TRUE(CompleteRefs().lobbyBtn->GetObject().IsActiveSelf());
}

TEST_F(ResultViewsTest, NextLevelStartsTheLevelBeforeHidingTheViewAndOnlyOnce) {
    SetLives(0);  // the next level is started without testing lives
    Datas::Local().completeLevelsCount = 3;
    Events::Levels.LevelCompleted.Raise();
    log.entries.clear();
    CompleteRefs().nextLevelBtn->Click();
    // Calls the system directly and so bypasses whatever the button does with a second click; the
    // system itself has to ignore the repeat.
    complete->GoToNextLevel();  // a second press in the same frame
    EXPECT_EQ(log.Count("StartLevel"), 1);
    ASSERT_NE(log.At("StartLevel"), -1);
    EXPECT_LT(log.At("StartLevel"), log.At("Hide LevelComplete"));
    // The registry drops the view at once, whereas the panel's object is checked after half a
    // second of frames, when its hide animation is over.
    EXPECT_FALSE(Views::IsActive(EnumView::LevelComplete));
    for (platform::ParticleEffect* confetti : Refs::Confetti)
        EXPECT_FALSE(confetti->IsPlaying()) << "no confetti over the next level";
    Frames(30);
    EXPECT_FALSE(CompleteRefs().view->GetObject().IsActiveSelf());
}

TEST_F(ResultViewsTest, LobbyHidesTheViewBeforeShowingTheLobbyAndOnlyOnce) {
    Datas::Local().completeLevelsCount = 3;
    Events::Levels.LevelCompleted.Raise();
    log.entries.clear();
    CompleteRefs().lobbyBtn->Click();
    complete->GoToLobby();
    // The two buttons share one decision: after the lobby press neither a repeat nor the
    // next-level press may have an effect.
    complete->GoToNextLevel();  // the other button in the same frame
    EXPECT_EQ(log.Count("Show Lobby"), 1);
    EXPECT_EQ(log.Count("StartLevel"), 0);
    ASSERT_NE(log.At("Hide LevelComplete"), -1);
    // The reverse of the next-level order, where the event comes first and the hide follows.
    EXPECT_LT(log.At("Hide LevelComplete"), log.At("Show Lobby"));
    EXPECT_TRUE(Views::IsActive(EnumView::Lobby));
}

// ------------------------------------------------------------------------------------------ level failed

TEST_F(ResultViewsTest, AFailureWithoutOfferOpensTheFailedViewOverTheShadeAndStopsTime) {
    SetLives(3);
    FailWithoutOffer();
    EXPECT_TRUE(FailedRefs().view->IsShown());
    EXPECT_TRUE(Shade().IsShown()) << "the level behind is dimmed and takes no touches";
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Datas::Local().lives.livesCount, 2) << "the failure paid its life";
}

TEST_F(ResultViewsTest, RestartWithNoLifeOpensGetMoreLivesAndKeepsTheFailedViewOpen) {
    // The failure itself takes this last life, so the restart press finds 0.
    SetLives(1);
    FailWithoutOffer();
    ASSERT_EQ(Datas::Local().lives.livesCount, 0);
    FailedRefs().restartBtn->Click();
    EXPECT_EQ(log.Count("RestartLevel"), 0);
    EXPECT_EQ(log.Count("Show GetMoreLives"), 1);
    // A refused restart must leave everything as it was: view, shade and stopped time. The player
    // can then still choose again once the lives view closes.
    EXPECT_TRUE(Views::IsActive(EnumView::LevelFailed));
    EXPECT_TRUE(FailedRefs().view->IsShown());
    EXPECT_TRUE(Shade().IsShown());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(ResultViewsTest, RestartWhileTimeIsStoppedRestartsOnceHidesAndRunsTimeAgain) {
    SetLives(3);
    FailWithoutOffer();
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    FailedRefs().restartBtn->Click();
    failed->RestartLevel();  // a second press in the same frame
    EXPECT_EQ(log.Count("RestartLevel"), 1);
    ASSERT_NE(log.At("RestartLevel"), -1);
    EXPECT_LT(log.At("RestartLevel"), log.At("Hide LevelFailed"));
    // 3 lives less 1 for the failure is 2, and the restart must leave it at 2.
    EXPECT_EQ(Datas::Local().lives.livesCount, 2) << "no second life is paid for the restart";
    // Checked before a single frame has run, so the scale must return with the press itself and
    // not when the panel has finished hiding.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // The panels animate out on unscaled time: nothing waits on the stopped game time.
    Frames(30);
    EXPECT_FALSE(FailedRefs().view->GetObject().IsActiveSelf());
    EXPECT_FALSE(Shade().GetObject().IsActiveSelf());
}

TEST_F(ResultViewsTest, HomeQuitsTheLevelShowsTheLobbyAndTimeRunsAgain) {
    SetLives(3);
    FailWithoutOffer();
    FailedRefs().lobbyBtn->Click();
    failed->GoToHome();
    EXPECT_EQ(log.Count("QuitLevel"), 1);
    EXPECT_EQ(log.Count("Show Lobby"), 1);
    const int quit = log.At("QuitLevel");
    const int lobby = log.At("Show Lobby");
    const int hide = log.At("Hide LevelFailed");
    EXPECT_LT(quit, lobby);
    // A missing hide would give -1 and fail here, so this line also proves that the hide was
    // raised. The other two entries were counted above.
    EXPECT_LT(lobby, hide);
    EXPECT_TRUE(Views::IsActive(EnumView::Lobby));
    EXPECT_FALSE(Views::IsActive(EnumView::LevelFailed));
    EXPECT_TRUE(GAME::GameStatesSystem::Has(GAME::EnumGameState::Lobby));
    // Game time follows the time scale. Were the scale still 0, the 30 frames below would leave
    // this value unchanged.
    const double before = Time::GameTime();
    Frames(30);
    EXPECT_GT(Time::GameTime(), before) << "game time runs again in the lobby";
    EXPECT_FALSE(FailedRefs().view->GetObject().IsActiveSelf());
    EXPECT_FALSE(Shade().GetObject().IsActiveSelf());
}

TEST_F(ResultViewsTest, TheSceneGoingAwayWhileTheFailedViewIsOpenGivesGameTimeBack) {
    SetLives(3);
    FailWithoutOffer();
    // Without this precondition the final check would pass even if time had not been stopped in
    // the first place.
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    // Removes the system with its view still open and no button pressed. The scale is read
    // straight after, without a frame in between, so the destruction itself has to give time back.
    engine.Destroy(*engine.Find("Systems"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
