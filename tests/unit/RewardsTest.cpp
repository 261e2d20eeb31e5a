// Chests, the reward screen and the fly-to-counter effect on the real rewards UI: real and visual
// progress (surplus kept on opening, visual never past real, a stray pay-out refused), the lobby
// widget (counter, full state, fill), the stars catch-up (once per new star even when the lobby shows
// again before the stars landed), the shares of a flight (always summing to the amount), and the
// reward screen's opening, timings and guards (open and claim each once).

#include <gtest/gtest.h>

#include <numeric>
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
#include "harness/Found.h"
#include "harness/GameHarness.h"
#include "levels/LobbyRefs.h"
#include "platform/engine/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ViewPanel.h"
#include "rewards/ChestsProgressViewsSystem.h"
#include "rewards/ChestsRefs.h"
#include "rewards/ChestsSettings.h"
#include "rewards/ChestsSystem.h"
#include "rewards/CollectStuffEffectRefs.h"
#include "rewards/CollectStuffEffectSettings.h"
#include "rewards/CollectStuffEffectSystem.h"
#include "rewards/RewardViewRefs.h"
#include "rewards/RewardViewSettings.h"
#include "rewards/RewardViewSystem.h"
#include "scenes/Content.h"
#include "scenes/GameUiRewards.h"
#include "scenes/Scenes.h"

