#pragma once
// TopMenuViewSystem: owns the top menu view (EnumView::TopMenu), visible exactly while the lobby is.
//
// Handles
//   Views.Show / Views.Hide of Lobby   TryDraw: Views.Draw(TopMenu, Lobby is active)
//   Views.Show / Views.Hide of TopMenu shows / hides the panel (animated)
// Raises Views.Draw(TopMenu, visible). The settings button's click belongs to the settings view.
// Contract: Refs::TopMenuView is filled before the system is enabled.

#include "core/Views.h"

namespace GAME {

class TopMenuViewSystem : public ViewSystem {
protected:
    std::span<const EnumView> DependsOn() const override;
    void TryDraw() override;
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
};

}  // namespace GAME
