#pragma once
// RateUsSettings: when the rate prompt is due and which page its rate button opens.
//   firstRateUsLevel      the completed-level count at which the prompt is first due
//   rateUsLevelsInterval  due again every this many completed levels; 0 or less: never again
//   iOSAppID              the game's identifier in the iOS store (empty: no page on iOS)
//   androidStorePageUrl   the Android store's web listing; "{0}" becomes the application identifier
//   iOSStorePageUrl       the iOS store page; "{0}" becomes iOSAppID
//   webPageUrl            desktop and browser builds: our own rating page; "{0}" becomes the
//                         application identifier
// Every identifier is percent-encoded before it goes into an address.

#include <string>

namespace GAME {

struct RateUsSettings {
    int firstRateUsLevel = 0;
    int rateUsLevelsInterval = 0;
    std::string iOSAppID;
    std::string androidStorePageUrl;
    std::string iOSStorePageUrl;
    std::string webPageUrl;
};

template <class V>
void VisitFields(RateUsSettings& s, V& v) {
    v("firstRateUsLevel", s.firstRateUsLevel);
    v("rateUsLevelsInterval", s.rateUsLevelsInterval);
    v("iOSAppID", s.iOSAppID);
    v("androidStorePageUrl", s.androidStorePageUrl);
    v("iOSStorePageUrl", s.iOSStorePageUrl);
    v("webPageUrl", s.webPageUrl);
}

}  // namespace GAME