namespace {

using GAME::ChestsSystem;
using GAME::CollectStuffEffectSystem;
using GAME::Datas;
using GAME::EnumChest;
using GAME::EnumStuff;
using GAME::EnumView;
using GAME::Events;
using GAME::Refs;
using GAME::Views;

constexpr float kFrame = 1.0f / 60.0f;

// The defaulted comparison lets a test match a whole list of landings, including which one is
// marked last.
struct Landing {
    EnumStuff stuff;
    int count;
    bool last;
    bool operator==(const Landing&) const = default;
};

// Everything the rewards raise that a test looks at.
struct RewardsLog {
    std::vector<Landing> landed;
    // Flights asked for, in order, while landed holds what arrived icon by icon; a test needs both
    // to tell one request from its several landings.
    std::vector<std::pair<EnumStuff, int>> requests;
    // Changes to the owned amounts and to the shown ones are kept apart, because coins and lives
    // are paid at the opening and shown when their icons land.
    std::vector<int> coins, lives, hints, hintsVisible, coinsVisible, livesVisible;
    std::vector<EnumChest> rewards;
    int exploded = 0;
    platform::Subscriptions subs;
    RewardsLog() {
        subs.On<&RewardsLog::OnLanded>(Events::StuffCollected, this);
        subs.On<&RewardsLog::Request>(Events::CollectStuff, this);
        subs.On<&RewardsLog::Coins>(Events::Coins.ChangeAmount, this);
        subs.On<&RewardsLog::Lives>(Events::Lives.ChangeAmount, this);
        subs.On<&RewardsLog::Hints>(Events::Hints.ChangeAmount, this);
        subs.On<&RewardsLog::HintsVisible>(Events::Hints.ChangeVisibleAmount, this);
        subs.On<&RewardsLog::CoinsVisible>(Events::Coins.ChangeVisibleAmount, this);
        subs.On<&RewardsLog::LivesVisible>(Events::Lives.ChangeVisibleAmount, this);
        subs.On<&RewardsLog::Reward>(Events::Chests.GiveReward, this);
        subs.On<&RewardsLog::Exploded>(Events::ChestExploded, this);
    }
    void OnLanded(EnumStuff s, int c, bool l) { landed.push_back({s, c, l}); }
    void Request(EnumStuff s, int c) { requests.emplace_back(s, c); }
    void Coins(int d) { coins.push_back(d); }
    void Lives(int d) { lives.push_back(d); }
    void Hints(int d) { hints.push_back(d); }
    void HintsVisible(int d) { hintsVisible.push_back(d); }
    void CoinsVisible(int d) { coinsVisible.push_back(d); }
    void LivesVisible(int d) { livesVisible.push_back(d); }
    void Reward(EnumChest c) { rewards.push_back(c); }
    void Exploded() { ++exploded; }
};

// --- the shares of one flight (no scene needed)

struct ShareCase {
    int count;
    float perStuff;
    std::vector<int> shares;
};

TEST(CollectStuffSharesTest, EveryIconButTheLastCarriesTheRoundedStepAndTheSharesSumToTheAmount) {
    // The expected shares are the steps of a rounded running total. 10 at 0.3 advances by 3.33 per
    // icon: totals 3, 7 and 10, so shares 3, 4 and 3. 3 at 2.0 advances by 0.5, and halves go to
    // the even number: totals 0, 1, 2, 2, 2, 3, so some icons carry nothing.
    const ShareCase cases[] = {
        {1, 1.0f, {1}},
        {10, 1.0f, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {3, 0.5f, {2, 1}},
        {23, 0.2f, {5, 5, 5, 5, 3}},
        {100, 0.1f, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
        // 1 / 0.3 is not whole: the plain rounding would report 3, 3, 3 (9 of 10).
        {10, 0.3f, {3, 4, 3}},
        {7, 0.3f, {3, 4, 0}},  // 2.1 icons: the third carries what rounding left, here nothing
        {3, 2.0f, {0, 1, 1, 0, 0, 1}},
    };
    for (const ShareCase& c : cases) {
        // The number of icons goes back into Share, which needs it to recognise the last icon, the
        // one that takes what remains.
        const int n = CollectStuffEffectSystem::ObjectsCount(c.perStuff, c.count);
        std::vector<int> shares;
        for (int i = 0; i < n; ++i)
            shares.push_back(CollectStuffEffectSystem::Share(c.perStuff, c.count, i, n));
        EXPECT_EQ(shares, c.shares) << c.count << " at " << c.perStuff;
        // Checked apart from the list, so a case added with wrong expected shares cannot hide a
        // lost or doubled amount.
        EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), c.count)
            << c.count << " at " << c.perStuff;
    }
}

// A negative amount counts as nothing, and a rate of 0 gives no icon whatever the amount, since 1
// / 0 is no usable step.
TEST(CollectStuffSharesTest, NothingOrLessFliesNoIcon) {
    EXPECT_EQ(CollectStuffEffectSystem::ObjectsCount(1.0f, 0), 0);
    EXPECT_EQ(CollectStuffEffectSystem::ObjectsCount(1.0f, -4), 0);
    EXPECT_EQ(CollectStuffEffectSystem::ObjectsCount(0.0f, 12), 0);
}

// --- the systems on the real rewards UI

class RewardsTest : public GAME::test::GameUiFixture {
protected:
    // The init component has to exist before the UI is built, as its refs are expected to be
    // filled afterwards. Its Awake follows, and the systems join last, when settings and refs are
    // in place.
    void SetUp() override {
        init = &Init();  // its Awake is run by hand once the UI is built
        init->livesSettings = &content.lives;
        BuildUi({GAME::BuildRewardsUi});
        // A builder that leaves one of these empty stops the test here, with a clear message, and
        // not at a null dereference further on.
        ASSERT_NE(init->chestsRefs, nullptr);
        ASSERT_NE(init->rewardView, nullptr);
        ASSERT_NE(init->collectStuffEffectRefs, nullptr);
        init->Awake();
        auto& systems = Systems();
        systems.AddComponent<GAME::ViewsBaseSystem>();
        systems.AddComponent<GAME::ChestsSystem>();
        views = &systems.AddComponent<GAME::ChestsProgressViewsSystem>();
        systems.AddComponent<GAME::CollectStuffEffectSystem>();
        reward = &systems.AddComponent<GAME::RewardViewSystem>();
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) engine.Tick(kFrame);
    }
    // A start with this saved progress: GameStarted sets the visual progress from it.
    void Start(int stars, int levels) {
        // Stars is index 0 and Levels index 1. Both numbers are written before GameStarted, which
        // reads them.
        Datas::Local().chests = {GAME::ChestLocalData(EnumChest::Stars),
                                 GAME::ChestLocalData(EnumChest::Levels)};
        Datas::Local().chests[0].progress = stars;
        Datas::Local().chests[1].progress = levels;
        Events::Levels.GameStarted.Raise();
    }
    // Returns a reference into the content, so a test can tune a setting in place, before the step
    // that uses it. A kind that is not listed yields the first entry.
    GAME::ChestSettings& Chest(EnumChest c) {
        for (auto& s : content.chests.chestSettingsList)
            if (s.chest == c) return s;
        return content.chests.chestSettingsList.front();
    }
    GAME::StuffSettings& Stuff(EnumStuff s) {
        for (auto& e : content.collectStuffEffect.stuffs)
            if (e.type == s) return e;
        return content.collectStuffEffect.stuffs.front();
    }
    GAME::ChestProgressViewRefs& Widget(EnumChest c) {
        return GAME::test::Found(GAME::FindChestWidget(*Refs::Chests, c), "chest widget");
    }
    GAME::RewardViewRefs& Screen() { return *Refs::RewardView; }
    // Finds the screen's line for one kind of stuff, with the first line as the fallback.
    GAME::RewardStuffRefs& Line(EnumStuff s) {
        for (auto* r : Screen().rewardStuffs)
            if (r->stuff == s) return *r;
        return *Screen().rewardStuffs.front();
    }
    // Real is the earned progress and Visual what the widget shows of it; the difference is what
    // has yet to land.
    static int Real(EnumChest c) { return ChestsSystem::Progress(c); }
    static int Visual(EnumChest c) { return ChestsSystem::VisualProgress(c); }
    // A full chest's screen, opened and burst.
    void OpenScreenFor(EnumChest c) {
        // The chest is chosen before the screen shows, since the screen draws that chest. It is
        // still closed when this returns: a test clicks openBtn to open it.
        Datas::Temp().chestToOpen = c;
        Views::Show(EnumView::Reward);
        Seconds(0.3f);
    }

