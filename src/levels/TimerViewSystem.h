#pragma once
// TimerViewSystem: owns the timer view (EnumView::Timer), the level's remaining time as "mm:ss".
//
// Handles
//   Views.Show / Views.Hide of Lobby or LevelComplete, and Timer.Updated
//                                       TryDraw: Views.Draw(Timer, visible)
//   Views.Show / Views.Hide of Timer    shows / hides the panel (animated)
//   Views.Refresh(Timer)                rewrites the label from LocalData.timerSeconds and picks the
//                                       pill's look: the warning look in the last seconds
//   every frame                         pulses the pill while the warning look is on (game time)
// Raises Views.Draw(Timer, visible).
//
// Contracts
//   - Visible while neither Lobby nor LevelComplete is an active view and the game state Tutorial is
//     off; each Timer.Updated of a visible timer therefore becomes a Views.Refresh(Timer).
//   - The label is "{minutes:00}:{seconds:00}"; time below 0 reads 00:00. Redrawing allocates nothing
//     once the label has held a text of that length.
//   - In the last TimerViewRefs.warning.seconds (0 included) the pill turns to the warning colours
//     and its `pulse` part scales between 1 and pulseScale; otherwise it has its own colours and
//     scale 1. The look follows each redraw, so a continue or a restart brings the calm look back.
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

public:
    void Update() override;
    bool IsWarning() const { return _warning; }

private:
    void TryDrawOnUpdate() { TryDraw(); }
    void SetWarning(bool on);

    bool _warning = false;
    float _pulseTime = 0.0f;
    platform::Color _pillColor{1.0f};  // the pill's own colours, kept while the warning is on
    platform::Color _textColor{0.0f};
};

}  // namespace GAME
