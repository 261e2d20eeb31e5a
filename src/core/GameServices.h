#pragma once
// GameServices: the engine services the game's systems reach, chosen at start-up by the program (or
// the test harness) before the first scene loads. Like Settings and Refs, a registry of pointers
// owned elsewhere. A service left null is absent: its users do nothing (most tests need no analytics
// and open no pages).

namespace platform {
class KeyValueStore;
class Clock;
class DevConsole;
class PrimaryAnalyticsClient;
class SecondaryAnalyticsClient;
class AttributionClient;
class SocialClient;
class UrlOpener;
class AdsClient;
class SimulatedAdNetwork;
}  // namespace platform

namespace GAME {

struct GameServices {
    static inline platform::KeyValueStore* store = nullptr;
    static inline platform::Clock* clock = nullptr;
    static inline platform::DevConsole* console = nullptr;  // developer commands; none in most tests
    // Durations (level times): monotonic, unlike `clock`, which follows the wall clock's changes.
    static inline platform::Clock* durationClock = nullptr;
    static inline platform::PrimaryAnalyticsClient* primaryAnalytics = nullptr;
    static inline platform::SecondaryAnalyticsClient* secondaryAnalytics = nullptr;
    static inline platform::AttributionClient* attribution = nullptr;
    static inline platform::SocialClient* social = nullptr;
    static inline platform::UrlOpener* urlOpener = nullptr;
    // The advertising client; none: no video ever loads. When it is our simulated network, `simulatedAds`
    // is the same object, for the card that draws its video and the console's "ads" switches.
    static inline platform::AdsClient* ads = nullptr;
    static inline platform::SimulatedAdNetwork* simulatedAds = nullptr;

    static void Reset() {
        store = nullptr;
        clock = nullptr;
        console = nullptr;
        durationClock = nullptr;
        primaryAnalytics = nullptr;
        secondaryAnalytics = nullptr;
        attribution = nullptr;
        social = nullptr;
        urlOpener = nullptr;
        ads = nullptr;
        simulatedAds = nullptr;
    }
};

}  // namespace GAME