    GAME::GameSceneInitSystem* init = nullptr;
    GAME::ChestsProgressViewsSystem* views = nullptr;
    GAME::RewardViewSystem* reward = nullptr;
};

TEST_F(RewardsTest, OpeningTakesOneChestsWorthOffBothProgressesAndKeepsTheSurplus) {
    Chest(EnumChest::Stars).maxProgress = 20;
    struct Case {
        int real, visual, realAfter, visualAfter;
    };
    // Both cases end with 3 real stars, 23 - 20. In the second the widget had shown just 20, so it
    // drops to 0 and lacks those 3.
    for (const Case c : {Case{23, 23, 3, 3}, Case{23, 20, 3, 0}}) {
        // Drops the run-time entries of the previous case, so the start builds them again from the
        // saved ones.
        Datas::Temp().chests.clear();
        Start(c.real, 0);
        // Start has set the visual progress to c.real; this difference, 0 or -3, brings it to the
        // case's value.
        Events::Chests.ChangeVisualProgress.Raise(EnumChest::Stars, c.visual - c.real);
        ASSERT_EQ(Visual(EnumChest::Stars), c.visual);
        Events::Chests.GiveReward.Raise(EnumChest::Stars);
        EXPECT_EQ(Real(EnumChest::Stars), c.realAfter);
        EXPECT_EQ(Visual(EnumChest::Stars), c.visualAfter);
    }
    // What the visual progress still lacks flies at the next showing of the lobby.
    RewardsLog log;
    Views::Show(EnumView::Lobby);
    // Just past the delay the catch-up has sent its request: real 3 minus shown 0, as the second
    // case left them.
    Seconds(content.chests.delayBeforeCollectVisualStars + 0.05f);
    EXPECT_EQ(log.requests, (std::vector<std::pair<EnumStuff, int>>{{EnumStuff::Stars, 3}}));
}

