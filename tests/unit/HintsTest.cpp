// Hints: the first-start grant, a use on the real box (which pair jumps, in which order, the partner
// alone when one item waits at the hole, a held item, the cool-down, nothing spent when no pair is
// left to complete) and the hint button (hidden in the lobby and below its first level, badge or plus
// sign, the offer instead of a use with none, the cool-down drawn over it).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameUiFixture.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameSceneInitSystem.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "core/ViewsBaseSystem.h"
#include "economy/HintsAtLevelViewRefs.h"
#include "economy/HintsAtLevelViewSystem.h"
#include "economy/HintsLogicSystem.h"
#include "economy/HintsSettings.h"
#include "items/ItemStates.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"
#include "scenes/Content.h"
#include "scenes/GameUiEconomy.h"
#include "scenes/Scenes.h"
#include "unit/ItemsTestWorld.h"

namespace {

using GAME::Datas;
using GAME::EnumView;
using GAME::Events;
using GAME::Views;
using GAME::test::ItemsTestWorld;
using platform::Vec3;
using S = GAME::EnumItemState;
using Ids = std::vector<int>;

constexpr float kCoolDown = 1.5f;

// Each fixture points Settings::Hints at its own copy, so the tests can count on these numbers,
// such as the grant of 3 and the first level of 3.
GAME::HintsSettings Hints() {
    GAME::HintsSettings s;
    s.hintsAmountAtGameStart = 3;
    s.hintsDisabledTimeAfterUse = kCoolDown;
    s.additionalHintsForAds = 1;
    s.additionalHintsForPurchase = 3;
    s.firstLevelWithHints = 3;
    return s;
}

// Records jumps in the order they are raised. The subscriptions hold this object's address, so a
// log has to stay where it was built.
struct JumpLog {
    Ids jumps;
    Ids lastCatchedAtJump;
    int matched = 0;
    platform::Subscriptions subs;
    JumpLog() {
        subs.On<&JumpLog::Jump>(Events::Items.JumpToHole, this);
        subs.On<&JumpLog::Matched>(Events::Items.Matched, this);
    }
    // Reads lastCatchedItemId while the event is being raised: read after the use, it would not
    // show whether it was set before the first jump.
    void Jump(int id) {
        jumps.push_back(id);
        lastCatchedAtJump.push_back(Datas::Temp().lastCatchedItemId);
    }
    void Matched() { ++matched; }
};

// The real box and item systems with the hint logic on top.
class HintsLogicTest : public ::testing::Test {
protected:
    // The settings are in place before the logic system is added, so it finds them whenever it
    // first reads them. The saved and the visible amount are separate values, so both are set.
    void SetUp() override {
        settings = Hints();
        GAME::Settings::Hints = &settings;
        logic = &w.engine.Find("Systems")->AddComponent<GAME::HintsLogicSystem>();
        w.Run();
        Datas::Local().hints = 3;
        Datas::Temp().visibleHints = 3;
    }
    int hints() { return Datas::Local().hints; }

