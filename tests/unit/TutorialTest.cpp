// The tutorial: the first launch's level and game states, the per-item count it leaves for rewards,
// the hint's choice of item and its hand path, touching and releasing, the end at the first match
// (which stops the hint for good), and items that vanish while a hint waits.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameUiFixture.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameSceneInitSystem.h"
#include "core/GameStatesChangerSystem.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "core/ViewsBaseSystem.h"
#include "items/ItemRefs.h"
#include "levels/ItemModelRefs.h"
#include "levels/LevelsRefs.h"
#include "levels/TimerSettings.h"
#include "levels/TimerSystem.h"
#include "levels/TutorialLevelRefs.h"
#include "levels/TutorialSettings.h"
#include "levels/TutorialSystem.h"
#include "levels/TutorialViewRefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace {

using GAME::Datas;
using GAME::EnumGameState;
using GAME::EnumItemState;
using GAME::EnumView;
using GAME::Events;
using GAME::Refs;
using GAME::TutorialSystem;
using GAME::Views;
using platform::Vec2;
using platform::Vec3;
using S = EnumGameState;
using I = EnumItemState;

// Plays the tutorial as events and clock ticks, not direct calls: a test raises GameStarted,
// FakeSpawner answers the SpawnItem events with objects, records and wrappers, and engine ticks
// then move the hint along. The spawner has to exist before GameStarted is raised, or the level
// gets no items. Results are read from the shared state in Datas and Refs, from the hand image's
// opacity and screen position, and from the number of hint routines the engine is running. The
// hint's choice of item is also checked alone, against a table of item records without a scene.
constexpr float kFrame = 1.0f / 60.0f;

// The arguments of one SpawnItem event as they arrived. The hint tests also use the position as
// the place where the hand should appear once it is projected to the screen.
struct Spawned {
    int id;
    int group;
    Vec3 position;
    Vec3 rotation;
    const GAME::ItemModelRefs* model;
};

// Stands in for level generation's SpawnItem: an item object with a body at the place, its record in
// TempData.items and its wrapper in Refs::Items.
struct FakeSpawner {
    platform::Engine& engine;
    std::vector<Spawned> spawned;
    int generated = 0;
    platform::Subscriptions subs;
    explicit FakeSpawner(platform::Engine& e) : engine(e) {
        // Both handlers are bound to this object's address, so a spawner has to stay where it was
        // built while events can still reach it.
        subs.On<&FakeSpawner::Spawn>(Events::Levels.SpawnItem, this);
        subs.On<&FakeSpawner::Generated>(Events::Levels.LevelGenerated, this);
    }
    void Spawn(GAME::ItemModelRefs* model, int id, int group, Vec3 position, Vec3 rotation) {
        spawned.push_back({id, group, position, rotation, model});
        auto& o = engine.CreateObject("Item" + std::to_string(id));
        o.transform.SetPosition(position);
        auto& refs = o.AddComponent<GAME::ItemRefs>();
        refs.id = id;
        refs.body = &o.AddComponent<platform::RigidBody>();
        Refs::Items.push_back(&refs);
        // Records are appended, so an item's index equals its id only if the list was empty and
        // ids arrive as 0, 1, 2, 3. SetStates relies on that match.
        Datas::Temp().items.emplace_back(id, group, rotation);
    }
    void Generated() { ++generated; }
};

