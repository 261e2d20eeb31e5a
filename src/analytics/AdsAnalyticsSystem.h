#pragma once
// AdsAnalyticsSystem: the life of each rewarded video, to the primary client, with "ad_type" and
// "placement" (member names of TempData.ads), "result" and "connection" (any network at the moment).
// Handles  Ads.Displayed(displayed)  "video_ads_started", result "start" / "cancel"
//          Ads.Watched(watched)      "video_ads_watch", result "clicked" (lastAdClicked) / "watched" /
//                                    "canceled"
// Raises nothing.

#include "platform/object/Component.h"

namespace GAME {

class AdsAnalyticsSystem : public platform::System {
public:
    enum class AdEvent { Started, Watched };

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    void Displayed(bool displayed);
    void Watched(bool watched);
    static void Report(AdEvent event, const char* result);
};

}  // namespace GAME