TEST_F(RewardsTest, AChestPaysItsRewardsOnceAndOnlyWhenItIsFull) {
    GAME::ChestSettings& levels = Chest(EnumChest::Levels);
    levels.coinsReward = 50;
    levels.livesReward = 0;
    levels.hintsReward = 2;
    // One short of full is the closest refusal to the limit.
    Start(0, levels.maxProgress - 1);
    RewardsLog log;
    Events::Chests.GiveReward.Raise(EnumChest::Levels);
    EXPECT_TRUE(log.coins.empty()) << "a chest that is not full pays nothing";
    EXPECT_EQ(Real(EnumChest::Levels), levels.maxProgress - 1);

    Events::Chests.ChangeProgress.Raise(EnumChest::Levels, 1);
    // The added step makes the chest exactly full, so the pay-out takes it to 0 with no surplus.
    Events::Chests.GiveReward.Raise(EnumChest::Levels);
    EXPECT_EQ(log.coins, std::vector<int>{50});
    EXPECT_TRUE(log.lives.empty()) << "a reward of 0 is not paid";
    EXPECT_EQ(log.hints, std::vector<int>{2});
    EXPECT_EQ(log.hintsVisible, std::vector<int>{2}) << "hints show at once";
    EXPECT_TRUE(log.coinsVisible.empty()) << "coins wait for their icons";
    EXPECT_EQ(Real(EnumChest::Levels), 0);
}

TEST_F(RewardsTest, EarningFillsTheStarsChestWithTheLevelsStarsAndTheLevelsChestByOne) {
    Start(0, 0);
    Datas::Local().starsCount = 0;
    // Completes a level without stars while both chests exist, so a change to the stars chest
    // would be seen.
    Events::Levels.CompleteLevel.Raise();
    EXPECT_TRUE(Datas::Local().chests.size() == 2 && Real(EnumChest::Stars) == 0) << "no stars, no change";
    Datas::Local().starsCount = 6;
    Events::Levels.CompleteLevel.Raise();
    EXPECT_EQ(Real(EnumChest::Stars), 6);
    EXPECT_EQ(Visual(EnumChest::Stars), 0) << "the widget waits for the flying stars";
    // The levels chest goes up one step for each raise of this event, so two raises without a
    // frame between them must both count.
    Events::PlayerLevelIncreased.Raise();
    Events::PlayerLevelIncreased.Raise();
    EXPECT_EQ(Real(EnumChest::Levels), 2);
}

TEST_F(RewardsTest, TheVisualProgressNeverPassesTheRealOne) {
    // Start puts both progresses at 4, so the +10 below has no room at all.
    Start(4, 0);
    Events::Chests.ChangeVisualProgress.Raise(EnumChest::Stars, 10);
    EXPECT_EQ(Visual(EnumChest::Stars), 4);
    Events::Chests.ChangeVisualProgress.Raise(EnumChest::Levels, 1);
    EXPECT_EQ(Visual(EnumChest::Levels), 0);
    // From a stored 14 this would leave 4; the 0 shows that the excess above was discarded, and
    // that the lower end is held as well.
    Events::Chests.ChangeVisualProgress.Raise(EnumChest::Stars, -10);
    EXPECT_EQ(Visual(EnumChest::Stars), 0) << "and never drops below 0";
}