class TutorialTest : public GAME::test::GameUiFixture {
protected:
    // Builds the scene in dependency order: settings and scene references first, then the UI, then
    // the systems that react to events. No level is started here, so a test can still set the
    // saved progress and create its spawner.
    void SetUp() override {
        tutorialSettings.handFadeTime = 0.2f;
        tutorialSettings.pointerFadeInDelay = 0.1f;
        tutorialSettings.pointerFadeTime = 0.2f;
        tutorialSettings.handMoveDelay = 0.1f;
        tutorialSettings.handMoveSpeed = 1000.0f;
        tutorialSettings.pointerFadeOutDelay = 0.1f;
        tutorialSettings.handFadeOutDelay = 0.1f;
        // The 1 s wait before a hint is the time the tests count from: a hand seen before 60
        // frames have passed is too early, and shortly after them it should be fading in.
        tutorialSettings.delayBetweenTutorials = 1.0f;
        timerSettings.delayBeforeStartTimer = 0.5f;
        timerSettings.secondsPerItemPair = 10.0f;
        GAME::Settings::Tutorial = &tutorialSettings;
        GAME::Settings::Timer = &timerSettings;

        // A camera above the box looking straight down, and the hole a little below the centre.
        auto& cameraObject = engine.CreateObject("Camera");
        cameraObject.transform.SetPosition(Vec3(0.0f, 12.0f, 0.0f));
        cameraObject.transform.SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
        camera = &cameraObject.AddComponent<platform::Camera>();
        hole = &engine.CreateObject("HoleCenter").transform;
        // The items lie at z 1 and z 3 and the hole at z -2, so their screen points differ clearly
        // and a hand at one cannot pass for a hand at the other.
        hole->SetPosition(Vec3(0.0f, 0.0f, -2.0f));
        levelsRefs.holeCenter = hole;

        // The tutorial level: two pairs, models indexed by group.
        recipe.rotation = Vec3(0.0f, 45.0f, 0.0f);
        for (int g = 0; g < 2; ++g) {
            // Each model has its own allocation, so the raw pointers handed to the level stay
            // valid while the vector grows.
            models.push_back(std::make_unique<GAME::ItemModelRefs>());
            models.back()->recipe = &recipe;
        }
        auto& levelObject = engine.CreateObject("TutorialLevel");
        tutorialLevel = &levelObject.AddComponent<GAME::TutorialLevelRefs>();
        const Vec3 places[] = {
            {-1.5f, 0.5f, 1.0f}, {1.5f, 0.5f, 1.0f}, {-1.0f, 0.5f, 3.0f}, {1.0f, 0.5f, 3.0f}};
        // Items 0 and 3 form one pair, 1 and 2 the other. There are four items but two models, so
        // code that looked up a model by item number would run past the list at item 2.
        const int groups[] = {0, 1, 1, 0};
        for (int i = 0; i < 4; ++i) {
            auto& point = engine.CreateObject("Point", &levelObject.transform);
            point.transform.SetPosition(places[i]);
            tutorialLevel->points.push_back(&point.transform);
            tutorialLevel->groupIds.push_back(groups[i]);
        }
        for (auto& m : models) tutorialLevel->models.push_back(m.get());
        Refs::TutorialLevel = tutorialLevel;
        Refs::Camera = camera;

        GAME::GameSceneInitSystem& init = Init();
        init.mainCamera = camera;
        init.levelsRefs = &levelsRefs;
        BuildUi();
        Refs::TutorialView = init.tutorialViewRefs;
        // hand() and pointer() dereference this view without a check, so the set-up stops here if
        // building the UI did not provide one.
        ASSERT_NE(Refs::TutorialView, nullptr);

        auto& systems = Systems();
        systems.AddComponent<GAME::ViewsBaseSystem>();
        systems.AddComponent<GAME::GameStatesSystem>();
        systems.AddComponent<GAME::GameStatesChangerSystem>();
        systems.AddComponent<GAME::TimerSystem>();
        tutorial = &systems.AddComponent<TutorialSystem>();
    }
    void Run(float seconds) {
        // Rounds to the nearest whole number of frames: 0.5 s gives 30 and 0.55 s gives 33.
        // Without the added half, a quotient such as 29.9999 would be cut to 29 and the timings
        // below would slip by a frame.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine.Tick(kFrame);
    }
    bool Has(S state) { return GAME::GameStatesSystem::Has(state); }
    platform::Image& hand() { return *Refs::TutorialView->handImage; }
    platform::Image& pointer() { return *Refs::TutorialView->pointerImage; }
    Vec2 HandAt() { return Vec2(hand().GetTransform().GetPosition()); }
    Vec2 ScreenOf(const Vec3& world) { return Vec2(camera->WorldToScreenPoint(world)); }
    // Counts the routines the engine is still running for the tutorial system. This differs from
    // HasTutorialCoroutine(), which stays true after a cycle has ended by itself.
    std::size_t HintRoutines() { return engine.Routines().CountOf(tutorial); }
    // Replaces the item's whole state list instead of adding to it. The id is used as an index
    // without a bounds check, so the level must have been spawned first.
    void SetStates(int id, std::vector<I> states) {
        Datas::Temp().items[static_cast<std::size_t>(id)].states = std::move(states);
    }

