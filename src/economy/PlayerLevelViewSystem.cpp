/*
 * Shows the saved level and experience on the lobby's bar by way of a second, shown copy in temp
 * data. InitView draws the shown copy, so a lobby showing first draws the old state, and a routine
 * then moves the bar and the copy up to the saved values. A busy flag lets one routine at a time
 * past its first wait.
 */
#include "economy/PlayerLevelViewSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/LabelText.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "economy/PlayerLevelSettings.h"
#include "economy/PlayerLevelViewRefs.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "rewards/ChestsSystem.h"

namespace GAME {

namespace {

// Sets a flag for as long as it lives: the routine's frame is destroyed when it ends or is stopped.
struct BusyScope {
    explicit BusyScope(bool& flag) : _flag(flag) { _flag = true; }
    ~BusyScope() { _flag = false; }
    // A copy's destructor would clear the flag while the routine still runs.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& _flag;
};

}  // namespace

void PlayerLevelViewSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&PlayerLevelViewSystem::Init>(Events::Levels.GameStarted, this);
    s.On<&PlayerLevelViewSystem::RestartLevel>(Events::Levels.RestartLevel, this);
    s.On<&PlayerLevelViewSystem::TryDraw>(Events::Views.Show, this);
}

void PlayerLevelViewSystem::OnDisable() {
    platform::System::OnDisable();
    StopAllRoutines();
    // A flag left true would keep each later routine waiting in its first loop for good.
    _barBusy = false;
}

// With a range of 0.1 to 0.9, f = 0.25 gives 0.1 + 0.8 * 0.25 = 0.3.
float PlayerLevelViewSystem::LerpFillAmount(float f) {
    const platform::Vec2 range = Settings::PlayerLevel->fillAmountRange;
    return range.x + (range.y - range.x) * f;
}

void PlayerLevelViewSystem::WriteLevelText(int visualLevel) {
    AssignAmount(Refs::PlayerLevelView->levelText->text, visualLevel + 1);
}

void PlayerLevelViewSystem::Init() {
    PlayerLevelTempData& shown = Datas::Temp().playerLevel;
    shown.visualExperience = Datas::Local().playerLevel.experience;
    shown.visualLevel = Datas::Local().playerLevel.level;
    InitView();
}

void PlayerLevelViewSystem::InitView() {
    const PlayerLevelTempData& shown = Datas::Temp().playerLevel;
    Refs::PlayerLevelView->fillImage->fillAmount = LerpFillAmount(shown.visualExperience / 100.0f);
    WriteLevelText(shown.visualLevel);
}

// Writes only the bar. PlayerLevelSystem zeroes visualExperience on the same event, and neither
// handler reads what the other writes, so their order does not matter.
void PlayerLevelViewSystem::RestartLevel() {
    Refs::PlayerLevelView->fillImage->fillAmount = LerpFillAmount(0.0f);
}

void PlayerLevelViewSystem::TryDraw(EnumView view) {
    if (view != EnumView::Lobby) return;
    Views::Draw(EnumView::PlayerLevel, true);
    InitView();
    StartRoutine(ShowAddExperienceEffect());
}

platform::Routine PlayerLevelViewSystem::ShowAddExperienceEffect() {
    // An earlier routine still filling the bar goes first; this one then sees what is left to show.
    while (_barBusy) co_await platform::NextFrame{};
    BusyScope busy(_barBusy);

    // References, so after each wait they read the present values: a level gained during the delay
    // is still counted by the loop.
    const PlayerLevelLocalData& real = Datas::Local().playerLevel;
    PlayerLevelTempData& shown = Datas::Temp().playerLevel;
    // Exact comparison of floats works here because visualExperience is copied, zeroed or restored
    // alongside experience, not computed.
    if (real.experience == shown.visualExperience && real.level == shown.visualLevel) co_return;
    const PlayerLevelSettings& s = *Settings::PlayerLevel;
    co_await platform::Wait{s.addExperienceDelay};

    Views::Refresh(EnumView::PlayerLevel);
    platform::Image& fill = *Refs::PlayerLevelView->fillImage;
    auto& tweens = GetObject().GetEngine().Tweens();
    tweens.Kill(&fill, true);  // an earlier routine's last growth, not awaited, ends where it was going
    const float startFill = LerpFillAmount(shown.visualExperience / 100.0f);
    const float targetFill = LerpFillAmount(real.experience / 100.0f);
    while (shown.visualLevel < real.level) {
        // On an empty bar with a range of 0 to 1 and a speed of 0.5, one level takes 2 seconds.
        const float duration = (LerpFillAmount(1.0f) - startFill) / s.experienceFillSpeed;
        tweens.FillAmount(fill, LerpFillAmount(1.0f), duration);
        co_await platform::Wait{duration};
        Events::PlayerExperienceBarFilled.Raise();
        tweens.Kill(&fill);  // the fill tween may end in this frame's tweens phase, after this jump
        fill.fillAmount = LerpFillAmount(0.0f);
        // The finished step is recorded before the next wait, so a routine stopped midway leaves
        // no level to be shown twice.
        shown.visualLevel += 1;
        WriteLevelText(shown.visualLevel);
        if (ChestsSystem::VisualProgress(EnumChest::Levels) < ChestsSystem::Progress(EnumChest::Levels))
            Events::CollectStuff.Raise(EnumStuff::Levels, 1);
    }
    if (real.experience > shown.visualExperience) {
        // From 40 to 65 with a range of 0 to 1 and a speed of 0.5, this growth takes 0.25 / 0.5 =
        // 0.5 seconds.
        tweens.FillAmount(fill, targetFill, (targetFill - startFill) / s.experienceFillSpeed);
        // Recorded while the tween still runs, so a routine started meanwhile finds nothing left
        // to show.
        shown.visualExperience = real.experience;
    }
}

}  // namespace GAME
