#pragma once
// GameUiFixture: the fixture of the view systems' unit tests. It builds the game scene's real
// screen-space UI from the authored layouts (content/ui) into an engine of the test's own, as the game
// scene does: an inactive init object carries the references (its Awake and first frame belong to
// the real scene). The Datas object exists from the start. TearDown unloads every object and leaves
// the registries and services clean.
//
//   class LivesTest : public GAME::test::GameUiFixture {
//       void SetUp() override {
//           GAME::Settings::Lives = &settings;
//           // BuildGameUi; BuildUi({GAME::BuildStarsUi}) builds more after it
//           GAME::GameSceneInitSystem& init = BuildUi();
//           GAME::Refs::LivesView = init.livesViewRefs;
//           Systems().AddComponent<GAME::LivesViewSystem>();
//       }
//   };

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/Datas.h"
#include "core/GameSceneInitSystem.h"
#include "core/GameServices.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "harness/GameHarness.h"
#include "platform/engine/Engine.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace GAME::test {

class GameUiFixture : public ::testing::Test {
protected:
    using UiBuilder = void (*)(platform::Engine&, Content&, GameSceneInitSystem&);

    GameUiFixture() {
        engine.CreateObject("Datas").AddComponent<Datas>();
        content = LoadTestContent();  // the builders take the layouts read at start-up
    }

    // The init object, created (inactive) on first use: set its fields before BuildUi where a builder
    // reads them.
    GameSceneInitSystem& Init() {
        if (!_init) {
            platform::GameObject& object = engine.CreateObject("Init");
            object.SetActive(false);
            _init = &object.AddComponent<GameSceneInitSystem>();
        }
        return *_init;
    }
    // BuildGameUi, then each of `more` in order (BuildEconomyUi, BuildStarsUi, ...), into Init().
    GameSceneInitSystem& BuildUi(std::initializer_list<UiBuilder> more = {}) {
        GameSceneInitSystem& init = Init();
        BuildGameUi(engine, content, init);
        for (UiBuilder build : more) build(engine, content, init);
        return init;
    }
    // The object the systems under test go on, created on first use.
    platform::GameObject& Systems() {
        if (!_systems) _systems = &engine.CreateObject("Systems");
        return *_systems;
    }

    void TearDown() override {
        engine.UnloadAll();
        Settings::Reset();
        Refs::Reset();
        GameServices::Reset();
    }

    platform::Engine engine;
    Content content;

private:
    GameSceneInitSystem* _init = nullptr;
    platform::GameObject* _systems = nullptr;
};

}  // namespace GAME::test
