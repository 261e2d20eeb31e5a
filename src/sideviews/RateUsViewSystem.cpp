/*
 * Decides on the level-complete view whether to ask for a rating, and records the answer in the
 * local data. The prompt is requested through Views, and its panels open in OnShow's branch for
 * the prompt's own view. Both answers store the level count before raising their event, hiding the
 * view and asking for a save, so the save request comes after the data has changed.
 */
#include "sideviews/RateUsViewSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "platform/object/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/PlatformInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"
#include "sideviews/RateUsSettings.h"
#include "sideviews/RateUsViewRefs.h"
#include "sideviews/WebPage.h"

namespace GAME {

bool RateUsViewSystem::IsDue(int completeLevels, int first, int interval, bool playerRated,
                             int lastRatedLevel) {
    if (playerRated || completeLevels == lastRatedLevel) return false;
    // Widened before subtracting, so extreme counts cannot overflow an int.
    const long long diff = static_cast<long long>(completeLevels) - first;
    // A remainder alone would not do: with first 15 and interval 10, count 5 gives -10, whose
    // remainder is 0.
    if (diff < 0) return false;
    // Has to come before the remainder, as an interval of 0 would divide by zero.
    if (interval <= 0) return diff == 0;
    // With first 5 and interval 10, count 15 gives 10 and is due, while count 12 gives 7 and is
    // not.
    return diff % interval == 0;
}

std::string RateUsViewSystem::PageUrl() {
    const RateUsSettings& s = *Settings::RateUs;
    switch (platform::PlatformInfo::Get()) {
        case platform::RuntimePlatform::Android:
            return WebPage::WithId(s.androidStorePageUrl, platform::PlatformInfo::ApplicationId());
        case platform::RuntimePlatform::IPhone:
            if (s.iOSAppID.empty()) {
                platform::Log::Warning("Please set iOSAppID variable");
                return "";
            }
            return WebPage::WithId(s.iOSStorePageUrl, s.iOSAppID);
        default:
            return WebPage::WithId(s.webPageUrl, platform::PlatformInfo::ApplicationId());
    }
}

void RateUsViewSystem::Awake() {
    // Read once here; Rate uses this stored address, so later changes to the settings do not reach
    // it.
    _url = PageUrl();
}

void RateUsViewSystem::SubscribeMore(platform::Subscriptions& s) {
    const RateUsViewRefs* refs = Refs::RateUsView;
    if (!refs) return;
    if (refs->rateBtn) s.On<&RateUsViewSystem::Rate>(refs->rateBtn->onClick, this);
    if (refs->notNowBtn) s.On<&RateUsViewSystem::NotNow>(refs->notNowBtn->onClick, this);
}

void RateUsViewSystem::OnShow(EnumView view) {
    if (view == EnumView::LevelComplete) {
        const LocalData& local = Datas::Local();
        if (IsDue(local.completeLevelsCount, Settings::RateUs->firstRateUsLevel,
                  Settings::RateUs->rateUsLevelsInterval, local.rateUs.playerRated,
                  local.rateUs.lastRatedLevel))
            Views::Show(EnumView::RateUs);
        return;
    }
    if (view != EnumView::RateUs || !Refs::RateUsView) return;
    // Hides a failure message left from an earlier showing.
    if (Refs::RateUsView->noteText) Refs::RateUsView->noteText->GetObject().SetActive(false);
    Refs::RateUsView->shadeView->Show();
    Refs::RateUsView->view->Show();
}

void RateUsViewSystem::OnHide(EnumView view) {
    if (view != EnumView::RateUs || !Refs::RateUsView) return;
    Refs::RateUsView->view->Hide();
    Refs::RateUsView->shadeView->Hide();
}

void RateUsViewSystem::NotNow() {
    // Storing the count makes IsDue refuse this level if its screen is shown again, while the next
    // due count still asks.
    Datas::Local().rateUs.lastRatedLevel = Datas::Local().completeLevelsCount;
    Events::RateUs.Skip.Raise();
    Views::Hide(EnumView::RateUs);
    Events::TrySaveLocalData.Raise();
}

void RateUsViewSystem::Rate() {
    RateUsLocalData& rate = Datas::Local().rateUs;
    // An empty address skips both the opening and `playerRated`, yet the level count below is
    // still stored, so the prompt closes instead of trapping the player.
    if (!_url.empty()) {
        if (!WebPage::Open(_url, Refs::RateUsView ? Refs::RateUsView->noteText : nullptr)) return;
        rate.playerRated = true;  // only once the page is really up
    }
    rate.lastRatedLevel = Datas::Local().completeLevelsCount;
    Events::RateUs.Rate.Raise();
    Views::Hide(EnumView::RateUs);
    Events::TrySaveLocalData.Raise();
}

}  // namespace GAME
