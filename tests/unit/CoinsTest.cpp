// Coins: the first-start balance, the real and visible amounts (shared with hints: the floor at 0 and
// the applied change), the console's "coins" command and its lifetime, the lobby counter and its lift
// above the lives offer, and the in-level counter that comes with the offers of a level.

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

#include "GameUiFixture.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameSceneInitSystem.h"
#include "core/GameServices.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "core/ViewsBaseSystem.h"
#include "economy/CoinsAtLevelViewRefs.h"
#include "economy/CoinsAtLevelViewSystem.h"
#include "economy/CoinsSettings.h"
#include "economy/CoinsSystem.h"
#include "economy/CoinsViewRefs.h"
#include "economy/CoinsViewSystem.h"
#include "economy/HintsLogicSystem.h"
#include "economy/HintsSettings.h"
#include "levels/TopMenuViewSystem.h"
#include "platform/console/DevConsole.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"
#include "scenes/Content.h"
#include "scenes/GameUiEconomy.h"
#include "scenes/Scenes.h"

namespace {

using GAME::Datas;
using GAME::EnumView;
using GAME::Events;
using GAME::Views;
using Deltas = std::vector<int>;

// Runs the coins, hints and view systems on a real economy UI and drives them from outside,
// through events, shown and hidden views and console commands. CoinsTest publishes the settings,
// the console and the view references before it adds the systems, and Start then writes a save and
// raises GameStarted. The real balance lives in Datas::Local and the visible one in Datas::Temp;
// tests compare both with the labels on screen and with the changes that AmountLog records.
constexpr float kFrame = 1.0f / 60.0f;
// Differs from the saved balances tried on a first start (0, 7 and 5000), so finding 150 shows
// that the save was overridden.
constexpr int kAtStart = 150;

// Records the announced changes of one group, coins or hints, in order. It hears only what is
// raised after it is built, so tests create it once the starting amounts are in place. The
// subscriptions hold its address, so it must stay where it was built.
struct AmountLog {
    Deltas real, visible;
    platform::Subscriptions subs;
    explicit AmountLog(GAME::AmountEvents& group) {
        subs.On<&AmountLog::Real>(group.AmountChanged, this);
        subs.On<&AmountLog::Visible>(group.VisibleAmountChanged, this);
    }
    void Real(int d) { real.push_back(d); }
    void Visible(int d) { visible.push_back(d); }
};

class CoinsTest : public GAME::test::GameUiFixture {
protected:
    // The order matters: settings, console and view references are shared pointers into this
    // fixture and its scene, and they are set before the systems that use them are added.
    void SetUp() override {
        coinsSettings.coinsAtStart = kAtStart;
        hintsSettings.firstLevelWithHints = 3;
        GAME::Settings::Coins = &coinsSettings;
        GAME::Settings::Hints = &hintsSettings;
        GAME::GameServices::console = &console;
        GAME::GameSceneInitSystem& init = BuildUi({GAME::BuildEconomyUi});
        GAME::Refs::TopMenuView = init.topMenuViewRefs;
        GAME::Refs::CoinsView = init.coinsViewRefs;
        GAME::Refs::CoinsAtLevelView = init.coinsAtLevelViewRefs;
        // A fatal check, because the label helpers follow these pointers without testing them.
        ASSERT_NE(GAME::Refs::CoinsView, nullptr);
        ASSERT_NE(GAME::Refs::CoinsAtLevelView, nullptr);
        systems = &Systems();
        systems->AddComponent<GAME::ViewsBaseSystem>();
        coins = &systems->AddComponent<GAME::CoinsSystem>();
        systems->AddComponent<GAME::HintsLogicSystem>();
        systems->AddComponent<GAME::TopMenuViewSystem>();
        systems->AddComponent<GAME::CoinsViewSystem>();
        systems->AddComponent<GAME::CoinsAtLevelViewSystem>();
    }
    // One session stands for the very first start; a higher count makes the saved balance count.
    // The save is written before the event, since the systems read it when the game starts.
    void Start(int sessions, int saved) {
        Datas::Local().sessionsCount = sessions;
        Datas::Local().coins = saved;
        Events::Levels.GameStarted.Raise();
    }
    // Ticks whole frames: 0.2 seconds is 12 of them. The added half rounds to the nearest frame,
    // so a quotient that lands just under a whole number does not lose one.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) engine.Tick(kFrame);
    }
    int real() { return Datas::Local().coins; }
    int visible() { return Datas::Temp().coinsVisible; }
    std::string LobbyLabel() { return GAME::Refs::CoinsView->coinsCountText->text; }
    std::string LevelLabel() { return GAME::Refs::CoinsAtLevelView->coinsAmountText->text; }
    // Own sorting on the counter's canvas is what puts it above the offer, so this flag stands for
    // being lifted.
    bool Lifted() { return GAME::Refs::CoinsView->canvas->overrideSorting; }