    GAME::TutorialSettings tutorialSettings;
    GAME::TimerSettings timerSettings;
    GAME::ItemRecipe recipe;
    std::vector<std::unique_ptr<GAME::ItemModelRefs>> models;
    GAME::LevelsRefs levelsRefs;
    GAME::TutorialLevelRefs* tutorialLevel = nullptr;
    platform::Camera* camera = nullptr;
    platform::Transform* hole = nullptr;
    TutorialSystem* tutorial = nullptr;
};

::testing::AssertionResult Near(const Vec2& a, const Vec2& b, float tolerance = 1.0f) {
    // The distance is in screen units, and the default of one unit absorbs rounding between the UI
    // layout and the camera's projection.
    if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not near (" << b.x << ", " << b.y << ")";
}

TEST_F(TutorialTest, TheFirstLaunchPlaysTheTutorialLevelWithoutTimer) {
    FakeSpawner spawner(engine);
    Datas::Local().completeLevelsCount = 0;
    Events::Levels.GameStarted.Raise();
    // Compares the whole list, so the order counts too, and a further state left in it would fail.
    EXPECT_EQ(Datas::Temp().gameStates, (std::vector<S>{S::Tutorial, S::Running}));
    ASSERT_EQ(spawner.spawned.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Spawned& s = spawner.spawned[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.id, i);
        EXPECT_EQ(s.group, tutorialLevel->groupIds[static_cast<std::size_t>(i)]);
        // Item 3 shows the difference: its group is 0, so it must get model 0, the same one as
        // item 0.
        EXPECT_EQ(s.model, tutorialLevel->models[static_cast<std::size_t>(s.group)])
            << "models are indexed by group";
        EXPECT_EQ(s.position, tutorialLevel->points[static_cast<std::size_t>(i)]->GetPosition());
        EXPECT_EQ(s.rotation, recipe.rotation) << "the template's own orientation";
    }
    EXPECT_EQ(spawner.generated, 1);
    EXPECT_EQ(Datas::Temp().maxItemsCountAtCurrentLevel, 4) << "rewards per item divide by it";
    EXPECT_TRUE(Views::IsActive(EnumView::Tutorial));
    EXPECT_TRUE(Refs::TutorialView->view->IsShown());
    EXPECT_EQ(hand().color.a, 0.0f);
    EXPECT_EQ(pointer().color.a, 0.0f);
    // Three seconds is well past the 0.5 s timer delay set in SetUp, so a timer that had been
    // started would have had time to write its seconds.
    Run(3.0f);
    EXPECT_EQ(Datas::Local().timerSeconds, 0) << "the tutorial level has no timer";
}

TEST_F(TutorialTest, TheTutorialLevelStartsFromEmptyItemListsAfterASceneReload) {
    // What a reloaded game scene inherits from the surviving Datas and registry: the previous
    // tutorial's records and wrappers.
    FakeSpawner previous(engine);
    Events::Levels.GameStarted.Raise();
    ASSERT_EQ(Datas::Temp().items.size(), 4u);
    // The first level's objects are not destroyed in this test, so their addresses cannot be
    // reused and comparing pointers reliably tells old wrappers from new ones.
    const std::vector<GAME::ItemRefs*> stale = Refs::Items;
    // States and views are emptied so that the second start runs as a first one would, while the
    // item records and wrappers stay behind for it to clear.
    Datas::Temp().gameStates.clear();
    Datas::Temp().activeViews.clear();
    Events::Levels.GameStarted.Raise();
    ASSERT_EQ(Datas::Temp().items.size(), 4u) << "no duplicate ids 0-3";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Datas::Temp().items[static_cast<std::size_t>(i)].id, i);
    ASSERT_EQ(Refs::Items.size(), 4u);
    for (GAME::ItemRefs* item : Refs::Items)
        EXPECT_EQ(std::find(stale.begin(), stale.end(), item), stale.end())
            << "only the new wrappers are listed";
}

TEST_F(TutorialTest, ALaterLaunchNeverEntersTheTutorial) {
    FakeSpawner spawner(engine);
    Datas::Local().completeLevelsCount = 1;
    Events::Levels.GameStarted.Raise();
    Events::Levels.StartLevel.Raise();
    EXPECT_FALSE(Has(S::Tutorial));
    EXPECT_TRUE(spawner.spawned.empty());
    EXPECT_FALSE(Views::IsActive(EnumView::Tutorial));
    // Release starts a hint cycle while the tutorial is on, so here it must start none.
    Events::Items.Release.Raise();
    EXPECT_EQ(HintRoutines(), 0u);
}

