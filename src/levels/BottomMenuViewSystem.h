#pragma once
// BottomMenuViewSystem: owns the bottom menu view (EnumView::BottomMenu), visible exactly while the
// lobby is. Its three buttons are drawn as authored; no behaviour is attached to them.
//
// Handles
//   Views.Show / Views.Hide of Lobby      TryDraw: Views.Draw(BottomMenu, Lobby is active)
//   Views.Show / Views.Hide of BottomMenu shows / hides the panel (animated)
// Raises Views.Draw(BottomMenu, visible).
// Contract: Refs::BottomMenuView is filled before the system is enabled.

#include "core/Views.h"

namespace GAME {

class BottomMenuViewSystem : public ViewSystem {
protected:
    std::span<const EnumView> DependsOn() const override;
    void TryDraw() override;
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
};

}  // namespace GAME
