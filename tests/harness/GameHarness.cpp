/*
 * Runs the whole game inside a test process and plays it through simulated touches. The
 * constructor loads the content and fixes the clock and the random draws. Boot then points the
 * global service hub at the harness's own fakes, creates the engine and ticks it into the game
 * scene. From there control passes through Frames, so taps, drags and waits take effect only as
 * frames run. The item queries read the game's shared temporary data. Scenes are unloaded first,
 * then services go, then the engine.
 */
#include "harness/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Datas.h"
#include "core/GameServices.h"
#include "core/LocalDataJson.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "items/ItemRefs.h"
#include "items/ItemStates.h"
#include "items/ItemsSettings.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"
#include "scenes/Scenes.h"

namespace GAME::test {

// ADD_FAILURE marks the test failed but does not stop it, so the caller still gets whatever was
// loaded.
Content LoadTestContent() {
    Content c;
    std::string error;
    if (!LoadContent(DefaultContentDirectory(), c, error)) ADD_FAILURE() << error;
    return c;
}

GameHarness::GameHarness(platform::RuntimePlatform runtime) : content(LoadTestContent()), _runtime(runtime) {
    // 2026-06-01 12:00 local, a fixed, ordinary moment.
    clock.Set(639159120000000000LL);
    // One fixed sequence of draws per harness: a flow that fails does so again when re-run.
    platform::Random::Seed(20261223u);
}

GameHarness::~GameHarness() {
    // Objects leave the physics and input services before those go, and they before the engine.
    if (_engine) _engine->UnloadAll();
    _services.reset();
    _engine.reset();
    GameServices::Reset();
    Settings::Reset();
    Refs::Reset();
}

// Also works on a running harness, but drops the old launch without calling Engine::Quit; Relaunch
// is the way to close the game properly first.
void GameHarness::Boot() {
    if (_engine) _engine->UnloadAll();
    _services.reset();
    _engine.reset();
    Settings::Reset();
    Refs::Reset();
    platform::PlatformInfo::Set(_runtime);
    GameServices::store = &store;
    GameServices::clock = &clock;
    GameServices::console = &console;
    GameServices::durationClock = &durationClock;
    GameServices::primaryAnalytics = &primaryAnalytics;
    GameServices::secondaryAnalytics = &secondaryAnalytics;
    GameServices::urlOpener = &urlOpener;
    // The assignment destroys the previous launch's network, so it waits until the old services
    // and engine are gone, and the hub's raw pointers are renewed right after.
    ads = std::make_unique<platform::SimulatedAdNetwork>(
        platform::SimulatedAdConfig{content.ads.simulatedLoadSeconds, content.ads.simulatedFillRate,
                                    content.ads.videoSeconds, 20261224u});
    GameServices::ads = ads.get();
    GameServices::simulatedAds = ads.get();
    _engine = std::make_unique<platform::Engine>();
    _services = BootGame(*_engine, content);
    // Frame 1 runs Preload's first frame (load, audio, request Game); Game loads at its end;
    // frame 2 runs the game scene's first frame (sessionsCount + 1, GameStarted).
    Frames(2);
}

// Ends early once the game quits, and does nothing without an engine.
void GameHarness::Frames(int count) {
    for (int i = 0; i < count && _engine && !_engine->HasQuit(); ++i) _engine->Tick(kFrame);
}

// The save must be in the store before Boot, which starts the game on it. Other keys in the store
// stay.
void GameHarness::BootWith(LocalData saved) {
    saved.dataVersion = content.dev.dataVersion;
    store.Set("LocalData", SerializeLocalData(saved));
    Boot();
}

LocalData GameHarness::SavedPlayer(int won) const {
    LocalData saved;
    saved.sessionsCount = 1;
    saved.completeLevelsCount = won;
    saved.lives.livesCount = content.lives.maxLives;
    return saved;
}

void GameHarness::Tick(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 2.5 s gives 150 frames, while 0.001 s gives 0 and is
    // raised to 1 below.
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    Frames(frames < 1 ? 1 : frames);
}

// Needs a booted harness, as the engine is used without a check.
void GameHarness::Pause(bool paused) {
    _engine->Pause(paused);
}

bool GameHarness::Click(platform::Button& button) {
    platform::UiInput::LayoutAll();  // where the input phase will find it
    const platform::Vec2 at = button.ScreenCenter();
    if (platform::UiInput::ButtonUnder(at) != &button) return false;
    platform::Input::SetPointer(at, true);
    Frames(1);
    platform::Input::SetPointer(at, false);
    Frames(1);
    return true;
}

void GameHarness::Drag(const platform::Vec2& from, const platform::Vec2& to, float seconds) {
    // The default 0.5 s gives 30 steps. Counting from 1 to steps makes the last mix factor exactly
    // 1, so the finger ends on the target.
    const int steps = std::max(1, static_cast<int>(seconds / kFrame + 0.5f));
    platform::Input::SetPointer(from, true);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        platform::Input::SetPointer(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)),
                                    true);
        Frames(1);
    }
    Frames(6);  // the held item catches up with the finger
    platform::Input::SetPointer(to, false);
    Frames(1);
}

