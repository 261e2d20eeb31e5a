#pragma once
// ItemsTestWorld: a small fixture for the item and level systems. It builds the real box of the game
// scene (BuildGameWorld with the authored layout: camera, floor with the hole, lid, doors, walls),
// real physics with the authored collision matrix, an input router, the authored settings, and the
// item and level systems enabled in the game scene's order. Items come from the authored catalogue.
//
//   ItemsTestWorld w;
//   w.Spawn(0, 0, w.OverHole());   // item 0 of group 0, dropped over the hole
//   w.Generated();                 // Levels.LevelGenerated: touch relays and hole polling start
//   w.Tick(1.0f);
//
// The destructor leaves no subscription and no registry slot behind.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameSceneInitSystem.h"
#include "core/GameStatesChangerSystem.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "harness/Found.h"
#include "harness/GameHarness.h"
#include "items/BoxEnlargeSystem.h"
#include "items/BoxRefs.h"
#include "items/HoleRefs.h"
#include "items/ItemRefs.h"
#include "items/ItemStates.h"
#include "items/ItemsMatchSystem.h"
#include "items/ItemsMovementSystem.h"
#include "levels/LevelsBaseSystem.h"
#include "levels/LevelsGenerationSystem.h"
#include "levels/LevelsRefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/Random.h"
#include "scenes/Content.h"
#include "scenes/GameWorld.h"

namespace GAME::test {

// Sets the screen size for one test and puts the default back.
struct ScreenSize {
    ScreenSize(int w, int h) : savedW(platform::Screen::width), savedH(platform::Screen::height) {
        platform::Screen::width = w;
        platform::Screen::height = h;
    }
    ~ScreenSize() {
        platform::Screen::width = savedW;
        platform::Screen::height = savedH;
    }
    int savedW, savedH;
};

// Counts the announcements of the item and level events.
struct ItemEventsRecorder {
    int started = 0, kicked = 0, match = 0, matched = 0, generated = 0, completeLevel = 0, levelCompleted = 0,
        levelFailed = 0, catches = 0, releases = 0;
    std::vector<int> completeLevelCountSeen;  // completeLevelsCount as CompleteLevel / LevelCompleted saw it
    platform::Subscriptions subs;
    ItemEventsRecorder() {
        subs.On<&ItemEventsRecorder::Started>(Events::Items.StartedMovingToHolePoint, this);
        subs.On<&ItemEventsRecorder::Kicked>(Events::Items.KickedOff, this);
        subs.On<&ItemEventsRecorder::OnMatch>(Events::Items.Match, this);
        subs.On<&ItemEventsRecorder::OnMatched>(Events::Items.Matched, this);
        subs.On<&ItemEventsRecorder::Generated>(Events::Levels.LevelGenerated, this);
        subs.On<&ItemEventsRecorder::OnCompleteLevel>(Events::Levels.CompleteLevel, this);
        subs.On<&ItemEventsRecorder::OnLevelCompleted>(Events::Levels.LevelCompleted, this);
        subs.On<&ItemEventsRecorder::OnLevelFailed>(Events::Levels.LevelFailed, this);
        subs.On<&ItemEventsRecorder::OnCatch>(Events::Items.Catch, this);
        subs.On<&ItemEventsRecorder::OnRelease>(Events::Items.Release, this);
    }
    void Started() { ++started; }
    void Kicked() { ++kicked; }
    void OnMatch() { ++match; }
    void OnMatched() { ++matched; }
    void Generated() { ++generated; }
    void OnCompleteLevel() {
        ++completeLevel;
        completeLevelCountSeen.push_back(Datas::Local().completeLevelsCount);
    }
    void OnLevelCompleted() {
        ++levelCompleted;
        completeLevelCountSeen.push_back(Datas::Local().completeLevelsCount);
    }
    void OnLevelFailed() { ++levelFailed; }
    void OnCatch(int) { ++catches; }
    void OnRelease() { ++releases; }
};

class ItemsTestWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    ItemsTestWorld() : content(LoadTestContent()) {
        platform::Input::Reset();
        platform::Random::Seed(12345);
        physics = std::make_unique<platform::PhysicsWorld>(engine, content.collisionMatrix);
        input = std::make_unique<platform::InputRouter>(engine);
        input->raycastMask = kPointerRaycastMask;
        engine.CreateObject("Datas").AddComponent<Datas>();