    GAME::CoinsSettings coinsSettings;
    GAME::HintsSettings hintsSettings;
    platform::DevConsole console;  // the systems' commands go first; TearDown unloads them before it goes
    // Holds the systems together on one object, so destroying it takes them down at once.
    platform::GameObject* systems = nullptr;
    GAME::CoinsSystem* coins = nullptr;
};

TEST_F(CoinsTest, TheVeryFirstStartSetsTheStartingBalanceWhateverTheSaveHeld) {
    for (int saved : {0, 7, 5000}) {
        AmountLog log(Events::Coins);
        Start(1, saved);
        EXPECT_EQ(real(), kAtStart) << saved;
        EXPECT_EQ(visible(), kAtStart) << saved;
        EXPECT_TRUE(log.real.empty()) << "set up, not announced";
        Views::Show(EnumView::TopMenu);
        EXPECT_EQ(LobbyLabel(), std::to_string(kAtStart));
        // Hidden again so that the next pass shows the menu afresh.
        Views::Hide(EnumView::TopMenu);
    }
}

TEST_F(CoinsTest, ALaterStartKeepsTheSavedBalanceAndShowsIt) {
    for (int sessions : {2, 40}) {
        // A stale visible amount: it has to be replaced by the saved 37, not kept or added to.
        Datas::Temp().coinsVisible = 999;
        Start(sessions, 37);
        EXPECT_EQ(real(), 37);
        EXPECT_EQ(visible(), 37);
    }
}

// Coins and hints follow one rule for both of their amounts.
TEST_F(CoinsTest, ChangesStopAtZeroAndAnnounceWhatWasApplied) {
    struct Case {
        const char* name;
        GAME::AmountEvents* group;
        int* realAmount;
        int* visibleAmount;
    };
    // The pointers lead straight to the stored amounts, so the loop can set and read them without
    // going through the events under test.
    const Case cases[] = {
        {"coins", &Events::Coins, &Datas::Local().coins, &Datas::Temp().coinsVisible},
        {"hints", &Events::Hints, &Datas::Local().hints, &Datas::Temp().visibleHints},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *c.realAmount = 30;
        *c.visibleAmount = 10;
        AmountLog log(*c.group);
        // Taking 50 from 30 stops at 0 and announces -30, the part that was applied. The visible
        // 10 does the same on its own and announces -10.
        c.group->ChangeAmount.Raise(-50);
        c.group->ChangeVisibleAmount.Raise(-50);
        EXPECT_EQ(*c.realAmount, 0);
        EXPECT_EQ(*c.visibleAmount, 0);
        EXPECT_EQ(log.real, (Deltas{-30}));
        EXPECT_EQ(log.visible, (Deltas{-10}));
        c.group->ChangeAmount.Raise(-5);  // nothing left to take
        c.group->ChangeVisibleAmount.Raise(0);
        EXPECT_EQ(log.real, (Deltas{-30})) << "no change, no announcement";
        EXPECT_EQ(log.visible, (Deltas{-10}));
        // Different steps for the two amounts, 12 and 4, so one being copied into the other would
        // show.
        c.group->ChangeAmount.Raise(12);
        c.group->ChangeVisibleAmount.Raise(4);
        EXPECT_EQ(*c.realAmount, 12);
        EXPECT_EQ(*c.visibleAmount, 4) << "the amounts stay apart";
        EXPECT_EQ(log.real, (Deltas{-30, 12}));
    }
}

// Fault: the reply claimed 50 coins whatever the balance could take.
TEST_F(CoinsTest, TheCoinsCommandRepliesWithWhatWasReallyAdded) {
    struct Case {
        int saved;
        const char* reply;
        int after;
    };
    // The command adds 50, but with INT_MAX - 7 saved only 7 still fit. A plain addition would
    // overflow there, and the reply has to name the 7.
    const Case cases[] = {
        {0, "50 coins were added!", 50},
        {INT_MAX - 7, "7 coins were added (the balance is full)!", INT_MAX},
        {INT_MAX, "no coins were added: the balance is full", INT_MAX},
    };
    for (const Case& c : cases) {
        Start(2, c.saved);
        EXPECT_EQ(console.Run("coins"), c.reply) << c.saved;
        EXPECT_EQ(real(), c.after) << c.saved;
        EXPECT_EQ(visible(), c.after) << c.saved;
    }
}