    ItemsTestWorld w;
    GAME::HintsSettings settings;
    GAME::HintsLogicSystem* logic = nullptr;
};

// The grant depends on sessionsCount: in session 1 the 3 hints are added to the save (0 + 3 = 3, 2
// + 3 = 5), in session 2 a save of 2 stays 2.
TEST_F(HintsLogicTest, TheFirstStartAddsTheGrantOnTopOfTheSaveAndLaterStartsOnlyShowIt) {
    struct Case {
        int sessions, saved, expected;
    };
    for (const Case c : {Case{1, 0, 3}, Case{1, 2, 5}, Case{2, 2, 2}}) {
        Datas::Local().sessionsCount = c.sessions;
        Datas::Local().hints = c.saved;
        Datas::Temp().visibleHints = 0;
        Events::Levels.GameStarted.Raise();
        EXPECT_EQ(hints(), c.expected) << c.sessions << "/" << c.saved;
        EXPECT_EQ(Datas::Temp().visibleHints, c.expected);
    }
}

// Item 0 is found first, so its group is the pair; x decides just the order inside it. Item 0
// leads when its x is strictly smaller: -1 against 1 gives 0, 1, while 1 against -1 and the tie at
// 0.5 give 1, 0.
TEST(HintsLogic, WithNothingAtTheHoleTheSmallerXJumpsFirstAndEqualXLetsThePartnerGoFirst) {
    struct Case {
        float x0, x1;  // of item 0 (found first) and item 1 (its partner)
        Ids order;
    };
    for (const Case& c : {Case{-1.0f, 1.0f, {0, 1}}, Case{1.0f, -1.0f, {1, 0}}, Case{0.5f, 0.5f, {1, 0}}}) {
        SCOPED_TRACE(c.x0);
        ItemsTestWorld world;
        GAME::HintsSettings settings = Hints();
        GAME::Settings::Hints = &settings;
        world.engine.Find("Systems")->AddComponent<GAME::HintsLogicSystem>();
        world.Run();
        Datas::Local().hints = 1;
        // The z offsets keep the two items 1.2 apart in the case where both have the same x.
        world.Spawn(0, 0, world.AwayFromHole(c.x0) + Vec3(0.0f, 0.0f, -0.6f));
        world.Spawn(1, 0, world.AwayFromHole(c.x1) + Vec3(0.0f, 0.0f, 0.6f));
        // A second pair further out on both sides: item 2 has the smallest x of all, yet must not
        // jump, because list order and not position chooses the pair.
        world.Spawn(2, 1, world.AwayFromHole(-1.8f));
        world.Spawn(3, 1, world.AwayFromHole(1.8f));
        world.Generated();
        JumpLog log;
        Events::Hints.Use.Raise();
        EXPECT_EQ(log.jumps, c.order);
        // Both entries are the second jumper, so the id is set before the first jump is raised and
        // does not change between the two.
        EXPECT_EQ(log.lastCatchedAtJump, (Ids{c.order[1], c.order[1]}))
            << "the second jumper completes the match";
        EXPECT_EQ(Datas::Local().hints, 0);
        world.Tick(2.0f);
        EXPECT_EQ(log.matched, 1);
        EXPECT_TRUE(world.Has(0, S::Matched) && world.Has(1, S::Matched));
    }
}

// Item 0 comes first in the list but belongs to the other group: an item at the hole takes
// precedence over list order. The single jump still costs a whole hint, 3 to 2.
TEST_F(HintsLogicTest, WithAnItemAtTheHoleOnlyItsPartnerJumpsAndThePairMatches) {
    w.Spawn(0, 1, w.AwayFromHole(-1.5f));
    w.Spawn(1, 0, w.OverHole());
    w.Spawn(2, 1, w.AwayFromHole(1.5f));
    w.Spawn(3, 0, w.AwayFromHole(0.0f));
    w.Generated();
    // Item 1 needs this time to drop and be placed. Were it not AtHole yet, the use would find the
    // hole empty and send two items.
    w.Tick(1.5f);
    ASSERT_TRUE(w.Has(1, S::AtHole));
    JumpLog log;
    Events::Hints.Use.Raise();
    EXPECT_EQ(log.jumps, (Ids{3}));
    EXPECT_EQ(Datas::Temp().lastCatchedItemId, 3);
    w.Tick(2.0f);
    EXPECT_EQ(log.matched, 1);
    EXPECT_TRUE(w.Has(1, S::Matched) && w.Has(3, S::Matched));
    EXPECT_FALSE(w.Has(0, S::Matched));
    EXPECT_EQ(hints(), 2);
}

TEST_F(HintsLogicTest, AHeldItemFirstInTheListIsUsedAndLetGoOf) {
    w.Spawn(0, 0, w.AwayFromHole(-1.0f));
    w.Spawn(1, 1, w.AwayFromHole(1.0f));
    w.Spawn(2, 0, w.AwayFromHole(0.5f));
    w.Spawn(3, 1, w.AwayFromHole(-1.8f));
    w.Generated();
    w.Tick(1.0f);
    Events::Items.Catch.Raise(0);
    ASSERT_TRUE(w.Has(0, S::Catched));
    JumpLog log;
    Events::Hints.Use.Raise();
    EXPECT_EQ(log.jumps, (Ids{0, 2}));
    EXPECT_FALSE(w.Has(0, S::Catched)) << "the finger lets go: nothing is left held for good";
    w.Tick(2.0f);
    EXPECT_TRUE(w.Has(0, S::Matched) && w.Has(2, S::Matched));
    // The other pair can still be played by hand: the level is not stuck.
    EXPECT_FALSE(w.Has(1, S::Catched) || w.Has(3, S::Catched));
}

// CoolDownLeft is a fraction that falls from 1 to 0: 0.5 s into the 1.5 s it is 2/3. Three pairs
// are spawned so that a refused press cannot come from a lack of items.
TEST_F(HintsLogicTest, APressDuringTheCoolDownDoesNothingAndTheNextOneAfterItWorks) {
    for (int i = 0; i < 6; ++i) w.Spawn(i, i / 2, w.AwayFromHole(-1.5f + 0.6f * static_cast<float>(i)));
    w.Generated();
    JumpLog log;
    Events::Hints.Use.Raise();
    EXPECT_TRUE(logic->IsCoolingDown());
    EXPECT_FLOAT_EQ(logic->CoolDownLeft(), 1.0f);
    w.Tick(0.5f);
    Events::Hints.Use.Raise();
    EXPECT_EQ(log.jumps.size(), 2u) << "one pair jumped";
    EXPECT_EQ(hints(), 2) << "one hint spent";
    EXPECT_NEAR(logic->CoolDownLeft(), 2.0f / 3.0f, 0.02f);
    w.Tick(kCoolDown - 0.5f + 0.1f);
    EXPECT_FALSE(logic->IsCoolingDown());
    Events::Hints.Use.Raise();
    EXPECT_EQ(log.jumps.size(), 4u);
    EXPECT_EQ(hints(), 1);
}

// Three states without a pair to complete: an empty box, both items of the one pair already sent
// to the hole, and everything matched. In each the use must give up before it touches the hints or
// starts the cool-down.
TEST_F(HintsLogicTest, WithNoPairLeftToCompleteNothingIsSpentAndNoCoolDownStarts) {
    JumpLog log;
    Events::Hints.Use.Raise();  // an empty box
    EXPECT_EQ(hints(), 3);
    EXPECT_EQ(Datas::Temp().visibleHints, 3);
    EXPECT_FALSE(logic->IsCoolingDown());

    // The item at the hole has its partner on its way (a match pending): no pair to complete.
    w.Spawn(0, 0, w.AwayFromHole(-1.0f));
    w.Spawn(1, 0, w.AwayFromHole(1.0f));
    w.Generated();
    // Raised directly instead of through a hint, so these jumps cost nothing. The log hears them
    // too, which is why it is cleared before the use.
    Events::Items.JumpToHole.Raise(0);
    Events::Items.JumpToHole.Raise(1);
    log.jumps.clear();
    Events::Hints.Use.Raise();
    EXPECT_TRUE(log.jumps.empty());
    EXPECT_EQ(hints(), 3);
    EXPECT_FALSE(logic->IsCoolingDown());
    w.Tick(2.0f);
    ASSERT_TRUE(w.Has(0, S::Matched) && w.Has(1, S::Matched));
    Events::Hints.Use.Raise();  // every item matched
    EXPECT_EQ(hints(), 3);
    EXPECT_FALSE(logic->IsCoolingDown());
}

// A full pair is present, so the amount of 0 is the one reason for the first refusal.
TEST_F(HintsLogicTest, WithoutHintsAUseDoesNothingAndDisablingEndsACoolDown) {
    w.Spawn(0, 0, w.AwayFromHole(-1.0f));
    w.Spawn(1, 0, w.AwayFromHole(1.0f));
    w.Generated();
    Datas::Local().hints = 0;
    JumpLog log;
    Events::Hints.Use.Raise();
    EXPECT_TRUE(log.jumps.empty());
    EXPECT_FALSE(logic->IsCoolingDown());

    Datas::Local().hints = 1;
    Events::Hints.Use.Raise();
    ASSERT_TRUE(logic->IsCoolingDown());
    logic->SetEnabled(false);
    logic->SetEnabled(true);
    EXPECT_FALSE(logic->IsCoolingDown()) << "a stopped cool-down would block hints for good";
}

// The hint button on the real UI.
class HintsButtonTest : public GAME::test::GameUiFixture {
protected:
    // The refs are published before the view system is added. A failed ASSERT here makes the test
    // framework skip the test body, so tests can use refs() without a check.
    void SetUp() override {
        settings = Hints();
        GAME::Settings::Hints = &settings;
        GAME::Refs::HintsAtLevelView = BuildUi({GAME::BuildEconomyUi}).hintsAtLevelViewRefs;
        ASSERT_NE(GAME::Refs::HintsAtLevelView, nullptr);
        auto& systems = Systems();
        systems.AddComponent<GAME::ViewsBaseSystem>();
        logic = &systems.AddComponent<GAME::HintsLogicSystem>();
        systems.AddComponent<GAME::HintsAtLevelViewSystem>().logic = logic;
        views.On<&HintsButtonTest::Shown>(Events::Views.Show, this);
        views.On<&HintsButtonTest::Used>(Events::Hints.Use, this);
    }
    // The subscriptions point at this fixture, so they go first: nothing raised while the base
    // tears down can reach the handlers.
    void TearDown() override {
        views.Clear();
        GameUiFixture::TearDown();
    }
    void Shown(EnumView v) { shown.push_back(v); }
    void Used() { ++uses; }
    GAME::HintsAtLevelViewRefs& refs() { return *GAME::Refs::HintsAtLevelView; }
    bool Active(platform::GameObject* o) { return o && o->IsActiveSelf(); }

