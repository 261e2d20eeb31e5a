#pragma once
// ChestsProgressViewsSystem: the lobby's two chest widgets (EnumView::StarsChest, EnumView::LevelsChest).
// They sit on the lobby's panel and come and go with it; this system enters them in the active views,
// redraws them from the visual progress, lets the stars chest's visual progress catch up with the
// real one through flying stars, and opens the reward view from a full chest's button.
//
// Handles
//   Levels.GameStarted               Init: visual progress = saved progress (no flight for an earlier run)
//   Views.Show / Views.Hide (Lobby)  TryDraw: Views.Draw(StarsChest / LevelsChest, lobby shown);
//                                    on Show also the stars catch-up (below)
//   Views.Refresh (a chest's view)   widget: shown = min(visual, max); "{0}/{1}"; fill slid by shown/max;
//                                    collectObj when full, inProgressObj otherwise
//   Chests.VisualProgressChanged     redraws the chest's widget as on its Views.Refresh
//   StuffCollected (Stars / Levels)  Chests.ChangeVisualProgress(that chest, count)
//   btn clicks                       OpenChest: when visual progress >= maxProgress, TempData.chestToOpen
//                                    and Views.Show(Reward)
// Raises Views.Draw, Views.Show(Reward), CollectStuff(Stars, n), Chests.ChangeVisualProgress,
// and (developer actions) Chests.ChangeProgress, CollectStuff.
//
// Contracts
//   - Stars catch-up: on each showing of the lobby, after delayBeforeCollectVisualStars, one request
//     flies real - visual - (stars already on their way). Showing the lobby again before earlier
//     stars landed therefore adds only what is new, so the visual progress never runs past the real.
//   - The button opens a chest only once its icons have landed (it tests the visual progress), and
//     not while the reward view is up (a second quick tap shows nothing twice).
//   - Click handlers are attached while the system is enabled (not once per GameStarted, which would
//     stack them); Refs::Chests and Settings::Chests are filled before it is enabled.

#include <span>

#include "core/Views.h"
#include "platform/time/Routine.h"

namespace GAME {

class ChestsProgressViewsSystem : public ViewSystem {
public:
    // The amount of the two developer actions.
    int progressToAddToChest = 10;

    void Init();
    void TryGiveStarsOnLobbyShown();
    void OpenChest(EnumChest chest);
    void StuffCollected(EnumStuff stuff, int count, bool lastObj);
    // Developer actions: progressToAddToChest to the chest, real at once and flown to the widget.
    void AddStarsToChest();
    void AddLevelsToChest();

    // Stars requested for the stars chest (or pending their delay) that have not landed yet.
    int StarsInFlight() const { return _starsInFlight; }

    static EnumView ViewOf(EnumChest chest);
    static EnumChest ChestOf(EnumView view);

    void OnDisable() override;

protected:
    void OnShow(EnumView view) override;
    void OnRefresh(EnumView view) override;
    std::span<const EnumView> DependsOn() const override;
    void TryDraw() override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    void VisualProgressChanged(EnumChest chest, int delta);
    void StarsChestClicked() { OpenChest(EnumChest::Stars); }
    void LevelsChestClicked() { OpenChest(EnumChest::Levels); }
    platform::Routine WaitAndGiveVisualStars(int difference);

    int _starsInFlight = 0;
};

}  // namespace GAME