TEST(TutorialHintChoice, ThePartnerOfTheItemAtTheHoleElseTheFirstItemInPlay) {
    platform::Engine engine;
    // The choice reads the item records in Datas::Temp(), so this one component is all the scene
    // it needs.
    engine.CreateObject("Datas").AddComponent<GAME::Datas>();
    // Item i takes groups[i] and states[i], so both lists must have the same length. The expected
    // value is an item id, or -1 when there is nothing to point at.
    struct Case {
        const char* what;
        std::vector<int> groups;
        std::vector<std::vector<I>> states;
        int expected;
    };
    // With groups 0, 1, 1, 0 and item 1 at the hole, the answer is 2, the other unmatched item of
    // group 1. Matched items are passed over even if they still carry AtHole, so with 0 and 3
    // matched the search falls to item 1. A caught item still counts as in play. An item at the
    // hole without a partner gives -1 and does not fall back to another group.
    const std::vector<Case> cases = {
        {"all in play", {0, 1, 1, 0}, {{}, {}, {}, {}}, 0},
        {"the first is caught", {0, 1, 1, 0}, {{I::Catched}, {}, {}, {}}, 0},
        {"one at the hole", {0, 1, 1, 0}, {{}, {I::AtHole}, {}, {}}, 2},
        {"the first pair matched", {0, 1, 1, 0}, {{I::Matched}, {}, {}, {I::Matched}}, 1},
        {"a group of four, one pair sunk, one at the hole",
         {0, 0, 0, 0},
         {{I::Matched}, {I::Matched}, {I::AtHole}, {}},
         3},
        {"a matched item keeps its AtHole",
         {0, 1, 1, 0},
         {{I::AtHole, I::Matched}, {}, {}, {I::AtHole, I::Matched}},
         1},
        {"at the hole with no partner left", {0, 0, 1, 1}, {{I::Matched}, {I::AtHole}, {}, {}}, -1},
        {"everything matched", {0, 0}, {{I::Matched}, {I::Matched}}, -1},
        {"no items", {}, {}, -1},
    };
    for (const Case& c : cases) {
        auto& items = Datas::Temp().items;
        // The records outlive a case, so without this the next case would also see the items of
        // the one before.
        items.clear();
        for (std::size_t i = 0; i < c.groups.size(); ++i) {
            items.emplace_back(static_cast<int>(i), c.groups[i], Vec3(0.0f));
            items.back().states = c.states[i];
        }
        EXPECT_EQ(TutorialSystem::ChooseItemToPoint(), c.expected) << c.what;
    }
}

TEST_F(TutorialTest, TheHandStartsOverTheItemAndSlidesToTheHole) {
    FakeSpawner spawner(engine);
    Events::Levels.GameStarted.Raise();
    Run(0.5f);
    const Vec2 holeOnScreen = ScreenOf(hole->GetPosition());
    EXPECT_TRUE(Near(Vec2(Refs::TutorialView->holeCenter->GetPosition()), holeOnScreen))
        << "the overlay's hole point lies over the hole";
    EXPECT_EQ(hand().color.a, 0.0f) << "the first hint waits";
    // Now 63 frames have passed, three more than the 1 s wait: the hand has been placed and is
    // fading in, but its slide has not begun.
    Run(0.55f);
    const Vec2 itemOnScreen = ScreenOf(spawner.spawned[0].position);
    EXPECT_TRUE(Near(HandAt(), itemOnScreen)) << "item 0 is the first in play";
    EXPECT_GT(hand().color.a, 0.0f);
    Run(2.0f);
    EXPECT_TRUE(Near(HandAt(), holeOnScreen));

    // With an item at the hole, the next hint points at its partner.
    SetStates(1, {I::AtHole});
    Run(0.5f);  // the next cycle has begun; its slide has not
    EXPECT_TRUE(Near(HandAt(), ScreenOf(spawner.spawned[2].position))) << "item 2 is item 1's partner";
}