TEST_F(CoinsTest, TheCoinsCommandTwiceAddsAHundredRealAndVisibleAndRedrawsBothCounters) {
    Start(2, 10);
    Views::Show(EnumView::TopMenu);
    Views::Show(EnumView::TimeIsUp);  // a level's offer: the in-level counter is up too
    ASSERT_TRUE(Views::IsActive(EnumView::CoinsAtLevel));
    // Built after Start, so it holds just the two commands' changes: 10 + 50 + 50 = 110.
    AmountLog log(Events::Coins);
    EXPECT_EQ(console.Run("coins"), "50 coins were added!");
    EXPECT_EQ(console.Run("coins"), "50 coins were added!");
    EXPECT_EQ(real(), 110);
    EXPECT_EQ(visible(), 110);
    EXPECT_EQ(log.real, (Deltas{50, 50}));
    EXPECT_EQ(log.visible, (Deltas{50, 50}));
    EXPECT_EQ(LobbyLabel(), "110");
    EXPECT_EQ(LevelLabel(), "110");
    EXPECT_NE(console.Run("help").find("coins - Adds 50 coins"), std::string::npos);
}

TEST_F(CoinsTest, ADestroyedCoinsSystemLeavesNoCommandBehind) {
    ASSERT_TRUE(console.Has("coins"));
    engine.Destroy(*systems);
    // No tick runs in between, so the command must be gone as soon as Destroy returns.
    EXPECT_FALSE(console.Has("coins"));
    // Compares only the start of the reply, leaving the rest of the console's wording free.
    EXPECT_EQ(console.Run("coins").rfind("Unknown command 'coins'", 0), 0u);
    // A new scene's system registers again.
    auto& again = engine.CreateObject("Systems2");
    again.AddComponent<GAME::CoinsSystem>();
    EXPECT_TRUE(console.Has("coins"));
    engine.Destroy(again);
}

TEST_F(CoinsTest, TheInLevelCounterComesWithTheLevelsOffersButNotInTheLobby) {
    Start(2, 80);
    // In the lobby the lives offer lifts the lobby counter instead.
    Views::Show(EnumView::Lobby);
    // With the lobby showing, this offer must not bring up the in-level counter. Further down the
    // same offer is shown without the lobby, as part of a level.
    Views::Show(EnumView::GetMoreLives);
    EXPECT_FALSE(Views::IsActive(EnumView::CoinsAtLevel));
    EXPECT_TRUE(Lifted());
    Views::Hide(EnumView::GetMoreLives);
    // The lobby has to be down before the next part, since it is what tells the two counters
    // apart.
    Views::Hide(EnumView::Lobby);
    EXPECT_FALSE(Views::IsActive(EnumView::CoinsAtLevel));

    // During a level: shown with the time-is-up offer, drawn from the visible balance.
    Views::Show(EnumView::TimeIsUp);
    EXPECT_TRUE(Views::IsActive(EnumView::CoinsAtLevel));
    EXPECT_TRUE(GAME::Refs::CoinsAtLevelView->view->IsShown());
    EXPECT_EQ(LevelLabel(), "80");
    // Two offers up, one hides: the counter goes with it (as intended).
    Views::Show(EnumView::GetMoreLives);
    Views::Hide(EnumView::GetMoreLives);
    EXPECT_FALSE(Views::IsActive(EnumView::CoinsAtLevel));
    EXPECT_TRUE(Views::IsActive(EnumView::TimeIsUp));
}

TEST_F(CoinsTest, TheLobbyCounterIsLoweredAfterTheOfferHidesUnlessItComesBack) {
    Start(2, 0);
    Views::Show(EnumView::Lobby);
    Views::Show(EnumView::GetMoreLives);
    Views::Hide(EnumView::GetMoreLives);
    // Checked at 0.2 and again at 0.5 seconds after the hide, so the lowering may fall anywhere
    // between the two.
    Seconds(0.2f);
    EXPECT_TRUE(Lifted()) << "still over the offer's hide animation";
    Seconds(0.3f);
    EXPECT_FALSE(Lifted());

    // The same hide again, but this time the offer returns while the lowering is still pending.
    Views::Show(EnumView::GetMoreLives);
    Views::Hide(EnumView::GetMoreLives);
    Seconds(0.2f);
    Views::Show(EnumView::GetMoreLives);  // opened again before the lowering
    // By now 0.7 seconds have passed since the hide, later than the moment the counter was found
    // lowered above, so a pending lowering that ignored the reopened offer would have shown.
    Seconds(0.5f);
    EXPECT_TRUE(Lifted()) << "a shown offer keeps the counter above it";
}

}  // namespace