    GAME::HintsSettings settings;
    GAME::HintsLogicSystem* logic = nullptr;
    platform::Subscriptions views;
    std::vector<EnumView> shown;
    int uses = 0;
};

// Visibility goes by the level being played, completed + 1, against the first level of 3: 1 won
// means level 2, hidden; 2 won means level 3, the first one shown.
TEST_F(HintsButtonTest, HiddenInTheLobbyAndBelowItsFirstLevel) {
    struct Case {
        int completed;  // levels won; the level played is one more
        bool inLobby;
        bool visible;
    };
    for (const Case c :
         {Case{1, false, false}, Case{2, false, true}, Case{9, false, true}, Case{2, true, false}}) {
        SCOPED_TRACE(c.completed);
        Datas::Local().completeLevelsCount = c.completed;
        Views::Show(EnumView::Lobby);
        EXPECT_FALSE(Views::IsActive(EnumView::Hints)) << "never in the lobby";
        if (!c.inLobby) Views::Hide(EnumView::Lobby);  // a level starts
        EXPECT_EQ(Views::IsActive(EnumView::Hints), c.visible);
        EXPECT_EQ(refs().view->IsShown(), c.visible);
        // Clears the views for the next case. Leaving the lobby can itself show the button, as in
        // the last case, so the hints view has to be hidden second.
        Views::Hide(EnumView::Lobby);
        Views::Hide(EnumView::Hints);
    }
}

// Two amounts are in play: the plus sign and the badge follow the visible one, and a press with
// both at 0 shows the offer.
TEST_F(HintsButtonTest, WithNoHintsThePlusSignOpensTheOfferAndTheBadgeReturnsWithTheFirstVisibleHint) {
    Datas::Local().completeLevelsCount = 5;
    Datas::Local().hints = 0;
    Datas::Temp().visibleHints = 0;
    Views::Hide(EnumView::Lobby);
    ASSERT_TRUE(Views::IsActive(EnumView::Hints));
    EXPECT_TRUE(Active(refs().plusObj));
    EXPECT_FALSE(Active(refs().nonZeroHintsObj));
    refs().btn->Click();
    EXPECT_EQ(shown.back(), EnumView::GetMoreHints);
    EXPECT_EQ(uses, 0) << "no use without hints";

    // Bought: the real amount first; the look changes when the first icon raises the visible one.
    Events::Hints.ChangeAmount.Raise(3);
    EXPECT_TRUE(Active(refs().plusObj));
    Events::Hints.ChangeVisibleAmount.Raise(1);
    EXPECT_FALSE(Active(refs().plusObj));
    EXPECT_TRUE(Active(refs().nonZeroHintsObj));
    EXPECT_EQ(refs().countText->text, "1");
    refs().btn->Click();
    EXPECT_EQ(uses, 1);
}

}  // namespace