TEST_F(RewardsTest, TheWidgetDrawsTheVisualProgressCappedAtTheMaximum) {
    Chest(EnumChest::Stars).maxProgress = 20;
    // The bar is drawn by moving fillImage: range.x is its position when empty and range.y when
    // full.
    const platform::Vec2 range = content.chests.progressImageAnchoredPosXRange;
    // Neither saved nor run-time entries exist when the game starts, so the widgets have to cope
    // with a missing chest.
    Datas::Temp().chests.clear();
    Datas::Local().chests.clear();
    Events::Levels.GameStarted.Raise();
    Views::Show(EnumView::Lobby);
    EXPECT_TRUE(Views::IsActive(EnumView::StarsChest));
    EXPECT_TRUE(Views::IsActive(EnumView::LevelsChest));
    EXPECT_EQ(Widget(EnumChest::Levels).progressText->text,
              "0/" + std::to_string(Chest(EnumChest::Levels).maxProgress))
        << "no run-time entry reads as 0";
    EXPECT_EQ(Widget(EnumChest::Stars).fillImage->GetAnchoredPosition().x, range.x);

    // The real progress goes up first because the visual one is held to it; in the other order the
    // 25 would be cut to 0.
    Events::Chests.ChangeProgress.Raise(EnumChest::Stars, 25);
    Events::Chests.ChangeVisualProgress.Raise(EnumChest::Stars, 25);
    GAME::ChestProgressViewRefs& w = Widget(EnumChest::Stars);
    // 25 out of 20 is drawn as 20/20 with the fill at its full position; the cap belongs to the
    // drawing, not to the progress.
    EXPECT_EQ(w.progressText->text, "20/20");
    EXPECT_TRUE(w.collectObj->IsActiveSelf());
    EXPECT_FALSE(w.inProgressObj->IsActiveSelf());
    EXPECT_EQ(w.fillImage->GetAnchoredPosition().x, range.y);
    Views::Hide(EnumView::Lobby);
    EXPECT_FALSE(Views::IsActive(EnumView::StarsChest)) << "the widgets go with the lobby";
}

TEST_F(RewardsTest, AChestWhoseStarsHaveNotLandedDoesNotOpen) {
    Chest(EnumChest::Stars).maxProgress = 20;
    Start(0, 0);
    Views::Show(EnumView::Lobby);
    Refs::Lobby->view->Show();  // the lobby's own system is not in this fixture
    Seconds(0.5f);
    // The real progress is full while the shown one is still 0, so the click has to be ignored:
    // the button goes by what the widget shows.
    Events::Chests.ChangeProgress.Raise(EnumChest::Stars, 20);
    Widget(EnumChest::Stars).btn->Click();
    EXPECT_FALSE(Views::IsActive(EnumView::Reward));
    Events::Chests.ChangeVisualProgress.Raise(EnumChest::Stars, 20);
    Widget(EnumChest::Stars).btn->Click();
    EXPECT_TRUE(Views::IsActive(EnumView::Reward));
    EXPECT_EQ(Datas::Temp().chestToOpen, EnumChest::Stars);
}

TEST_F(RewardsTest, ShowingTheLobbyAgainBeforeTheStarsLandFliesOnlyWhatIsNew) {
    // Half an icon per star: 5 stars fly as 3 icons of 2, 2 and 1, so what is in flight has to be
    // counted in stars and not in icons.
    Stuff(EnumStuff::Stars).objectsPerStuff = 0.5f;
    Chest(EnumChest::Stars).maxProgress = 8;
    Start(0, 0);
    RewardsLog log;
    Events::Chests.ChangeProgress.Raise(EnumChest::Stars, 5);
    Views::Show(EnumView::Lobby);
    // After half the delay the first catch-up has not asked for its flight yet, and the lobby goes
    // and comes back.
    Seconds(content.chests.delayBeforeCollectVisualStars * 0.5f);
    // Back to the lobby (a quick level, a pop-up) while the first catch-up still waits or flies.
    Views::Hide(EnumView::Lobby);
    Views::Show(EnumView::Lobby);
    // The request is out by now, so the third showing must not ask for the same stars again.
    Seconds(content.chests.delayBeforeCollectVisualStars + 0.3f);
    Views::Hide(EnumView::Lobby);
    Views::Show(EnumView::Lobby);
    Seconds(5.0f);
    EXPECT_EQ(log.requests, (std::vector<std::pair<EnumStuff, int>>{{EnumStuff::Stars, 5}}));
    EXPECT_EQ(Visual(EnumChest::Stars), 5);
    EXPECT_EQ(views->StarsInFlight(), 0);

    // New stars while some are in the air: only those fly in addition.
    Events::Chests.ChangeProgress.Raise(EnumChest::Stars, 3);
    Views::Show(EnumView::Lobby);
    Seconds(content.chests.delayBeforeCollectVisualStars + 0.1f);
    // 5 stars are shown and 3 more have been requested. These 2 make the real count 10, so the
    // next showing may ask for 10 - 5 - 3 = 2.
    Events::Chests.ChangeProgress.Raise(EnumChest::Stars, 2);
    Views::Show(EnumView::Lobby);
    Seconds(5.0f);
    EXPECT_EQ(log.requests.back(), (std::pair<EnumStuff, int>{EnumStuff::Stars, 2}));
    // 10 is past this chest's maximum of 8: the visual progress is limited by the real one, not by
    // the maximum.
    EXPECT_EQ(Visual(EnumChest::Stars), 10);
    EXPECT_EQ(Real(EnumChest::Stars), 10);
}

