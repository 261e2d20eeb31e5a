/*
 * Moves the chest widgets from the progress a chest really has to the progress its flown icons
 * have shown so far. When the lobby appears, the gap between the two is worked out for the stars
 * chest, held back by a delay and raised as a CollectStuff request. Each StuffCollected that comes
 * back becomes a ChangeVisualProgress, whose VisualProgressChanged leads to a redraw in OnRefresh.
 * _starsInFlight ties these steps together: it goes up when stars are requested and down as they
 * land, so it has to be cleared whenever the routines are stopped.
 */
#include "rewards/ChestsProgressViewsSystem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/LabelText.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "rewards/ChestsRefs.h"
#include "rewards/ChestsSettings.h"
#include "rewards/ChestsSystem.h"

namespace GAME {

EnumView ChestsProgressViewsSystem::ViewOf(EnumChest chest) {
    switch (chest) {
        case EnumChest::Stars:
            return EnumView::StarsChest;
        case EnumChest::Levels:
            return EnumView::LevelsChest;
        case EnumChest::None:
            break;
    }
    return EnumView::None;
}

// The reverse of ViewOf. A view that belongs to no chest gives None, which is how OnRefresh
// ignores views it has nothing to draw for.
EnumChest ChestsProgressViewsSystem::ChestOf(EnumView view) {
    if (view == EnumView::StarsChest) return EnumChest::Stars;
    if (view == EnumView::LevelsChest) return EnumChest::Levels;
    return EnumChest::None;
}

std::span<const EnumView> ChestsProgressViewsSystem::DependsOn() const {
    static constexpr EnumView deps[] = {EnumView::Lobby};
    return deps;
}

void ChestsProgressViewsSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&ChestsProgressViewsSystem::Init>(Events::Levels.GameStarted, this);
    s.On<&ChestsProgressViewsSystem::VisualProgressChanged>(Events::Chests.VisualProgressChanged, this);
    s.On<&ChestsProgressViewsSystem::StuffCollected>(Events::StuffCollected, this);
    if (!Refs::Chests) return;
    for (ChestProgressViewRefs* w : Refs::Chests->chestProgresses) {
        // Each widget's chest is read once, here: a widget set to None gets no click handler, and
        // a later change of its chest would not move the handler.
        if (!w || !w->btn) continue;
        if (w->chest == EnumChest::Stars)
            s.On<&ChestsProgressViewsSystem::StarsChestClicked>(w->btn->onClick, this);
        if (w->chest == EnumChest::Levels)
            s.On<&ChestsProgressViewsSystem::LevelsChestClicked>(w->btn->onClick, this);
    }
}

void ChestsProgressViewsSystem::OnDisable() {
    ViewSystem::OnDisable();
    StopAllRoutines();
    // A stopped WaitAndGiveVisualStars never raises its request, so its stars must not stay
    // counted. With 5 left over, real 8 and visual 3, the next difference would be 0 and nothing
    // would fly.
    _starsInFlight = 0;
}

void ChestsProgressViewsSystem::Init() {
    // Progress of an earlier run shows at once, without flying icons.
    for (const ChestLocalData& saved : Datas::Local().chests) {
        auto& list = Datas::Temp().chests;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const ChestTempData& t) { return t.chest == saved.chest; });
        // insert returns the position of the new element, so the iterator is valid for the write
        // below even if the list had to grow.
        if (it == list.end()) it = list.insert(list.end(), ChestTempData(saved.chest));
        // Written straight into the entry, so no VisualProgressChanged is raised and no redraw
        // follows from this step itself.
        it->visualProgress = saved.progress;
    }
    // Nothing flies across a start: pending catch-ups of a previous scene were stopped with it.
    StopAllRoutines();
    _starsInFlight = 0;
}

void ChestsProgressViewsSystem::TryDraw() {
    const bool visible = Views::IsActive(EnumView::Lobby);
    Views::Draw(EnumView::StarsChest, visible);
    Views::Draw(EnumView::LevelsChest, visible);
}

void ChestsProgressViewsSystem::OnShow(EnumView view) {
    if (view == EnumView::Lobby) TryGiveStarsOnLobbyShown();
}

void ChestsProgressViewsSystem::TryGiveStarsOnLobbyShown() {
    const int real = ChestsSystem::Progress(EnumChest::Stars);
    const int visual = ChestsSystem::VisualProgress(EnumChest::Stars);
    // Stars already requested (or waiting for their delay) will land too: fly only what is new.
    const int difference = real - visual - _starsInFlight;
    // With real 12, visual 5 and 4 in flight, 3 new stars fly. Showing the lobby again before any
    // land gives 12 - 5 - 7 = 0 and stops here.
    if (difference <= 0) return;
    // Counted before the delay begins, so a lobby shown again during the wait already leaves these
    // stars out.
    _starsInFlight += difference;
    StartRoutine(WaitAndGiveVisualStars(difference));
}