TEST_F(TutorialTest, TouchingAnItemStopsTheHintAndReleasingItStartsANewOne) {
    FakeSpawner spawner(engine);
    Events::Levels.GameStarted.Raise();
    Run(1.3f);
    ASSERT_GT(hand().color.a, 0.0f);
    Events::Items.Catch.Raise(0);
    EXPECT_FALSE(tutorial->HasTutorialCoroutine());
    EXPECT_EQ(HintRoutines(), 0u);
    Run(0.3f);
    EXPECT_EQ(hand().color.a, 0.0f) << "faded out over handFadeTime";
    EXPECT_EQ(pointer().color.a, 0.0f);
    // Three times the wait between hints, so a cycle that had wrongly restarted would show by now.
    Run(3.0f);
    EXPECT_EQ(hand().color.a, 0.0f) << "no hint while the item is held";
    Events::Items.Release.Raise();
    Events::Items.StartedMovingToHolePoint.Raise();
    EXPECT_EQ(HintRoutines(), 1u) << "one cycle, however many triggers";
    // 54 frames, still inside the 60-frame wait. The next 0.3 s brings the total to 72, past it.
    Run(0.9f);
    EXPECT_EQ(hand().color.a, 0.0f);
    Run(0.3f);
    EXPECT_GT(hand().color.a, 0.0f) << "after delayBetweenTutorials";
}

TEST_F(TutorialTest, TheFirstMatchEndsTheTutorialAndItsHintForGood) {
    FakeSpawner spawner(engine);
    Events::Levels.GameStarted.Raise();
    // Caught, placed (a new cycle starts as it moves to the hole), the partner caught and placed.
    Events::Items.Catch.Raise(0);
    Events::Items.Release.Raise();
    Events::Items.StartedMovingToHolePoint.Raise();
    // Items 0 and 3 share group 0, so this is a true pair. Each catch stops the cycle that the
    // previous release began, which leaves one routine at the end.
    Events::Items.Catch.Raise(3);
    Events::Items.Release.Raise();
    Events::Items.StartedMovingToHolePoint.Raise();
    Run(1.3f);
    ASSERT_GT(hand().color.a, 0.0f);
    ASSERT_EQ(HintRoutines(), 1u);
    Events::Items.Match.Raise();
    EXPECT_FALSE(Has(S::Tutorial));
    EXPECT_TRUE(Has(S::Running)) << "the level goes on to its completion";
    EXPECT_FALSE(Views::IsActive(EnumView::Tutorial));
    EXPECT_EQ(HintRoutines(), 0u) << "the hint routine stops with the tutorial";
    // The view is given time to fade before its object is expected to be inactive.
    Run(0.5f);
    EXPECT_EQ(hand().color.a, 0.0f);
    EXPECT_FALSE(Refs::TutorialView->view->GetObject().IsActiveSelf());
    // Touches of the rest of the level, and of the levels after it, bring no hint back.
    Events::Items.Catch.Raise(1);
    Events::Items.Release.Raise();
    Events::Items.StartedMovingToHolePoint.Raise();
    Events::Items.Match.Raise();
    EXPECT_EQ(HintRoutines(), 0u);
    Run(3.0f);
    EXPECT_EQ(hand().color.a, 0.0f);
}

TEST_F(TutorialTest, AnItemDestroyedWhileTheHintWaitsEndsTheHintQuietly) {
    FakeSpawner spawner(engine);
    Events::Levels.GameStarted.Raise();
    Run(0.5f);
    // As a new level's generation does: the objects go, and so do their wrappers in Refs::Items;
    // the run-time records are left out of step on purpose.
    for (GAME::ItemRefs* item : Refs::Items) engine.Destroy(item->GetObject());
    Refs::Items.clear();
    Run(1.0f);
    EXPECT_EQ(hand().color.a, 0.0f) << "nothing to point at";
    EXPECT_EQ(HintRoutines(), 0u) << "the cycle ended";
    EXPECT_TRUE(tutorial->HasTutorialCoroutine()) << "until a touch, the ended cycle is kept";
    // The catch drops the ended cycle and the release starts a fresh one, which shows that a hint
    // that ended early does not block later ones.
    Events::Items.Catch.Raise(0);
    Events::Items.Release.Raise();
    EXPECT_EQ(HintRoutines(), 1u);
}

TEST_F(TutorialTest, AMatchedItemIsNeverPointedAt) {
    FakeSpawner spawner(engine);
    Events::Levels.GameStarted.Raise();
    SetStates(0, {I::Matched});
    SetStates(3, {I::Matched});
    // With the pair 0 and 3 matched, the first item still in play is 1. The 66 frames reach just
    // past the wait, before the slide moves the hand away.
    Run(1.1f);
    EXPECT_TRUE(Near(HandAt(), ScreenOf(spawner.spawned[1].position)));
}

}  // namespace
