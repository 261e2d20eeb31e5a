#pragma once
// AdsSettings: the rewarded videos' settings asset (Settings::Ads, content/settings/AdsSettings.json):
// the advertising client's key, the rewarded ad unit of each platform, how long an asking offer waits
// for a client that does not answer, and how our simulated network behaves on desktop, web and headless.
//
// The sdk key is a secret of the build: it goes to the client and nowhere else (never into a log).

#include <string>

namespace GAME {

struct AdsSettings {
    std::string sdkKey;
    std::string rewardedIdAndroid;
    std::string rewardedIdIOS;
    std::string rewardedIdOther;  // desktop, web and headless (the platform "other")
    float offerTimeoutSeconds =
        0.0f;  // real seconds without a word from the client before a shown video counts as not watched
    float videoSeconds = 0.0f;          // the simulated video's countdown before its reward
    float simulatedLoadSeconds = 0.0f;  // a simulated load takes this long
    float simulatedFillRate = 0.0f;     // share of simulated loads that get a video, 0..1
};

template <class V>
void VisitFields(AdsSettings& s, V& v) {
    v("sdkKey", s.sdkKey);
    v("rewardedIdAndroid", s.rewardedIdAndroid);
    v("rewardedIdIOS", s.rewardedIdIOS);
    v("rewardedIdOther", s.rewardedIdOther);
    v("offerTimeoutSeconds", s.offerTimeoutSeconds);
    v("videoSeconds", s.videoSeconds);
    v("simulatedLoadSeconds", s.simulatedLoadSeconds);
    v("simulatedFillRate", s.simulatedFillRate);
}

}  // namespace GAME
