#pragma once
// GameHarness: builds the real scenes from the real content on an in-memory store and a settable
// clock, and lets a test advance frames. Flow tests play the game through it as a person would.
//
//   GameHarness h;            // nothing runs yet
//   h.Boot();                 // Preload -> Game; Levels.GameStarted has been raised
//   h.Tick(2.5f);             // 2.5 s of frames at 60 fps
//   h.Relaunch();             // quit (saving as the game does) and start again on the same store
//
// Between harness instances the static registries and the hub are left clean.

#include <memory>
#include <string>
#include <vector>

#include "core/LocalData.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/console/DevConsole.h"
#include "platform/engine/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/Clock.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/PlatformInfo.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace platform {
class Button;
}

namespace GAME {
struct ItemTempData;
}

namespace GAME::test {

class GameHarness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit GameHarness(platform::RuntimePlatform runtime = platform::RuntimePlatform::Other);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Creates a fresh engine, loads "Preload" and runs frames until the game scene raised GameStarted.
    void Boot();
    // Stores `saved` as the saved game, stamped with the content's data version so that it loads,
    // and boots on it.
    void BootWith(LocalData saved);
    // A returning player's save: past the tutorial with `won` levels won, one session, lives at the cap
    // (so no refill runs).
    LocalData SavedPlayer(int won) const;
    // Advances `seconds` of real time in frames of kFrame (at least one frame).
    void Tick(float seconds);
    void Frames(int count);
    // The application goes to the background / comes back.
    void Pause(bool paused);
    // Quits as the program does (OnApplicationQuit, then everything unloads) and drops the engine.
    void Quit();
    // Quit, then Boot again on the same store and clock: a closed and reopened game.
    void Relaunch();
    // Taps the button as a finger would, through platform::Input at its screen centre: pressed for one
    // frame, released the next. Returns false (and taps nothing) when something else would take that
    // tap: another element on top, or the button hidden or not interactable.
    bool Click(platform::Button& button);
    // Drags a finger across the screen: pressed at `from`, moved evenly to `to` over `seconds`, held
    // there for a few frames, then lifted (screen pixels, origin at the bottom-left).
    void Drag(const platform::Vec2& from, const platform::Vec2& to, float seconds = 0.5f);
    // The screen point (pixels) of item `itemId`'s body; (-1, -1) when there is no such item.
    platform::Vec2 ItemScreenPoint(int itemId) const;
    // Where the finger goes on the floor so that a held item comes over `world` (x and z): the held
    // item is kept off the finger by ItemsSettings.catchedItemPosOffset.
    platform::Vec2 FingerPointFor(const platform::Vec3& world) const;
    // Touches item `itemId`, drags it evenly over `seconds` until it is over `toWorld`, holds a few
    // frames and lets go. Returns false (lifting the finger at once) when the touch did not catch
    // that item: another object was on top of it, or no level is running.
    bool Drag(int itemId, const platform::Vec3& toWorld, float seconds = 0.5f);
    // The item a player would drag next: the partner of the item at the hole's left place, or else
    // any item not matched, placed or kicked; `skip` steps past ones that could not be taken. -1 when
    // none is free (everything is on its way to the hole or being kicked).
    static int NextItemToDrag(int skip = 0);
    // Free in the box and catchable (not being kicked): an item a player can take from the box.
    static bool IsFreeItem(const ItemTempData& item);
    // Items of the level that have not matched yet.
    static int UnmatchedItems();

    platform::Engine& Engine() { return *_engine; }
    bool IsRunning() const { return static_cast<bool>(_engine); }

    platform::MemoryKeyValueStore store;
    platform::ManualClock clock;
    platform::DevConsole console;         // the developer console the game's systems register with
    platform::ManualClock durationClock;  // level times; moved only by the test
    platform::RecordingPrimaryClient primaryAnalytics;
    platform::RecordingSecondaryClient secondaryAnalytics;  // ready only once the test completes its check
    platform::RecordingUrlOpener urlOpener;
    // The ad network of this launch (as on desktop: our simulated one); a new one at each Boot.
    std::unique_ptr<platform::SimulatedAdNetwork> ads;
    Content content;

private:
    // Torn down between unloading the scenes and destroying the engine (see the destructor).
    std::unique_ptr<GameRuntime> _services;
    std::unique_ptr<platform::Engine> _engine;
    platform::RuntimePlatform _runtime;
};

// Loads the build's content or fails the test with the loader's message.
Content LoadTestContent();

}  // namespace GAME::test
