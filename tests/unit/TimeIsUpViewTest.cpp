// The time-is-up offer: when it shows (and with which buttons), continuing by coins or by video (coins,
// seconds, the life given back, ContinueLevel, no failed view), closing it (the failed view over the
// kept shade), game time stopped while it is shown, and the faults of double presses, stray videos and
// a failure that took no life.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameSceneInitSystem.h"
#include "core/GameServices.h"
#include "core/GameStatesChangerSystem.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "core/ViewsBaseSystem.h"
#include "economy/GetMoreBtnRefs.h"
#include "economy/LivesSettings.h"
#include "economy/LivesSystem.h"
#include "harness/GameHarness.h"
#include "levels/LevelCompleteViewSystem.h"
#include "levels/LevelFailedViewRefs.h"
#include "levels/LevelFailedViewSystem.h"
#include "levels/TimeIsUpViewRefs.h"
#include "levels/TimeIsUpViewSystem.h"
#include "levels/TimerSettings.h"
#include "levels/TimerSystem.h"
#include "platform/engine/Engine.h"
#include "platform/services/Clock.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"
#include "scenes/Content.h"
#include "scenes/GameUiResults.h"

namespace {

using GAME::Datas;
using GAME::EnumAdPlacementType;
using GAME::EnumAdType;
using GAME::EnumView;
using GAME::Events;
using GAME::Refs;
using GAME::Views;
using platform::Time;

// Drives the offer made when a level's time runs out through real systems and real result views,
// with small fakes standing in for the ads and coins sides. A test builds the systems, sets lives,
// coins and video readiness, then fails a level; the offer reacts to that event, and the test
// clicks its buttons or calls it directly. Results are read from the shared Datas, the Views
// state, the time scale and the event counters. Balances and readiness must be in place before the
// failure, because that is when the choice between the offer and the failed view is made.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCost = 100;
constexpr int kSecondsFromAd = 30;
constexpr int kSecondsFromPurchase = 45;

// The rewarded-ads side: answers readiness, records requests, ends videos as the client would.
struct FakeAds {
    // A test sets this before failing the level. Changing it later has no effect on an open offer
    // until Ads.Loaded is raised.
    bool ready = false;
    std::vector<EnumAdPlacementType> shown;
    platform::Subscriptions subs;
    FakeAds() {
        subs.On<&FakeAds::CheckIfReady>(Events::Ads.CheckIfReady, this);
        subs.On<&FakeAds::Show>(Events::Ads.Show, this);
    }
    void CheckIfReady(EnumAdType type, GAME::AdReadyEventData& data) {
        // The answer is only ever raised to true and otherwise left as the asker set it, so a
        // request for another ad type gets no yes from here.
        if (type == EnumAdType::Rewarded && ready) data.IsReady = true;
    }
    // As the ads side does on every accepted show: the kind and the placement of the video.
    void Show(EnumAdType type, EnumAdPlacementType placement) {
        shown.push_back(placement);
        Datas::Temp().ads.lastAdType = type;
        Datas::Temp().ads.lastPlacement = placement;
    }
    // A rewarded video (of any offer) closes.
    void Close(bool watched) {
        Datas::Temp().ads.lastAdType = EnumAdType::Rewarded;
        Events::Ads.Watched.Raise(watched);
    }
    // A video asked for by another offer (`placement`) starts and closes.
    void PlayOther(EnumAdPlacementType placement, bool watched) {
        // Going through Show overwrites lastPlacement before Watched is raised, so a listener that
        // reads the placement sees the other offer's. It also adds an entry to the shown list.
        Show(EnumAdType::Rewarded, placement);
        Events::Ads.Watched.Raise(watched);
    }
};

// The coins side: real and visible balances, floored at 0, as the coins owner keeps them.
struct FakeCoins {
    platform::Subscriptions subs;
    FakeCoins() {
        subs.On<&FakeCoins::Change>(Events::Coins.ChangeAmount, this);
        subs.On<&FakeCoins::ChangeVisible>(Events::Coins.ChangeVisibleAmount, this);
    }
    // The saved and the visible balance move by separate events, so a purchase has to raise both
    // to keep them equal. A change of -100 on a balance of 30 gives 0, not -70.
    void Change(int d) { Datas::Local().coins = std::max(0, Datas::Local().coins + d); }
    void ChangeVisible(int d) { Datas::Temp().coinsVisible = std::max(0, Datas::Temp().coinsVisible + d); }
};

// Counts events rather than looking at state, so a continue raised twice shows up as 2 even when
// the final state looks right. It listens from its construction, before Build adds the systems.
struct Counts {
    int continued = 0;
    int withoutContinue = 0;
    int shownTimeIsUp = 0;
    platform::Subscriptions subs;
    Counts() {
        subs.On<&Counts::Continue>(Events::Levels.ContinueLevel, this);
        subs.On<&Counts::WithoutContinue>(Events::Timer.TimeIsUpViewHiddenWithoutContinue, this);
        subs.On<&Counts::Show>(Events::Views.Show, this);
    }
    void Continue() { ++continued; }
    void WithoutContinue() { ++withoutContinue; }
    void Show(EnumView v) {
        // Other views raise the same event, the failed view among them, so they have to be
        // filtered out.
        if (v == EnumView::TimeIsUp) ++shownTimeIsUp;
    }
};

class TimeIsUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        timer.delayBeforeStartTimer = 1.0f;
        timer.secondsPerItemPair = 5.0f;
        timer.additionalTimeCost = kCost;
        timer.additionalTimeAmountFromAd = kSecondsFromAd;
        timer.additionalTimeAmountFromPurchase = kSecondsFromPurchase;
        lives.maxLives = 5;
        lives.secondsForNextLife = 1800;
        // Settings keeps pointers to members of this fixture, so TearDown has to clear them before
        // the members are destroyed.
        GAME::Settings::Timer = &timer;
        GAME::Settings::Lives = &lives;
        GAME::GameServices::clock = &clock;
        // No test moves this clock afterwards, so the 1800 seconds to a new life do not pass on it
        // and the life counts in the tests stay predictable.
        clock.Set(639159120000000000LL);
        engine.CreateObject("Datas").AddComponent<Datas>();
        content = GAME::test::LoadTestContent();  // the builders take the layouts read at start-up
        auto& initObject = engine.CreateObject("Init");
        initObject.SetActive(false);  // its Awake and first frame belong to the real scene
        auto& init = initObject.AddComponent<GAME::GameSceneInitSystem>();
        GAME::BuildResultViews(engine, content, init);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the view
        // references without checking them for null.
        ASSERT_NE(init.timeIsUpViewRefs, nullptr) << "Results.json did not load";
        Refs::LevelCompleteView = init.levelCompleteViewRefs;
        Refs::LevelFailedView = init.levelFailedViewRefs;
        Refs::TimeIsUpView = init.timeIsUpViewRefs;
        Refs::LevelFinishedShadeView = init.levelFinishedShadeView;
        Refs::Confetti = init.confetti;
    }
    void TearDown() override {
        GAME::Settings::Reset();
        Refs::Reset();
        GAME::GameServices::Reset();
        // The time scale is global and several tests end with a pop-up still open, which leaves it
        // at 0. Without this line the next test would start with game time stopped.
        Time::SetTimeScale(1.0f);
    }
    // The game scene's order by default; the offer can also come before the lives owner.
    void Build(bool timeIsUpBeforeLives = false) {
        auto& systems = engine.CreateObject("Systems");
        systems.AddComponent<GAME::ViewsBaseSystem>();
        systems.AddComponent<GAME::GameStatesSystem>();
        systems.AddComponent<GAME::GameStatesChangerSystem>();
        systems.AddComponent<GAME::TimerSystem>();
        if (timeIsUpBeforeLives) offer = &systems.AddComponent<GAME::TimeIsUpViewSystem>();
        systems.AddComponent<GAME::LivesSystem>();
        if (!timeIsUpBeforeLives) offer = &systems.AddComponent<GAME::TimeIsUpViewSystem>();
        systems.AddComponent<GAME::LevelCompleteViewSystem>();
        systems.AddComponent<GAME::LevelFailedViewSystem>();
    }
    void SetCoins(int real, int visible) {
        Datas::Local().coins = real;
        Datas::Temp().coinsVisible = visible;
    }
    // Writes both counts straight into the data, with no event raised. They start equal so that a
    // test can see whether a returned life reaches the visible count too.
    void SetLives(int n) {
        Datas::Local().lives.livesCount = n;
        Datas::Temp().lives.livesVisible = n;
    }
    // A level starts and its timer runs out (LevelsBaseSystem's part: Timer.Finished -> LevelFailed).
    void StartAndFail() {
        Events::Levels.StartLevel.Raise();
        // The seconds must be 0 before the failure. What is left at that moment is remembered and
        // added again on continuing, so with 0 a purchase ends at exactly 45 and a video at
        // exactly 30.
        Datas::Local().timerSeconds = 0;
        Events::Levels.LevelFailed.Raise();
    }
    void Frames(int n) {
        // Thirty frames make half a second, enough for a hidden view to finish fading and switch
        // its object off.
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
    GAME::TimeIsUpViewRefs& R() { return *Refs::TimeIsUpView; }
    platform::ViewPanel& Shade() { return *Refs::LevelFinishedShadeView; }
    bool FailedViewOpen() { return Views::IsActive(EnumView::LevelFailed); }

    GAME::TimerSettings timer;
    GAME::LivesSettings lives;
    platform::ManualClock clock;
    GAME::Content content;
    FakeAds ads;
    FakeCoins coins;
    Counts counts;
    // Declared after the settings, clock, content and fakes, so it is destroyed before them and
    // its components do not outlive what they refer to.
    platform::Engine engine;
    GAME::TimeIsUpViewSystem* offer = nullptr;
};