TEST_F(RewardsTest, TheStarsCatchUpAfterTheDelayAndIconByIcon) {
    Stuff(EnumStuff::Stars).objectsPerStuff = 1.0f;
    Start(0, 0);
    Events::Chests.ChangeProgress.Raise(EnumChest::Stars, 5);
    RewardsLog log;
    Views::Show(EnumView::Lobby);
    // The two waits stop 0.05 s on either side of the delay, so the request has to fall between
    // them.
    Seconds(content.chests.delayBeforeCollectVisualStars - 0.05f);
    EXPECT_TRUE(log.requests.empty());
    Seconds(0.1f);
    ASSERT_EQ(log.requests.size(), 1u);
    EXPECT_EQ(Visual(EnumChest::Stars), 0) << "nothing has landed yet";
    // About when the first icons land. The icons of a flight arrive one after another, so the
    // progress has begun to rise but is not complete; landing all at once would break the two
    // checks below.
    Seconds(content.collectStuffEffect.moveTime);
    EXPECT_GT(Visual(EnumChest::Stars), 0);
    EXPECT_LT(Visual(EnumChest::Stars), 5) << "the later icons are still flying";
    Seconds(2.0f);
    EXPECT_EQ(Visual(EnumChest::Stars), 5);
    ASSERT_EQ(log.landed.size(), 5u);
    EXPECT_TRUE(log.landed.back().last);
    EXPECT_EQ(engine.Find("CollectIcon"), nullptr) << "every icon is gone after landing";
}

TEST_F(RewardsTest, AFlightOfNothingShowsItsTextAndAKindWithoutTextStillFlies) {
    // The start sets the texts' transparency, so it has to run before their alpha is read.
    Events::Levels.GameStarted.Raise();
    GAME::StuffRefs& coins = GAME::test::Found(
        GAME::FindStuffRefs(*Refs::CollectStuffEffects, EnumStuff::CoinsAtLobby), "coins' flight");
    EXPECT_EQ(coins.coinsAddedText->color.a, 0.0f) << "texts start invisible";
    RewardsLog log;
    // An amount of 0 makes no icon, so nothing lands, yet the text has to appear and fade on its
    // own.
    Events::CollectStuff.Raise(EnumStuff::CoinsAtLobby, 0);
    Seconds(0.5f);
    EXPECT_EQ(coins.coinsAddedText->text, "+0");
    EXPECT_TRUE(coins.coinsAddedText->GetObject().IsActiveSelf());
    EXPECT_GT(coins.coinsAddedText->color.a, 0.5f);
    Seconds(3.0f);
    EXPECT_TRUE(log.landed.empty());
    EXPECT_EQ(coins.coinsAddedText->color.a, 0.0f) << "and fades";

    Stuff(EnumStuff::Lives).showText = false;
    // At one icon per life, 2 lives make two icons: each landing carries 1 and the second is
    // marked as last.
    Stuff(EnumStuff::Lives).objectsPerStuff = 1.0f;
    GAME::StuffRefs& lives = *GAME::FindStuffRefs(*Refs::CollectStuffEffects, EnumStuff::Lives);
    Events::CollectStuff.Raise(EnumStuff::Lives, 2);
    EXPECT_FALSE(lives.coinsAddedText->GetObject().IsActiveSelf());
    Seconds(3.0f);
    EXPECT_EQ(log.landed, (std::vector<Landing>{{EnumStuff::Lives, 1, false}, {EnumStuff::Lives, 1, true}}));
    EXPECT_EQ(log.livesVisible, (std::vector<int>{1, 1})) << "the reward view raises the visible lives";
}

