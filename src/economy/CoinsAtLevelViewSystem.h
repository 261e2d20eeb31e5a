#pragma once
// CoinsAtLevelViewSystem: the coin counter shown during a level with the coin offers
// (EnumView::CoinsAtLevel).
//
// Handles, subscribed in this order
//   Views.Show(view)             TryShow: for a view of _viewsWithThisView, unless a view of
//                                _viewsWithoutThisView is active, raises Views.Show(CoinsAtLevel)
//   Views.Hide(view)             TryHide: the same tests, then Views.Hide(CoinsAtLevel)
//   Coins.VisibleAmountChanged   redraws as on Views.Refresh(CoinsAtLevel)
//   Views.Show / Views.Hide      of CoinsAtLevel: shows / hides the panel (animated)
//   Views.Refresh(CoinsAtLevel)  coinsAmountText = coinsVisible
//
// Contracts
//   - During a level the counter comes with the time-is-up, get-more-hints and get-more-lives views
//     and goes when one of them hides, even if another is still shown (as intended); in the lobby
//     (Lobby active) it is neither shown nor hidden.
//   - Redrawing allocates nothing once the label has held a text of that length.
//   - Refs::CoinsAtLevelView is filled before the system is enabled.

#include <array>

#include "core/Enums.h"
#include "platform/object/Component.h"

namespace GAME {

class CoinsAtLevelViewSystem : public platform::System {
public:
    void TryShow(EnumView view);
    void TryHide(EnumView view);
    void Refresh(EnumView view);
    void Show(EnumView view);
    void Hide(EnumView view);

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    // The views that bring the counter with them, and those under which it is left alone.
    const std::array<EnumView, 3> _viewsWithThisView{EnumView::GetMoreHints, EnumView::TimeIsUp,
                                                     EnumView::GetMoreLives};
    const std::array<EnumView, 1> _viewsWithoutThisView{EnumView::Lobby};

    bool Concerns(EnumView view) const;
    void AmountChanged(int /*delta*/);
};

}  // namespace GAME
