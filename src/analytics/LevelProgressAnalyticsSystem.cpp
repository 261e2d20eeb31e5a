/*
 * Turns level and view events into reports, with _attemptOpen deciding whether an end is reported.
 * StartLevel opens an attempt and stores its start ticks; the three endings go through Finish,
 * which closes it. ContinueLevel opens it again without touching the start ticks.
 */
#include "analytics/LevelProgressAnalyticsSystem.h"

#include "analytics/AnalyticsReports.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "platform/services/Clock.h"

namespace GAME {

namespace {

// Without a clock both the start and the end read 0, so their difference is 0 as well.
int64_t NowTicks() {
    return GameServices::durationClock ? GameServices::durationClock->NowTicks() : 0;
}

}  // namespace

void LevelProgressAnalyticsSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&LevelProgressAnalyticsSystem::GameStarted>(Events::Levels.GameStarted, this);
    s.On<&LevelProgressAnalyticsSystem::ViewShown>(Events::Views.Show, this);
    s.On<&LevelProgressAnalyticsSystem::StartLevel>(Events::Levels.StartLevel, this);
    s.On<&LevelProgressAnalyticsSystem::LevelCompleted>(Events::Levels.LevelCompleted, this);
    s.On<&LevelProgressAnalyticsSystem::LevelFailed>(Events::Levels.LevelFailed, this);
    s.On<&LevelProgressAnalyticsSystem::QuitLevel>(Events::Levels.QuitLevel, this);
    s.On<&LevelProgressAnalyticsSystem::ContinueLevel>(Events::Levels.ContinueLevel, this);
}

void LevelProgressAnalyticsSystem::GameStarted() {
    if (Datas::Local().sessionsCount == 1) AnalyticsReports::Primary("first_start");
}

void LevelProgressAnalyticsSystem::ViewShown(EnumView view) {
    if (view == EnumView::Lobby) AnalyticsReports::Primary("show_menu");
}

void LevelProgressAnalyticsSystem::StartLevel() {
    const int levelId = Datas::Local().completeLevelsCount + 1;
    const int items = Datas::Temp().maxItemsCountAtCurrentLevel;
    // The braces fix the integer type of each parameter, 32-bit here and 64-bit for the secondary
    // client; a plain change of variable type would alter what is sent.
    AnalyticsReports::Primary("start_level",
                              {{"level_id", int32_t{levelId}}, {"items_count", int32_t{items}}});
    AnalyticsReports::Secondary("start_level",
                                {{"level_id", int64_t{levelId}}, {"items_count", int64_t{items}}});
    _startLevelTicks = NowTicks();
    _attemptOpen = true;
}

// The counter already holds the level just won; the other two ends name it as + 1.
void LevelProgressAnalyticsSystem::LevelCompleted() {
    // Winning level 7 has already raised the counter to 7, which is reported as it is; failing
    // level 7 leaves it at 6, and 6 + 1 names the same level.
    Finish(Datas::Local().completeLevelsCount, "win");
}
void LevelProgressAnalyticsSystem::LevelFailed() {
    Finish(Datas::Local().completeLevelsCount + 1, "failed");
}
void LevelProgressAnalyticsSystem::QuitLevel() {
    Finish(Datas::Local().completeLevelsCount + 1, "exit");
}

void LevelProgressAnalyticsSystem::Finish(int levelId, const char* result) {
    // Drops a second ending of the same attempt, such as quitting after a failure. A continued
    // level passes again: failed at 40 s, then won at 65 s, it sends two reports with times 40 and
    // 65, both measured from the first start.
    if (!_attemptOpen) return;
    _attemptOpen = false;
    const int items = Datas::Temp().maxItemsCountAtCurrentLevel;
    AnalyticsReports::Primary("finish_level", {{"level_id", int32_t{levelId}},
                                               {"result", std::string(result)},
                                               {"time", SecondsSinceStart()},
                                               {"items_count", int32_t{items}}});
    AnalyticsReports::Secondary("finish_level", {{"level_id", int64_t{levelId}},
                                                 {"result", std::string(result)},
                                                 {"time", SecondsSinceStart()},
                                                 {"items_count", int64_t{items}}});
}

int64_t LevelProgressAnalyticsSystem::SecondsSinceStart() const {
    // Integer division drops the fraction, so 59.9 seconds are reported as 59.
    return (NowTicks() - _startLevelTicks) / platform::kTicksPerSecond;
}

}  // namespace GAME