TEST_F(RewardsTest, TheScreenShowsTheLinesOfTheChestAndClaimFliesOnlyCoinsAndLives) {
    GAME::ChestSettings& levels = Chest(EnumChest::Levels);
    levels.coinsReward = 50;
    // A reward of 0 beside paid coins and hints gives one line to hide and two to show.
    levels.livesReward = 0;
    levels.hintsReward = 2;
    Start(0, levels.maxProgress);
    RewardsLog log;
    OpenScreenFor(EnumChest::Levels);
    EXPECT_TRUE(Screen().openBtnView->IsShown());
    EXPECT_EQ(Screen().closedChest->color.a, 1.0f);
    EXPECT_EQ(Screen().openedChest->color.a, 0.0f);
    // The pay-out and the texts of the lines are done within the click; the checks below run
    // before another frame.
    Screen().openBtn->Click();
    EXPECT_EQ(log.rewards, std::vector<EnumChest>{EnumChest::Levels});
    EXPECT_EQ(Line(EnumStuff::CoinsAtLobby).countText->text, "+50");
    EXPECT_EQ(Line(EnumStuff::Hints).countText->text, "+2");
    EXPECT_TRUE(Line(EnumStuff::CoinsAtLobby).GetObject().IsActiveSelf());
    EXPECT_TRUE(Line(EnumStuff::Hints).GetObject().IsActiveSelf());
    EXPECT_FALSE(Line(EnumStuff::Lives).GetObject().IsActiveSelf());
    EXPECT_EQ(Line(EnumStuff::Lives).countText->text, "+0") << "written even when hidden";
    // Gives the opening time to reach its burst, which is when the claim button comes up.
    Seconds(1.5f);
    Screen().claimButton->Click();
    // Hints became visible at the pay-out and the lives amount is 0, so the coins are the one
    // flight left to ask for.
    EXPECT_EQ(log.requests, (std::vector<std::pair<EnumStuff, int>>{{EnumStuff::CoinsAtLobby, 50}}));
    Screen().claimButton->Click();
    EXPECT_EQ(log.requests.size(), 1u) << "a second claim does nothing";
    EXPECT_FALSE(Views::IsActive(EnumView::Reward));
}

