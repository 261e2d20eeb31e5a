// The analytics reports on the real scenes: the first start and the lobby, one end report per level
// attempt with the level that was played (a failed level left for home included), the time from the
// monotonic clock, the secondary client only once its check (answered on another thread) has come
// back, hint reports only for hints that were spent, and the rate and video reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "core/Views.h"
#include "harness/GameHarness.h"
#include "levels/LevelFailedViewRefs.h"
#include "levels/LobbyRefs.h"
#include "levels/TimeIsUpViewRefs.h"
#include "platform/services/Analytics.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/PlatformInfo.h"
#include "platform/ui/Button.h"

namespace {

using GAME::Datas;
using GAME::EnumView;
using GAME::Events;
using GAME::Refs;
using GAME::Views;
using GAME::test::GameHarness;
using platform::AnalyticsParameters;
using platform::RecordedReport;

// The clicked level below runs for this long at the shipped settings: 6 x 8 x 0.5 = 24 seconds. A
// test that needs the time to run out adds a margin to it.
constexpr int kFirstLevelSeconds = 24;  // level 1 after the tutorial: 6 items x 8 s x 0.5

// Copies the matching reports in the order they were recorded, so index 0 is the earliest. The
// copies stay valid when a test clears the client's list afterwards. No match gives an empty
// vector.
std::vector<RecordedReport> Named(const std::vector<RecordedReport>& reports, const std::string& event) {
    std::vector<RecordedReport> out;
    std::copy_if(reports.begin(), reports.end(), std::back_inserter(out),
                 [&](const auto& r) { return r.event == event; });
    return out;
}

// A launch after the tutorial with `completed` levels done, in the lobby, the reports so far cleared.
void BootIntoTheLobby(GameHarness& h, int completed) {
    // The first boot is there to create the player data. The count is written into it and the
    // relaunch then starts from that count, so `completed` = 4 makes level 5 the next one played.
    // Clearing comes last, because both launches record reports of their own.
    h.Boot();
    Datas::Local().completeLevelsCount = completed;
    h.Relaunch();
    h.Tick(0.5f);
    h.primaryAnalytics.reports.clear();
}

// Presses the real button instead of raising the event, so the lobby has to be on screen. The
// reports for the start are in once this returns.
void StartLevel(GameHarness& h) {
    ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
    h.Tick(0.2f);
}

TEST(AnalyticsFlow, TheFirstRunAloneReportsFirstStartAndEveryLobbyShowsOneShowMenu) {
    GameHarness h;
    h.Boot();
    // A fresh save goes straight into the tutorial, so the boot alone has already recorded a level
    // start and no button is pressed here.
    EXPECT_EQ(Named(h.primaryAnalytics.reports, "first_start").size(), 1u);
    ASSERT_EQ(Named(h.primaryAnalytics.reports, "start_level").size(), 1u) << "the tutorial is level 1";
    EXPECT_EQ(Named(h.primaryAnalytics.reports, "start_level")[0].parameters,
              (AnalyticsParameters{{"level_id", int32_t{1}}, {"items_count", int32_t{4}}}));

    // Without this the first launch's first_start would still be in the list and the check for
    // none after the relaunch could not hold.
    h.primaryAnalytics.reports.clear();
    Datas::Local().completeLevelsCount = 1;
    h.Relaunch();
    EXPECT_TRUE(Named(h.primaryAnalytics.reports, "first_start").empty()) << "sessionsCount is 2 now";
    EXPECT_EQ(Named(h.primaryAnalytics.reports, "show_menu").size(), 1u);
    // The list is not cleared in between, so the second showing brings the count from 1 to 2. The
    // report belongs to each showing of the view, not to the launch.
    Views::Hide(EnumView::Lobby);
    Views::Show(EnumView::Lobby);
    EXPECT_EQ(Named(h.primaryAnalytics.reports, "show_menu").size(), 2u);
}

TEST(AnalyticsFlow, AFailedLevelLeftForHomeIsReportedOnceAsFailedWithTheLevelPlayed) {
    GameHarness h;
    BootIntoTheLobby(h, 1);
    StartLevel(h);
    // 24 + 1.5 seconds carries the level past its end, with enough left over for the offer to
    // appear.
    h.Tick(static_cast<float>(kFirstLevelSeconds) + 1.5f);  // the time runs out: the offer comes
    ASSERT_TRUE(Views::IsActive(EnumView::TimeIsUp));
    ASSERT_TRUE(h.Click(*Refs::TimeIsUpView->closeBtn));
    h.Tick(1.0f);
    ASSERT_TRUE(Views::IsActive(EnumView::LevelFailed));
    ASSERT_TRUE(h.Click(*Refs::LevelFailedView->lobbyBtn));
    h.Tick(1.0f);

    // Collected only after the lobby button was pressed, so a second report caused by going home
    // would be counted as well.
    const auto finishes = Named(h.primaryAnalytics.reports, "finish_level");
    ASSERT_EQ(finishes.size(), 1u) << "home after a failure is not a second end";
    // One level is completed, so the level played is 2. The failure leaves the completed count
    // alone.
    EXPECT_EQ(finishes[0].parameters[0], (platform::AnalyticsParameter{"level_id", int32_t{2}}));
    EXPECT_EQ(finishes[0].parameters[1], (platform::AnalyticsParameter{"result", std::string("failed")}));
}

TEST(AnalyticsFlow, EachEndNamesTheLevelPlayedWithTheResultTimeAndItemsInOrder) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing: they reach the
        // running game through the global Datas and Events.
        void (*end)();
        const char* result;
    };
    const Case cases[] = {
        {"won",
         [] {
             // Four completed levels become five before the event is raised. A report that worked
             // out its level as count + 1 at that moment would say 6, while the level played, and
             // expected below, is 5.
             Datas::Local().completeLevelsCount += 1;  // the counter rises before LevelCompleted
             Events::Levels.LevelCompleted.Raise();
         },
         "win"},
        {"failed", [] { Events::Levels.LevelFailed.Raise(); }, "failed"},
        {"left", [] { Events::Levels.QuitLevel.Raise(); }, "exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for every case keeps one case's reports and its raised level count out of
        // the next.
        GameHarness h;
        BootIntoTheLobby(h, 4);
        StartLevel(h);
        const int items = Datas::Temp().maxItemsCountAtCurrentLevel;
        ASSERT_GT(items, 0);
        // The report holds whole seconds with the fraction cut off: 73.9 gives 73, where rounding
        // would give 74.
        h.durationClock.Advance(73.9);
        // A duration taken from this clock would come out near -3600 seconds. The expected 73
        // holds only if the time comes from the duration clock.
        h.clock.Set(h.clock.NowTicks() - platform::kTicksPerHour);  // the device's clock set back
        c.end();
        const auto finishes = Named(h.primaryAnalytics.reports, "finish_level");
        ASSERT_EQ(finishes.size(), 1u);
        // The whole list is compared, so the order of the parameters counts as well as their names
        // and values.
        EXPECT_EQ(finishes[0].parameters, (AnalyticsParameters{{"level_id", int32_t{5}},
                                                               {"result", std::string(c.result)},
                                                               {"time", int64_t{73}},
                                                               {"items_count", int32_t{items}}}));
        // The same end is raised again with no new level started in between. The attempt is
        // already closed, so the count stays at 1.
        c.end();
        EXPECT_EQ(Named(h.primaryAnalytics.reports, "finish_level").size(), 1u) << "one end per attempt";
    }
}

