#pragma once
// LivesViewSystem: the lives counter beside the top menu (EnumView::Lives). It has no panel of its
// own: it sits on the top menu's panel and is entered in and removed from the active views with it.
//
// Handles
//   Views.Show / Views.Hide of TopMenu   raises Views.Show(Lives) / Views.Hide(Lives)
//   Lives.VisibleAmountChanged           redraws as on Views.Refresh(Lives)
//   Lives.TimeForNextLifeUpdated         redraws as on Views.Refresh(Lives)
//   Views.Refresh(Lives)                 redraws: livesVisible, and "mm:ss" to the next life while the
//                                        real count is below maxLives, otherwise "Full"
// Contracts
//   - Redrawing (once a second) allocates nothing once the labels have held texts of those lengths.
//   - Refs::LivesView and Settings::Lives are filled before the system is enabled.

#include "core/Views.h"
#include "economy/LivesTimeText.h"

namespace GAME {

class LivesViewSystem : public ViewSystem {
public:
    static constexpr const char* kFullText = kLivesFullText;

protected:
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void OnRefresh(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    void AmountChanged(int /*delta*/) { OnRefresh(EnumView::Lives); }
    void TimeUpdated() { OnRefresh(EnumView::Lives); }
};

}  // namespace GAME