// ------------------------------------------------------------------------------------------ showing

struct OfferCase {
    int coins;
    bool adReady;
    bool offered;
};

// The test library finds this overload by the argument's type and uses it to describe a failing
// case; without it the case would be printed as raw bytes.
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << "coins " << c.coins << (c.adReady ? ", video ready" : ", no video");
}

class TimeIsUpOfferTest : public TimeIsUpTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(TimeIsUpOfferTest, TheOfferShowsOnlyWhenAWayToPayExists) {
    const OfferCase c = GetParam();
    Build();
    SetLives(3);
    SetCoins(c.coins, c.coins);
    // Coins and readiness go in before the failure, since they decide which of the two views
    // opens.
    ads.ready = c.adReady;
    StartAndFail();
    EXPECT_EQ(Views::IsActive(EnumView::TimeIsUp), c.offered);
    EXPECT_EQ(counts.shownTimeIsUp, c.offered ? 1 : 0);
    EXPECT_EQ(FailedViewOpen(), !c.offered) << "without a way to pay the failed view opens at once";
    // The event is raised even when the offer was not shown, so the failed view opens by the same
    // route as after a refusal.
    EXPECT_EQ(counts.withoutContinue, c.offered ? 0 : 1);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "either pop-up stops game time";
    EXPECT_TRUE(Shade().IsShown());
    if (c.offered) {
        EXPECT_TRUE(R().view->IsShown());
        EXPECT_EQ(R().getMoreBtnByAd->GetObject().IsActiveSelf(), c.adReady);
        // The coin button stays visible even with 0 coins, as in the case where only a video is
        // ready. Its refusal comes at the click.
        EXPECT_TRUE(R().getMoreBtnByPurchase->GetObject().IsActiveSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(CoinsAndVideo, TimeIsUpOfferTest,
                         ::testing::Values(OfferCase{0, false, false},          // nothing to pay with
                                           OfferCase{kCost - 1, false, false},  // one coin short
                                           OfferCase{kCost, false,
                                                     true},           // the exact price: coin button only
                                           OfferCase{0, true, true},  // a video (the coin button refuses)
                                           OfferCase{kCost * 5, true, true}));

TEST_F(TimeIsUpTest, TheButtonsShowTheSecondsAndThePrice) {
    Build();
    SetLives(3);
    SetCoins(kCost, kCost);
    StartAndFail();
    // The text carries a size tag for the smaller unit, and PlainText returns it without the tag.
    // The numbers come from the settings given in SetUp: 30 for a video, 45 for a purchase, 100 as
    // the price.
    EXPECT_EQ(R().getMoreBtnByAd->rewardText->text, "+30<size=50>sec");
    EXPECT_EQ(R().getMoreBtnByPurchase->rewardText->text, "+45<size=50>sec");
    EXPECT_EQ(R().getMoreBtnByPurchase->costText->text, "100");
    EXPECT_EQ(R().getMoreBtnByPurchase->rewardText->PlainText(), "+45sec");
}

TEST_F(TimeIsUpTest, AVideoLoadedWhileTheOfferIsOpenBringsTheVideoButton) {
    Build();
    SetLives(3);
    SetCoins(kCost, kCost);
    StartAndFail();
    ASSERT_FALSE(R().getMoreBtnByAd->GetObject().IsActiveSelf());
    // Readiness is switched on before Loaded is raised, so a listener that asks again while
    // handling the event gets a yes.
    ads.ready = true;
    Events::Ads.Loaded.Raise(EnumAdType::Rewarded);
    EXPECT_TRUE(R().getMoreBtnByAd->GetObject().IsActiveSelf());
}

// ------------------------------------------------------------------------------------------ buying

TEST_F(TimeIsUpTest, BuyingContinuesTheLevelWithoutTheFailedView) {
    Build();
    SetLives(3);
    SetCoins(250, 250);
    StartAndFail();
    // The failure has taken one life, 3 to 2. This is checked first so that the 3 after the
    // purchase proves a life was returned and not merely never taken.
    ASSERT_EQ(Datas::Local().lives.livesCount, 2);
    R().getMoreBtnByPurchase->btn->Click();
    EXPECT_EQ(Datas::Local().coins, 150);
    EXPECT_EQ(Datas::Temp().coinsVisible, 150);
    EXPECT_EQ(Datas::Local().timerSeconds, kSecondsFromPurchase);
    EXPECT_EQ(Datas::Local().lives.livesCount, 3) << "the life paid for the failure comes back";
    EXPECT_EQ(Datas::Temp().lives.livesVisible, 3);
    EXPECT_EQ(counts.continued, 1);
    EXPECT_EQ(counts.withoutContinue, 0);
    EXPECT_FALSE(FailedViewOpen());
    EXPECT_FALSE(Views::IsActive(EnumView::TimeIsUp));
    EXPECT_FALSE(Shade().IsShown());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(GAME::GameStatesSystem::Has(GAME::EnumGameState::Running));
    // IsShown turns false as soon as hiding begins, while the objects stay active for the fade.
    // That is why the shown state is checked before these frames and the active state after them.
    Frames(30);
    EXPECT_FALSE(R().view->GetObject().IsActiveSelf());
    EXPECT_FALSE(Shade().GetObject().IsActiveSelf());
}

TEST_F(TimeIsUpTest, TwoPurchasesAndACloseInOneFramePayAndContinueOnce) {
    Build();
    SetLives(3);
    SetCoins(500, 500);
    StartAndFail();
    offer->BuyAdditionalTime();
    // The second call arrives when the offer is already settled. If it were accepted, the coins
    // would fall to 300 and a second continue would be counted.
    offer->BuyAdditionalTime();
    offer->Hide();                    // the close button, pressed in the same frame
    Views::Hide(EnumView::TimeIsUp);  // a stray hide of the pop-up no longer on screen
    EXPECT_EQ(Datas::Local().coins, 400);
    EXPECT_EQ(Datas::Local().timerSeconds, kSecondsFromPurchase);
    EXPECT_EQ(Datas::Local().lives.livesCount, 3);
    EXPECT_EQ(counts.continued, 1);
    EXPECT_EQ(counts.withoutContinue, 0) << "no failed view over a level that goes on";
    EXPECT_FALSE(FailedViewOpen());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(TimeIsUpTest, TooFewVisibleCoinsBuyNothingAndTheOfferStays) {
    Build();
    SetLives(3);
    // Saved 100 and visible 60: the saved balance is enough for the offer to open, but the
    // purchase is tested against the visible one, so the click changes nothing.
    SetCoins(kCost, kCost - 40);  // coins still flying to the counter: the saved balance shows the offer
    StartAndFail();
    ASSERT_TRUE(Views::IsActive(EnumView::TimeIsUp));
    R().getMoreBtnByPurchase->btn->Click();
    EXPECT_EQ(Datas::Local().coins, kCost);
    EXPECT_EQ(counts.continued, 0);
    EXPECT_TRUE(Views::IsActive(EnumView::TimeIsUp));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(TimeIsUpTest, ALevelFailedWithNoLifeLeftGetsNoLifeOnContinuing) {
    Build();
    // With no life to take, the failure leaves the count at 0. Handing back a life without
    // checking that one was paid would turn this case into a free life.
    SetLives(0);  // played from the level-complete view's next-level button, which tests no lives
    SetCoins(kCost, kCost);
    StartAndFail();
    ASSERT_EQ(Datas::Local().lives.livesCount, 0) << "nothing to pay";
    R().getMoreBtnByPurchase->btn->Click();
    EXPECT_EQ(counts.continued, 1);
    EXPECT_EQ(Datas::Local().lives.livesCount, 0) << "no life was paid, so none is given back";
}

class TimeIsUpOrderTest : public TimeIsUpTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TimeIsUpOrderTest, ThePaidLifeComesBackWhicheverOrderTheOfferAndTheLivesHaveOnLevelFailed) {
    // With true the offer is added ahead of the lives owner. If it hears the failure first, the
    // count is still 2, so it cannot yet tell from the count alone whether a life is paid.
    Build(GetParam());
    SetLives(2);
    SetCoins(kCost, kCost);
    StartAndFail();
    ASSERT_EQ(Datas::Local().lives.livesCount, 1);
    offer->BuyAdditionalTime();
    EXPECT_EQ(Datas::Local().lives.livesCount, 2);
    EXPECT_EQ(counts.continued, 1);
}

// Runs the test with false and with true, which is both orders.
INSTANTIATE_TEST_SUITE_P(OfferBeforeLives, TimeIsUpOrderTest, ::testing::Bool());

// ------------------------------------------------------------------------------------------ closing

TEST_F(TimeIsUpTest, ClosingOpensTheFailedViewOverTheKeptShade) {
    Build();
    SetLives(3);
    SetCoins(kCost, kCost);
    StartAndFail();
    // Closing raises the event that opens the failed view. The lost life stays lost, 3 to 2, and
    // the coins are untouched.
    R().closeBtn->Click();
    EXPECT_EQ(counts.withoutContinue, 1);
    EXPECT_EQ(counts.continued, 0);
    EXPECT_TRUE(FailedViewOpen());
    EXPECT_FALSE(Views::IsActive(EnumView::TimeIsUp));
    EXPECT_EQ(Datas::Local().coins, kCost);
    EXPECT_EQ(Datas::Local().lives.livesCount, 2);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the failed view stops game time again";
    // Game time stands still here, yet the offer's view still fades out and switches off, so its
    // fade must not depend on scaled time. The shade is shared with the failed view and has to
    // survive the same frames.
    Frames(30);
    EXPECT_FALSE(R().view->GetObject().IsActiveSelf());
    EXPECT_TRUE(Shade().GetObject().IsActiveSelf());
    EXPECT_TRUE(Shade().IsShown());
}

// ------------------------------------------------------------------------------------------ videos

TEST_F(TimeIsUpTest, AWatchedVideoOfThisOfferContinuesTheLevel) {
    Build();
    SetLives(3);
    // With no coins the video is the only way to pay, so the continue below cannot come from a
    // purchase.
    SetCoins(0, 0);
    ads.ready = true;
    StartAndFail();
    R().getMoreBtnByAd->btn->Click();
    // Comparing the whole list proves both the placement and that one click asks for one video.
    ASSERT_EQ(ads.shown, (std::vector<EnumAdPlacementType>{EnumAdPlacementType::Time}));
    ads.Close(true);
    EXPECT_EQ(Datas::Local().timerSeconds, kSecondsFromAd);
    EXPECT_EQ(Datas::Local().lives.livesCount, 3);
    EXPECT_EQ(Datas::Local().coins, 0);
    EXPECT_EQ(counts.continued, 1);
    EXPECT_FALSE(FailedViewOpen());
    EXPECT_FALSE(Shade().IsShown());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(offer->IsWatchingAd());
}

TEST_F(TimeIsUpTest, AnUnwatchedVideoKeepsTheOfferOpenForAnotherTry) {
    Build();
    SetLives(3);
    ads.ready = true;
    StartAndFail();
    R().getMoreBtnByAd->btn->Click();
    // An unwatched video gives nothing but leaves the offer usable. The second click and its
    // watched video then bring the count to exactly one continue.
    ads.Close(false);
    EXPECT_TRUE(Views::IsActive(EnumView::TimeIsUp));
    EXPECT_FALSE(offer->IsWatchingAd()) << "every end of a video ends the waiting";
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(counts.continued, 0);
    R().getMoreBtnByAd->btn->Click();
    ads.Close(true);  // watched to the end this time
    EXPECT_EQ(counts.continued, 1);
}

TEST_F(TimeIsUpTest, AVideoOfAnotherPlacementPaysNothingEvenWhileThisOfferWaits) {
    Build();
    SetLives(3);
    ads.ready = true;
    StartAndFail();
    R().getMoreBtnByAd->btn->Click();  // asked for; the ads side refused to show it (no Watched comes)
    // The click left Time as the last placement and this call replaces it with Hints. Being in the
    // waiting state is not enough to be paid: the placement has to match as well. The waiting ends
    // all the same.
    ads.PlayOther(EnumAdPlacementType::Hints, true);
    EXPECT_EQ(counts.continued, 0);
    EXPECT_TRUE(Views::IsActive(EnumView::TimeIsUp));
    EXPECT_FALSE(offer->IsWatchingAd());
}

TEST_F(TimeIsUpTest, AVideoOfAnotherOfferIsIgnored) {
    Build();
    SetLives(3);
    SetCoins(kCost, kCost);
    ads.ready = true;
    StartAndFail();
    // The video button was not clicked here, so the offer has no request open and a watched video
    // must leave seconds, lives and view alone.
    ads.Close(true);  // e.g. the get-more-lives offer's video
    EXPECT_TRUE(Views::IsActive(EnumView::TimeIsUp));
    EXPECT_EQ(counts.continued, 0);
    EXPECT_EQ(Datas::Local().timerSeconds, 0);
    EXPECT_EQ(Datas::Local().lives.livesCount, 2);
}

TEST_F(TimeIsUpTest, AWatchedVideoArrivingAfterTheOfferWasClosedPaysNothing) {
    Build();
    SetLives(3);
    ads.ready = true;
    StartAndFail();
    R().getMoreBtnByAd->btn->Click();
    ads.Close(false);       // ended early: the request stays while the offer is open...
    R().closeBtn->Click();  // ...but the player refuses
    ASSERT_TRUE(FailedViewOpen());
    // The last placement is still Time from the click, so it cannot be what rejects this video.
    // The refusal has to come from the offer being closed.
    ads.Close(true);  // a later video, asked for by another offer
    EXPECT_EQ(counts.continued, 0);
    EXPECT_TRUE(FailedViewOpen());
    EXPECT_TRUE(Shade().IsShown());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Datas::Local().timerSeconds, 0);
    EXPECT_EQ(Datas::Local().lives.livesCount, 2);
}

TEST_F(TimeIsUpTest, TheSceneGoingAwayWhileTheOfferIsOpenGivesGameTimeBack) {
    Build();
    SetLives(3);
    SetCoins(kCost, kCost);
    StartAndFail();
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    // The name matches the object made in Build. Destroying it takes the offer's system away while
    // game time is stopped, and the scale is checked with no frame in between, so it must be
    // restored during the destruction itself.
    engine.Destroy(*engine.Find("Systems"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