TEST(AnalyticsFlow, TheSecondaryClientGetsLevelReportsOnlyOnceItsCheckHasComeBackFromItsThread) {
    GameHarness h;
    BootIntoTheLobby(h, 1);
    StartLevel(h);
    EXPECT_TRUE(h.secondaryAnalytics.reports.empty()) << "not ready: the primary client only";
    EXPECT_EQ(Named(h.primaryAnalytics.reports, "start_level").size(), 1u);
    // Ends the first attempt, so that the start further down opens a new one.
    Events::Levels.QuitLevel.Raise();
    h.Tick(1.0f);

    // The join makes the answer complete before the next line runs, so the flag checks are not a
    // race. The flag is still false there because the answer waits for a frame on the main thread.
    std::thread([&h] { h.secondaryAnalytics.Complete(platform::DependencyStatus::Available); }).join();
    EXPECT_FALSE(Datas::Temp().secondaryAnalyticsReady) << "taken up on the main thread, in the next frame";
    h.Frames(1);
    EXPECT_TRUE(Datas::Temp().secondaryAnalyticsReady);
    EXPECT_EQ(h.secondaryAnalytics.instanceRequests, 1);

    // The start button can be pressed only in a visible lobby, so the view is shown here unless
    // leaving the level has already brought it back.
    if (!Views::IsActive(EnumView::Lobby)) Views::Show(EnumView::Lobby);
    h.Tick(0.5f);
    StartLevel(h);
    const int items = Datas::Temp().maxItemsCountAtCurrentLevel;
    h.durationClock.Advance(5.0);
    Events::Levels.LevelFailed.Raise();
    // Exactly the start and the end of the second attempt. Reports from the attempt made before
    // the client was ready are not sent later.
    ASSERT_EQ(h.secondaryAnalytics.reports.size(), 2u);
    EXPECT_EQ(h.secondaryAnalytics.reports[0].event, "start_level");
    // Leaving the first attempt did not raise the completed count, so this is level 2 again. This
    // client's numbers are int64_t, where the primary client gets the level and the item count as
    // int32_t.
    EXPECT_EQ(h.secondaryAnalytics.reports[0].parameters,
              (AnalyticsParameters{{"level_id", int64_t{2}}, {"items_count", int64_t{items}}}));
    EXPECT_EQ(h.secondaryAnalytics.reports[1].parameters,
              (AnalyticsParameters{{"level_id", int64_t{2}},
                                   {"result", std::string("failed")},
                                   {"time", int64_t{5}},
                                   {"items_count", int64_t{items}}}));
}

