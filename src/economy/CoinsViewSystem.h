#pragma once
// CoinsViewSystem: the lobby's coin counter (EnumView::CoinsAtLobby). It has no panel of its own: it
// sits on the top menu's panel and is entered in and removed from the active views with it.
//
// Handles
//   Views.Show(TopMenu) / Views.Hide(TopMenu)   raises Views.Show(CoinsAtLobby) / Views.Hide(CoinsAtLobby)
//   Views.Show(GetMoreLives)                    lifts the counter: canvas.overrideSorting = true
//   Views.Hide(GetMoreLives)                    lowers it 0.4 s of game time later (a routine)
//   Coins.VisibleAmountChanged                  redraws as on Views.Refresh(CoinsAtLobby)
//   Views.Refresh(CoinsAtLobby)                 coinsCountText = coinsVisible
//
// Contracts
//   - A show of GetMoreLives while a lowering is pending cancels it: the counter stays above the
//     offer that is shown again (the routine would otherwise lower it under a shown offer).
//   - Redrawing allocates nothing once the label has held a text of that length.
//   - Refs::CoinsView is filled before the system is enabled.

#include "core/Views.h"
#include "platform/time/Routine.h"

namespace GAME {

class CoinsViewSystem : public ViewSystem {
public:
    static constexpr float kLowerDelay = 0.4f;  // seconds of game time after the offer starts to hide

    void OnDisable() override;

protected:
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void OnRefresh(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    void AmountChanged(int /*delta*/) { OnRefresh(EnumView::CoinsAtLobby); }
    platform::Routine WaitAndLower();
};

}  // namespace GAME