TEST_F(RewardsTest, TheCrossFadeAndTheBurstComeWhenTheShakeNearsItsEnd) {
    // The fade takes the last 0.4 s of the 1 s shake, so it begins at 0.6 s: 0.55 s is still
    // before it, 0.65 s is just inside it and at 1.05 s it is over.
    content.rewardView.closedShakeScaleTime = 1.0f;
    content.rewardView.chestFadeTime = 0.4f;
    Start(Chest(EnumChest::Stars).maxProgress, 0);
    RewardsLog log;
    OpenScreenFor(EnumChest::Stars);
    GAME::RewardViewRefs& s = Screen();
    s.openBtn->Click();
    Seconds(0.55f);
    EXPECT_EQ(s.closedChest->color.a, 1.0f);
    EXPECT_EQ(s.openedChest->color.a, 0.0f);
    EXPECT_EQ(log.exploded, 0);
    EXPECT_FALSE(s.claimBtnView->IsShown());
    EXPECT_FALSE(Refs::CoinsBurst.front()->IsPlaying());
    Seconds(0.1f);
    // The burst is one moment: the exploded event, the coins effect, the claim and reward panels
    // coming in and the open button leaving are all expected within this 0.1 s.
    EXPECT_EQ(log.exploded, 1);
    EXPECT_TRUE(Refs::CoinsBurst.front()->IsPlaying());
    EXPECT_TRUE(s.claimBtnView->IsShown());
    EXPECT_TRUE(s.rewardStuffView->IsShown());
    EXPECT_FALSE(s.openBtnView->IsShown());
    EXPECT_LT(s.closedChest->color.a, 1.0f);
    EXPECT_GT(s.openedChest->color.a, 0.0f);
    Seconds(0.4f);
    EXPECT_EQ(s.closedChest->color.a, 0.0f);
    EXPECT_EQ(s.openedChest->color.a, 1.0f);
    // The reward is saved before the claim; only the visible coins and lives wait for it.
    EXPECT_EQ(Real(EnumChest::Stars), 0);
    EXPECT_EQ(log.coins.size(), 1u);
    EXPECT_TRUE(log.coinsVisible.empty());
}

TEST_F(RewardsTest, OpenAndClaimWorkOncePerOpeningAndClaimNeverBeforeIt) {
    GAME::ChestSettings& stars = Chest(EnumChest::Stars);
    // Two chests' worth, so a second opening would find the chest full again and pay. A single
    // pay-out therefore proves the screen's own guard, not the check for a full chest.
    Start(stars.maxProgress * 2, 0);
    RewardsLog log;
    OpenScreenFor(EnumChest::Stars);
    // Called on the system directly, because the claim button is not up before the burst.
    reward->Claim();
    EXPECT_TRUE(log.requests.empty()) << "nothing to claim from a closed chest";
    EXPECT_TRUE(Views::IsActive(EnumView::Reward));
    Screen().openBtn->Click();
    Seconds(0.1f);
    Screen().openBtn->Click();  // its panel is still up until the burst
    EXPECT_EQ(log.rewards.size(), 1u);
    EXPECT_EQ(Real(EnumChest::Stars), stars.maxProgress) << "one chest's worth, not two";
    EXPECT_EQ(log.coins.size(), 1u);
}

TEST_F(RewardsTest, TheScreenLeavesWhenTheChestIsNotFull) {
    Start(0, 0);
    RewardsLog log;
    OpenScreenFor(EnumChest::Stars);
    // The screen can be up for a chest that is not full; the click then pays nothing and takes the
    // screen away, so the player is not left at a chest that cannot open.
    Screen().openBtn->Click();
    EXPECT_TRUE(log.rewards.empty());
    EXPECT_FALSE(Views::IsActive(EnumView::Reward));
}

TEST_F(RewardsTest, ALevelIconLandingOnTheLevelsChestRaisesItsVisualProgress) {
    Start(0, 0);
    Views::Show(EnumView::Lobby);
    // Raises the real progress alone; the widget's step is left to the icon requested below.
    Events::PlayerLevelIncreased.Raise();
    EXPECT_EQ(Real(EnumChest::Levels), 1);
    EXPECT_EQ(Visual(EnumChest::Levels), 0);
    // The player level's bar asks for the flight when it completes a level.
    Events::CollectStuff.Raise(EnumStuff::Levels, 1);
    // Half a flight and then one and a half: the visual step has to come with the landing, not
    // with the request.
    Seconds(content.collectStuffEffect.moveTime * 0.5f);
    EXPECT_EQ(Visual(EnumChest::Levels), 0);
    Seconds(content.collectStuffEffect.moveTime);
    EXPECT_EQ(Visual(EnumChest::Levels), 1);
    EXPECT_EQ(Widget(EnumChest::Levels).progressText->text,
              "1/" + std::to_string(Chest(EnumChest::Levels).maxProgress));
}

}  // namespace