TEST(AnalyticsFlow, AFailedSecondaryCheckLogsItsStatusAndLeavesTheClientOff) {
    std::vector<std::string> errors;
    // Installed before the game is created, so an error logged during the boot would also be
    // caught and would break the count of one below.
    platform::Log::SetSink([&](platform::LogLevel level, std::string_view m) {
        if (level == platform::LogLevel::Error) errors.emplace_back(m);
    });
    GameHarness h;
    h.Boot();
    h.secondaryAnalytics.Complete(platform::DependencyStatus::UnavailableMissing);
    h.Frames(2);
    // Reset ahead of the checks: a failing ASSERT leaves the test at once, and the sink would go
    // on holding a reference to the local `errors`.
    platform::Log::ResetSink();
    EXPECT_FALSE(Datas::Temp().secondaryAnalyticsReady);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UnavailableMissing"), std::string::npos) << errors[0];
}

TEST(AnalyticsFlow, OnlyAHintThatWasSpentIsReported) {
    GameHarness h;
    BootIntoTheLobby(h, 4);
    Datas::Local().hints = 1;
    StartLevel(h);
    Events::Hints.Use.Raise();
    Events::Hints.Use.Raise();  // during the cool-down: nothing happens
    // Lets the cool-down pass, so that the last attempt is refused for want of hints and not for
    // coming too soon.
    h.Tick(3.0f);
    Events::Hints.Use.Raise();  // no hints left
    const auto uses = Named(h.primaryAnalytics.reports, "hint_use");
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].parameters, (AnalyticsParameters{{"level_id", int32_t{5}}}));
}

TEST(AnalyticsFlow, RateAnswersAndVideosAreReportedWithTheirParameters) {
    GameHarness h;
    BootIntoTheLobby(h, 1);
    Events::RateUs.Rate.Raise();
    Events::RateUs.Skip.Raise();
    // No video is played here. The type, the placement and the click flag are set by hand, and the
    // events are then raised as if one had run.
    GAME::AdsTempData& ads = Datas::Temp().ads;
    ads.lastAdType = GAME::EnumAdType::Rewarded;
    ads.lastPlacement = GAME::EnumAdPlacementType::Hints;
    // Offline only while Displayed is raised. That is why the started report expects connection
    // false and the three watch reports expect true.
    platform::PlatformInfo::SetInternetReachable(false);
    Events::Ads.Displayed.Raise(false);
    platform::PlatformInfo::SetInternetReachable(true);
    ads.lastAdClicked = true;
    Events::Ads.Watched.Raise(false);  // tapped, then closed before the reward: still "clicked"
    ads.lastAdClicked = false;
    Events::Ads.Watched.Raise(true);
    Events::Ads.Watched.Raise(false);

    const auto rates = Named(h.primaryAnalytics.reports, "rate_us");
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_EQ(rates[0].parameters, (AnalyticsParameters{{"skipped", false}}));
    EXPECT_EQ(rates[1].parameters, (AnalyticsParameters{{"skipped", true}}));
    const auto started = Named(h.primaryAnalytics.reports, "video_ads_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].parameters, (AnalyticsParameters{{"ad_type", std::string("Rewarded")},
                                                          {"placement", std::string("Hints")},
                                                          {"result", std::string("cancel")},
                                                          {"connection", false}}));
    const auto watched = Named(h.primaryAnalytics.reports, "video_ads_watch");
    ASSERT_EQ(watched.size(), 3u);
    const char* results[] = {"clicked", "watched", "canceled"};
    for (std::size_t i = 0; i < 3; ++i) {
        // Positions 2 and 3 hold the result and the connection. The first and third events both
        // carry false, and only the click flag makes one "clicked" and the other "canceled".
        EXPECT_EQ(watched[i].parameters[2],
                  (platform::AnalyticsParameter{"result", std::string(results[i])}));
        EXPECT_EQ(watched[i].parameters[3], (platform::AnalyticsParameter{"connection", true}));
    }
}

}  // namespace
