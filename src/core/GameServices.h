#pragma once
// GameServices: the engine services the game's systems reach, chosen at start-up by the program (or
// the test harness) before the first scene loads. Like Settings and Refs, a registry of pointers
// owned elsewhere.

namespace platform {
class KeyValueStore;
class Clock;
class DevConsole;
}  // namespace platform

namespace GAME {

struct GameServices {
    static inline platform::KeyValueStore* store = nullptr;
    static inline platform::Clock* clock = nullptr;
    static inline platform::DevConsole* console = nullptr;  // developer commands; none in most tests

    static void Reset() {
        store = nullptr;
        clock = nullptr;
        console = nullptr;
    }
};

}  // namespace GAME