platform::Vec2 GameHarness::ItemScreenPoint(int itemId) const {
    const ItemRefs* item = ItemRefs::Find(itemId);
    const platform::Camera* camera = platform::Camera::Main();
    if (!item || !camera) return platform::Vec2(-1.0f);
    const platform::Vec3 p = camera->WorldToScreenPoint(item->body->GetPosition());
    return {p.x, p.y};
}

platform::Vec2 GameHarness::FingerPointFor(const platform::Vec3& world) const {
    const platform::Camera* camera = platform::Camera::Main();
    if (!camera || !Settings::Items) return platform::Vec2(-1.0f);
    const platform::Vec3 offset = Settings::Items->catchedItemPosOffset;
    // The offset is taken off because the game adds it: for world x 1.0 and offset x 0.2 the
    // finger goes to 0.8. Height is 0, the floor.
    const platform::Vec3 p = camera->WorldToScreenPoint({world.x - offset.x, 0.0f, world.z - offset.z});
    return {p.x, p.y};
}

bool GameHarness::Drag(int itemId, const platform::Vec3& toWorld, float seconds) {
    const platform::Vec2 from = ItemScreenPoint(itemId);
    platform::Input::SetPointer(from, true);
    Frames(1);
    const ItemTempData* data = FindItemData(itemId);
    // Checked only after a frame has run, since the press is handled there. The last caught id
    // alone does not show that the item is held now, hence the state check too.
    if (!data || Datas::Temp().lastCatchedItemId != itemId || !HasState(*data, EnumItemState::Catched)) {
        platform::Input::SetPointer(from, false);
        Frames(1);
        return false;
    }
    const platform::Vec2 to = FingerPointFor(toWorld);
    const int steps = std::max(1, static_cast<int>(seconds / kFrame + 0.5f));
    for (int i = 1; i <= steps; ++i) {
        platform::Input::SetPointer(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)),
                                    true);
        Frames(1);
    }
    Frames(12);  // the held item catches up with the finger
    platform::Input::SetPointer(to, false);
    Frames(1);
    return true;
}

// A second call does nothing. The registries and hub pointers stay set until the next Boot or the
// destructor.
void GameHarness::Quit() {
    if (!_engine) return;
    _engine->Quit();
    _services.reset();
    _engine.reset();
}

void GameHarness::Relaunch() {
    Quit();
    Boot();
}

bool GameHarness::IsFreeItem(const ItemTempData& d) {
    return IsFree(d) && IsCatchable(d);
}

int GameHarness::NextItemToDrag(int skip) {
    const ItemTempData* left = FindItemAtLeftPlace();
    std::vector<int> choices;
    for (const ItemTempData& d : Datas::Temp().items)
        if (IsFreeItem(d) && (!left || d.groupId == left->groupId)) choices.push_back(d.id);
    // Also keeps the modulo below from dividing by zero.
    if (choices.empty()) return -1;
    // Wraps round: with 3 choices, skip 4 gives index 1.
    return choices[static_cast<std::size_t>(skip) % choices.size()];
}

// An empty item list gives 0 too, so 0 alone does not prove a level was won.
int GameHarness::UnmatchedItems() {
    const auto& items = Datas::Temp().items;
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const ItemTempData& d) {
        return !HasState(d, EnumItemState::Matched);
    }));
}

}  // namespace GAME::test
