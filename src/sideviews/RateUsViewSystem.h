#pragma once
// RateUsViewSystem: owns the rate prompt (EnumView::RateUs), shown over the level-complete screen when
// it is due, and its answer (LocalData.rateUs).
//
// Handles
//   Views.Show(LevelComplete)         the due test (IsDue below); due: Views.Show(RateUs)
//   Views.Show / Views.Hide(RateUs)   shows / hides the panel and its shade (animated)
//   notNowBtn  lastRatedLevel = completeLevelsCount, RateUs.Skip, Views.Hide(RateUs)
//   rateBtn    opens the page. Opened: playerRated = true, lastRatedLevel, RateUs.Rate, Views.Hide.
//              No page for this platform (iOS without iOSAppID): the answer is recorded the same way
//              except playerRated, so the prompt comes back. The page would not open: the prompt
//              stays with a note line (logged too), and nothing is recorded.
//   After an answer: TrySaveLocalData.
// Page (built at creation, Settings::RateUs): Android the store listing, iOS the iOS store page (empty
// iOSAppID: the warning "Please set iOSAppID variable" and no page), every other platform (desktop,
// browser) our web page; identifiers percent-encoded.
// Contract: Refs::RateUsView and Settings::RateUs are filled before the system is created.

#include <string>

#include "core/Views.h"

namespace GAME {

class RateUsViewSystem : public ViewSystem {
public:
    // The prompt is due after `completeLevels` levels: only from `first` on (a level before it never,
    // whatever the remainder), at `first` + every multiple of `interval`; an interval of 0 or less
    // means once, at `first`. Never once rated, nor twice at the same count.
    static bool IsDue(int completeLevels, int first, int interval, bool playerRated, int lastRatedLevel);
    static std::string PageUrl();

    void Awake() override;
    const std::string& Url() const { return _url; }

protected:
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    void Rate();
    void NotNow();

    std::string _url;
};

}  // namespace GAME
