#pragma once
// TimerViewSystem: owns the timer view (EnumView::Timer), the level's remaining time as "mm:ss".
//
// Handles
//   Views.Show / Views.Hide of Lobby or LevelComplete, and Timer.Updated
//                                       TryDraw: Views.Draw(Timer, visible)
//   Views.Show / Views.Hide of Timer    shows / hides the panel (animated)
//   Views.Refresh(Timer)                rewrites the label from LocalData.timerSeconds
// Raises Views.Draw(Timer, visible).
//
// Contracts
//   - Visible while neither Lobby nor LevelComplete is an active view and the game state Tutorial is
//     off; each Timer.Updated of a visible timer therefore becomes a Views.Refresh(Timer).
//   - The label is "{minutes:00}:{seconds:00}"; time below 0 reads 00:00. Redrawing allocates nothing
//     once the label has held a text of that length.
//   - Refs::TimerView is filled before the system is enabled.

#include "core/Views.h"

namespace GAME {

class TimerViewSystem : public ViewSystem {
protected:
    std::span<const EnumView> DependsOn() const override;
    void TryDraw() override;
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void OnRefresh(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    void TryDrawOnUpdate() { TryDraw(); }
};

}  // namespace GAME