        // The init component only carries the references here: it never comes alive.
        platform::GameObject& initObject = engine.CreateObject("GameSceneInit");
        initObject.SetActive(false);
        init = &initObject.AddComponent<GameSceneInitSystem>();
        std::string error;
        EXPECT_TRUE(LoadBoxLayout(BoxLayoutPath(content.directory), layout, error)) << error;
        BuildGameWorld(engine, content, *init, layout);
        Refs::Camera = init->mainCamera;
        Refs::Levels = init->levelsRefs;
        Refs::Hole = init->holeRefs;
        Refs::Box = init->boxRefs;
        Settings::Items = &content.items;
        Settings::Levels = &content.levels;

        platform::GameObject& systems = engine.CreateObject("Systems");
        systems.AddComponent<GameStatesSystem>();
        systems.AddComponent<GameStatesChangerSystem>();
        box = &systems.AddComponent<BoxEnlargeSystem>();
        movement = &systems.AddComponent<ItemsMovementSystem>();
        match = &systems.AddComponent<ItemsMatchSystem>();
        levelsBase = &systems.AddComponent<LevelsBaseSystem>();
        generation = &systems.AddComponent<LevelsGenerationSystem>();
    }

    ~ItemsTestWorld() {
        input.reset();
        physics.reset();
        platform::Input::Reset();
        // The engine goes after this body: its components unsubscribe as they are destroyed.
    }

    ItemsTestWorld(const ItemsTestWorld&) = delete;
    ItemsTestWorld& operator=(const ItemsTestWorld&) = delete;

    // --- set-up
    ItemModelRefs* Model(int index) const {
        return content.modelTemplates[static_cast<std::size_t>(index)].get();
    }
    // Spawns item `id` of `group` (model = the group's index in the catalogue) at `position`.
    ItemRefs& Spawn(int id, int group, const platform::Vec3& position, const platform::Vec3& rotation = {}) {
        Events::Levels.SpawnItem.Raise(Model(group), id, group, position, rotation);
        return *Refs::Items.back();
    }
    void Generated() { Events::Levels.LevelGenerated.Raise(); }
    void Run() {
        static constexpr EnumGameState running[] = {EnumGameState::Running};
        Events::GameStates.Add.Raise(running);
    }
    void Stop() {
        static constexpr EnumGameState running[] = {EnumGameState::Running};
        Events::GameStates.Remove.Raise(running);
    }

    // --- time
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Tick(kFrame);
    }
    void Tick(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        Frames(frames < 1 ? 1 : frames);
    }

    // --- places
    platform::Vec3 HoleCentre() const { return Refs::Levels->holeCenter->GetPosition(); }
    platform::Vec3 LeftPoint() const { return Refs::Levels->holeLeftPoint->GetPosition(); }
    platform::Vec3 RightPoint() const { return Refs::Levels->holeRightPoint->GetPosition(); }
    platform::Vec3 OverHole(float dx = 0.0f) const { return HoleCentre() + platform::Vec3(dx, 0.6f, 0.0f); }
    // A spot on the floor well away from the hole.
    platform::Vec3 AwayFromHole(float dx = 0.0f) const { return platform::Vec3(dx, 0.6f, 1.5f); }

    // --- items
    ItemRefs& Item(int id) const { return Found(ItemRefs::Find(id), "item"); }
    ItemTempData& Data(int id) const { return Found(FindItemData(id), "item data"); }
    bool Has(int id, EnumItemState s) const { return HasState(Data(id), s); }
    platform::Vec3 Position(int id) const { return Item(id).GetTransform().GetPosition(); }
    float Scale(int id) const { return Item(id).toScale->localScale.x; }

    // --- pointer
    platform::Vec2 ScreenPoint(const platform::Vec3& world) const {
        const platform::Vec3 s = Refs::Camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Pointer(const platform::Vec3& world, bool pressed) {
        platform::Input::SetPointer(ScreenPoint(world), pressed);
    }

private:
    // Emptied last, after the engine: declared first.
    struct RegistryReset {
        ~RegistryReset() {
            Settings::Reset();
            Refs::Reset();
        }
    };
    RegistryReset _reset;

public:
    Content content;  // before the engine: the item models point into it
    platform::Engine engine;
    std::unique_ptr<platform::PhysicsWorld> physics;
    std::unique_ptr<platform::InputRouter> input;
    BoxLayout layout;
    GameSceneInitSystem* init = nullptr;
    BoxEnlargeSystem* box = nullptr;
    ItemsMovementSystem* movement = nullptr;
    ItemsMatchSystem* match = nullptr;
    LevelsBaseSystem* levelsBase = nullptr;
    LevelsGenerationSystem* generation = nullptr;
};

}  // namespace GAME::test
