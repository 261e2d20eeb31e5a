/*
 * Turns the hub's Displayed and Watched events into two reports through one shared function. The
 * ad type and placement come from TempData.ads, which the show request fills before either event.
 */
#include "analytics/AdsAnalyticsSystem.h"

#include "analytics/AnalyticsReports.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "platform/services/PlatformInfo.h"

namespace GAME {

void AdsAnalyticsSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&AdsAnalyticsSystem::Displayed>(Events::Ads.Displayed, this);
    s.On<&AdsAnalyticsSystem::Watched>(Events::Ads.Watched, this);
}

void AdsAnalyticsSystem::Displayed(bool displayed) {
    Report(AdEvent::Started, displayed ? "start" : "cancel");
}

void AdsAnalyticsSystem::Watched(bool watched) {
    // A click outranks the outcome: a video that was clicked but not watched to its reward reports
    // "clicked", not "canceled". The balancing table counts "clicked" as a video.
    const char* result = Datas::Temp().ads.lastAdClicked ? "clicked" : watched ? "watched" : "canceled";
    Report(AdEvent::Watched, result);
}

void AdsAnalyticsSystem::Report(AdEvent event, const char* result) {
    const AdsTempData& ads = Datas::Temp().ads;
    AnalyticsReports::Primary(event == AdEvent::Started ? "video_ads_started" : "video_ads_watch",
                              {{"ad_type", std::string(ToString(ads.lastAdType))},
                               {"placement", std::string(ToString(ads.lastPlacement))},
                               {"result", std::string(result)},
                               {"connection", platform::PlatformInfo::IsInternetReachable()}});
}

}  // namespace GAME
