#pragma once
// HintsAtLevelViewSystem: the hint button of a level (EnumView::Hints): its badge with the count, the
// plus sign when the player has none, and the cool-down drawn over it after a use.
//
// Handles
//   Views.Show / Views.Hide of Lobby, Hints.VisibleAmountChanged
//                                TryDraw: Views.Draw(Hints, Lobby not active and level number
//                                (completeLevelsCount + 1) >= firstLevelWithHints)
//   Views.Show / Views.Hide      of Hints: shows / hides the panel (animated)
//   Views.Refresh(Hints)         countText = visibleHints; plusObj active exactly when hints <= 0,
//                                nonZeroHintsObj exactly when hints > 0 (the number follows the visible
//                                amount, the sign the real one)
//   btn click                    ButtonClicked: hints <= 0 raises Views.Show(GetMoreHints), otherwise
//                                Hints.Use
// Update: while the button is shown, the cool-down overlay (coolDownImage, when there is one) is
// active with a radial fill of the share still to run, read from `logic`. Allocates nothing.
//
// Contracts
//   - Registered after ViewsBaseSystem: on Views.Hide(Lobby) the lobby is already out of the list.
//   - `logic` (the scene's HintsLogicSystem, read only) may be null: no cool-down is drawn then.
//   - Refs::HintsAtLevelView and Settings::Hints are filled before the system is enabled.

#include "core/Views.h"

namespace GAME {

class HintsLogicSystem;

class HintsAtLevelViewSystem : public ViewSystem {
public:
    const HintsLogicSystem* logic = nullptr;

    void ButtonClicked();
    void Update() override;

protected:
    std::span<const EnumView> DependsOn() const override;
    void TryDraw() override;
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void OnRefresh(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    void AmountChanged(int /*delta*/) { TryDraw(); }
};

}  // namespace GAME
