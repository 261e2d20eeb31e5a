#pragma once
// BenchLevel: the level the frame benchmarks play. The shipped content with one level entry of about
// `items` items (groups of four over every tag) and a timer that cannot run out while measured, and
// a save past the tutorial (so the level's UI shows) on an in-memory store and a fixed clock, both
// installed as the game's services for as long as the BenchLevel lives.

#include <string>

#include "platform/services/Clock.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "scenes/Content.h"

namespace bench {

struct BenchLevel {
    GAME::Content content;
    platform::MemoryKeyValueStore store;
    platform::ManualClock clock{639159120000000000LL};

    // False, with the loader's message in `error`, when the content cannot be read. `seed` picks the
    // pile (where each item spawns).
    bool Prepare(int items, std::string& error, unsigned seed = 7);
    ~BenchLevel();
};

}  // namespace bench
