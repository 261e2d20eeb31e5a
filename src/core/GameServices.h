#pragma once
// GameServices: the engine services the game's systems reach, chosen at start-up by the program (or
// the test harness) before the first scene loads. Like Settings and Refs, a registry of pointers
// owned elsewhere.

namespace platform {
class KeyValueStore;
class Clock;
class DevConsole;
class AdsClient;
class SimulatedAdNetwork;
}  // namespace platform

namespace GAME {

struct GameServices {
    static inline platform::KeyValueStore* store = nullptr;
    static inline platform::Clock* clock = nullptr;
    static inline platform::DevConsole* console = nullptr;  // developer commands; none in most tests
    // The advertising client; none: no video ever loads. When it is our simulated network, `simulatedAds`
    // is the same object, for the card that draws its video and the console's "ads" switches.
    static inline platform::AdsClient* ads = nullptr;
    static inline platform::SimulatedAdNetwork* simulatedAds = nullptr;

    static void Reset() {
        store = nullptr;
        clock = nullptr;
        console = nullptr;
        ads = nullptr;
        simulatedAds = nullptr;
    }
};

}  // namespace GAME