// The amount is fixed when the routine starts and kept in it by value. Stars earned during the
// wait are not added; a later showing of the lobby picks them up.
platform::Routine ChestsProgressViewsSystem::WaitAndGiveVisualStars(int difference) {
    co_await platform::Wait{Settings::Chests->delayBeforeCollectVisualStars};
    Events::CollectStuff.Raise(EnumStuff::Stars, difference);
}

void ChestsProgressViewsSystem::StuffCollected(EnumStuff stuff, int count, bool /*lastObj*/) {
    if (stuff == EnumStuff::Levels) {
        Events::Chests.ChangeVisualProgress.Raise(EnumChest::Levels, count);
    } else if (stuff == EnumStuff::Stars) {
        // Stars can also land from requests that were not counted here; the floor at 0 stops them
        // from turning the count negative, which would inflate the next difference.
        _starsInFlight = std::max(0, _starsInFlight - count);
        Events::Chests.ChangeVisualProgress.Raise(EnumChest::Stars, count);
    }
}

// The delta is not needed, because OnRefresh reads the whole visual progress again.
void ChestsProgressViewsSystem::VisualProgressChanged(EnumChest chest, int /*delta*/) {
    const EnumView view = ViewOf(chest);
    if (view != EnumView::None) OnRefresh(view);
}

void ChestsProgressViewsSystem::OnRefresh(EnumView view) {
    const EnumChest chest = ChestOf(view);
    if (chest == EnumChest::None || !Refs::Chests) return;
    ChestProgressViewRefs* w = FindChestWidget(*Refs::Chests, chest);
    const ChestSettings* settings = FindChestSettings(*Settings::Chests, chest);
    if (!w || !settings) return;
    const int max = settings->maxProgress;
    // Surplus is hidden from the counter: a visual progress of 13 with a maximum of 10 shows
    // "10/10".
    const int shown = std::min(ChestsSystem::VisualProgress(chest), max);
    const bool full = shown >= max;
    if (w->collectObj) w->collectObj->SetActive(full);
    if (w->inProgressObj) w->inProgressObj->SetActive(!full);
    if (w->progressText) AssignFormatted(w->progressText->text, "{}/{}", shown, max);
    if (w->fillImage) {
        const platform::Vec2 range = Settings::Chests->progressImageAnchoredPosXRange;
        const float t =
            max > 0 ? std::clamp(static_cast<float>(shown) / static_cast<float>(max), 0.0f, 1.0f) : 0.0f;
        // Reading the position first keeps its y, as only x is slid.
        platform::Vec2 at = w->fillImage->GetAnchoredPosition();
        // Linear from empty to full: with a range of -200 to 0 and 3 of 10 shown, t is 0.3 and x
        // becomes -140.
        at.x = range.x + (range.y - range.x) * t;
        w->fillImage->SetAnchoredPosition(at);
    }
}

void ChestsProgressViewsSystem::OpenChest(EnumChest chest) {
    // The reward view is up already (a quick second tap lands before it covers the lobby).
    if (Views::IsActive(EnumView::Reward)) return;
    const ChestSettings* settings = FindChestSettings(*Settings::Chests, chest);
    if (!settings) return;
    // The visual progress decides: a chest opens once its icons have landed.
    if (ChestsSystem::VisualProgress(chest) < settings->maxProgress) return;
    // Stored before the view is shown, so code reacting to the showing can already read which
    // chest to open.
    Datas::Temp().chestToOpen = chest;
    Views::Show(EnumView::Reward);
}

void ChestsProgressViewsSystem::AddStarsToChest() {
    // The real progress has to rise first, because ChangeVisualProgress cuts landing stars at the
    // real value.
    Events::Chests.ChangeProgress.Raise(EnumChest::Stars, progressToAddToChest);
    // This request bypasses TryGiveStarsOnLobbyShown, so it is counted here; otherwise a lobby
    // shown during the flight would send the same stars again.
    if (progressToAddToChest > 0) _starsInFlight += progressToAddToChest;
    Events::CollectStuff.Raise(EnumStuff::Stars, progressToAddToChest);
}

// No in-flight count is kept for levels, since the catch-up on showing the lobby covers the stars
// chest alone.
void ChestsProgressViewsSystem::AddLevelsToChest() {
    Events::Chests.ChangeProgress.Raise(EnumChest::Levels, progressToAddToChest);
    Events::CollectStuff.Raise(EnumStuff::Levels, progressToAddToChest);
}

}  // namespace GAME
