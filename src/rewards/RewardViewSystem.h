#pragma once
// RewardViewSystem: the reward screen (EnumView::Reward) on which a full chest is opened, and the
// visible coins and lives of every landed fly-to-counter icon.
//
// Handles
//   Views.Show(Reward)   shows the screen closed: closed chest (opaque), opened chest (alpha 0), open
//                        button; lines and claim button hidden
//   Views.Hide(Reward)   hides the panel; the inner panels keep their state until the next show
//   openBtn click        Open: Chests.GiveReward(chestToOpen) at once, fills the lines, shakes the
//                        closed chest and cross-fades it into the opened one; after D = shake - fade
//                        seconds the burst (Refs::CoinsBurst), lines and claim button, ChestExploded
//   claimButton click    Claim: Views.Hide(Reward), CollectStuff(CoinsAtLobby / Lives, the rewards)
//   StuffCollected       Lives: Lives.ChangeVisibleAmount(count); CoinsAtLobby:
//   Coins.ChangeVisibleAmount(count)
//
// Contracts
//   - One opening per showing: a second press of open (before its panel has gone) does nothing, so
//     the chest pays once. Claim works once per opening and only after it (never from a closed chest,
//     which would show coins that were never paid).
//   - Both buttons act only while the view is an active view; a hidden screen takes no touches.
//   - Hints are not flown: the chest showed them at once.
//   - Refs::RewardView, Settings::RewardView and Settings::Chests are filled before it is enabled.

#include "core/Views.h"
#include "platform/time/Routine.h"

namespace GAME {

class RewardViewSystem : public ViewSystem {
public:
    void Open();
    void Claim();
    void StuffCollected(EnumStuff stuff, int count, bool lastObj);

    bool IsOpened() const { return _opened; }
    bool IsClaimed() const { return _claimed; }

    void OnDisable() override;

protected:
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    platform::Routine WaitAndShowOtherEffects(float delay);

    bool _opened = false;
    bool _claimed = true;  // nothing to claim before an opening
};

}  // namespace GAME
