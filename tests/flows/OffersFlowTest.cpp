// The get-more offers and the pause view on the real scenes, played through the pointer: the offers
// open where a player asks for more (play or restart with no life, the lives counter, the hint button
// at 0 hints), close again, pay for coins or for a video of their own, and leave nothing behind (no
// frozen timer, no stray coin counter); the pause view stops the level and offers resume, restart and
// home by the rules of lives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/LocalDataJson.h"
#include "core/Refs.h"
#include "core/Views.h"
#include "economy/CoinsAtLevelViewRefs.h"
#include "economy/GetMoreBtnRefs.h"
#include "economy/GetMoreHintsViewRefs.h"
#include "economy/GetMoreLivesViewRefs.h"
#include "economy/HintsAtLevelViewRefs.h"
#include "economy/LivesViewRefs.h"
#include "harness/GameHarness.h"
#include "levels/LevelFailedViewRefs.h"
#include "levels/LobbyRefs.h"
#include "levels/PauseViewRefs.h"
#include "levels/TimeIsUpViewRefs.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ViewPanel.h"

namespace {

using GAME::Datas;
using GAME::EnumAdPlacementType;
using GAME::EnumAdType;
using GAME::EnumGameState;
using GAME::EnumView;
using GAME::Events;
using GAME::Refs;
using GAME::Views;
using GAME::test::GameHarness;
using platform::Time;

// The ads side as the hub sees it: readiness, and each accepted show noted in TempData.ads as the
// ads system does; the test ends the video. Made after booting, it answers after the game's own ads
// system (which has no video: BootWith turns the fill off).
struct FakeAds {
    // Off at first, as if no video had loaded. Turning it on does not tell an offer that is
    // already open; the test must also raise Loaded.
    bool ready = false;
    std::vector<EnumAdPlacementType> shown;
    platform::Subscriptions subs;
    FakeAds() {
        subs.On<&FakeAds::CheckIfReady>(Events::Ads.CheckIfReady, this);
        subs.On<&FakeAds::Show>(Events::Ads.Show, this);
    }
    // Only ever sets the flag to true, so a "yes" from another listener is not wiped out. Ad types
    // other than rewarded are left unanswered.
    void CheckIfReady(EnumAdType type, GAME::AdReadyEventData& data) {
        if (type == EnumAdType::Rewarded && ready) data.IsReady = true;
    }
    // Records a show whether or not `ready` is set. Tests also call it directly to put another
    // offer's placement in the record, as if that offer's video had been the last one.
    void Show(EnumAdType type, EnumAdPlacementType placement) {
        shown.push_back(placement);
        Datas::Temp().ads.lastAdType = type;
        Datas::Temp().ads.lastPlacement = placement;
    }
    // The event carries only whether the video was watched, not whose it was. The placement left
    // by the latest Show is what ties the result to an offer.
    void End(bool watched) { Events::Ads.Watched.Raise(watched); }
};

// A returning player who has won `won` levels; the lives clock starts now (no refill on the way in).
// The simulated ad network fills nothing: a test that wants a video makes a FakeAds after booting.
void BootWith(GameHarness& h, int won, int lives, int coins, int hints = 3) {
    h.content.ads.simulatedFillRate = 0.0f;
    GAME::LocalData saved;
    saved.dataVersion = h.content.dev.dataVersion;
    saved.sessionsCount = 3;
    saved.completeLevelsCount = won;
    saved.lives.livesCount = lives;
    // Refills are counted from this moment. An old value could turn the 0 or 1 lives a test asks
    // for into more before it begins.
    saved.lives.lastUseTicks = h.clock.NowTicks();
    saved.hints = hints;
    saved.coins = coins;
    // The save is put into the store as serialized text before the boot, so the game reads it
    // through its own loading path.
    h.store.Set("LocalData", GAME::SerializeLocalData(saved));
    h.Boot();
    h.Tick(0.5f);
}

// A failed ASSERT returns from this helper only, and the calling test carries on. The wait lets
// the items settle before the running state is checked.
void StartLevel(GameHarness& h) {
    ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
    h.Tick(1.5f);
    ASSERT_TRUE(GAME::GameStatesSystem::Has(EnumGameState::Running));
}

// The level's time runs out; with no coins and no video the failed view follows at once.
void RunOutOfTime(GameHarness& h) {
    // Cuts the countdown to its last second instead of playing the level out. The 2.5 s tick
    // covers that second with room for the failed view to open.
    Datas::Local().timerSeconds = 1;
    h.Tick(2.5f);
    ASSERT_TRUE(Views::IsActive(EnumView::LevelFailed));
}

// Needs all three: the button refuses presses, a CanvasGroup exists, and it is partly transparent.
// A false result therefore does not prove that the button works, so the purchase test also clicks
// it.
bool Dimmed(const GAME::GetMoreBtnRefs& b) {
    const auto* group = b.GetObject().GetComponent<platform::CanvasGroup>();
    return !b.btn->interactable && group && group->alpha < 1.0f;
}

// ------------------------------------------------------------------------------------ get more hints

TEST(OffersFlow, TheHintOfferAtZeroHintsStopsTheTimerOnlyWhileItIsOpen) {
    GameHarness h;
    // Three wins past the last level without hints, full lives, no coins and no hints, so pressing
    // the hint button can only lead to the offer.
    BootWith(h, h.content.hints.firstLevelWithHints + 2, 5, 0, 0);
    StartLevel(h);
    h.Tick(2.0f);
    const int before = Datas::Local().timerSeconds;
    ASSERT_TRUE(h.Click(*Refs::HintsAtLevelView->btn));
    ASSERT_TRUE(Views::IsActive(EnumView::GetMoreHints));
    EXPECT_TRUE(Views::IsActive(EnumView::CoinsAtLevel)) << "the coins come with the offer";
    // With the timer running, three seconds would take about three off, so an unchanged value
    // shows that it stopped.
    h.Tick(3.0f);
    EXPECT_EQ(Datas::Local().timerSeconds, before) << "the level stands still under the offer";
    GAME::GetMoreHintsViewRefs& offer = *Refs::GetMoreHintsView;
    ASSERT_TRUE(h.Click(*offer.closeBtn));
    h.Tick(0.5f);
    EXPECT_FALSE(Views::IsActive(EnumView::GetMoreHints));
    EXPECT_FALSE(Views::IsActive(EnumView::CoinsAtLevel));
    EXPECT_FALSE(offer.view->IsShown());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    h.Tick(3.0f);
    // Only a drop is required, not an exact number, since the closing and the waits do not line up
    // with whole seconds.
    EXPECT_LT(Datas::Local().timerSeconds, before) << "the countdown goes on once the offer is closed";
}

TEST(OffersFlow, BoughtHintsFlyToTheButtonAndTheTimeRunsAgain) {
    GameHarness h;
    const int cost = h.content.hints.hintsCostInCoins;
    const int n = h.content.hints.additionalHintsForPurchase;
    BootWith(h, h.content.hints.firstLevelWithHints + 2, 5, cost, 0);  // exactly the price
    StartLevel(h);
    ASSERT_TRUE(h.Click(*Refs::HintsAtLevelView->btn));
    GAME::GetMoreHintsViewRefs& offer = *Refs::GetMoreHintsView;
    EXPECT_EQ(offer.getMoreBtnByPurchase->rewardText->text, "+" + std::to_string(n));
    EXPECT_EQ(offer.getMoreBtnByPurchase->costText->text, std::to_string(cost));
    EXPECT_FALSE(offer.getMoreBtnByAd->GetObject().IsActiveSelf()) << "no video is ready";
    EXPECT_FALSE(Dimmed(*offer.getMoreBtnByPurchase));
    ASSERT_TRUE(h.Click(*offer.getMoreBtnByPurchase->btn));
    // The payment and the saved hints change with the click itself, before any tick. Only the
    // visible number lags, so closing the game while the icons fly would not lose what was bought.
    EXPECT_EQ(Datas::Local().coins, 0);
    EXPECT_EQ(Datas::Temp().coinsVisible, 0);
    EXPECT_EQ(Datas::Local().hints, n);
    EXPECT_EQ(Datas::Temp().visibleHints, 0) << "the shown hints wait for their icons";
    EXPECT_FALSE(Views::IsActive(EnumView::GetMoreHints));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // Time for the icons to land. Until then the button's number stays at 0 while the saved count
    // is already n.
    h.Tick(3.0f);
    EXPECT_EQ(Datas::Temp().visibleHints, n);
    EXPECT_EQ(Refs::HintsAtLevelView->countText->text, std::to_string(n));
    EXPECT_TRUE(Refs::HintsAtLevelView->nonZeroHintsObj->IsActiveSelf());
}

TEST(OffersFlow, TheHintOfferPaysForItsOwnVideoOnlyAndDimsTheCoinButtonWhenCoinsFallShort) {
    GameHarness h;
    const int n = h.content.hints.additionalHintsForAds;
    BootWith(h, h.content.hints.firstLevelWithHints + 2, 5, h.content.hints.hintsCostInCoins - 1, 0);
    // Built after the boot, so its answer to a readiness check comes after that of the game's ads
    // system, which has no video.
    FakeAds ads;
    ads.ready = true;
    StartLevel(h);
    ASSERT_TRUE(h.Click(*Refs::HintsAtLevelView->btn));
    GAME::GetMoreHintsViewRefs& offer = *Refs::GetMoreHintsView;
    EXPECT_TRUE(Dimmed(*offer.getMoreBtnByPurchase)) << "one coin short";
    ASSERT_TRUE(offer.getMoreBtnByAd->GetObject().IsActiveSelf());
    EXPECT_EQ(offer.getMoreBtnByAd->rewardText->text, "+" + std::to_string(n));
    ads.Show(EnumAdType::Rewarded, EnumAdPlacementType::Lives);  // some other offer's video
    // The video was watched to the end, but the record names Lives, so the open hint offer must
    // pay nothing.
    ads.End(true);
    EXPECT_EQ(Datas::Local().hints, 0);
    ASSERT_TRUE(h.Click(*offer.getMoreBtnByAd->btn));
    ASSERT_EQ(ads.shown.back(), EnumAdPlacementType::Hints);
    // The record now names Hints, so the early close is the only reason nothing is paid. The same
    // button must then take a second click.
    ads.End(false);  // closed early: nothing, the offer stays for another try
    EXPECT_EQ(Datas::Local().hints, 0);
    EXPECT_TRUE(Views::IsActive(EnumView::GetMoreHints));
    ASSERT_TRUE(h.Click(*offer.getMoreBtnByAd->btn));
    ads.End(true);
    EXPECT_EQ(Datas::Local().hints, n);
    EXPECT_FALSE(Views::IsActive(EnumView::GetMoreHints));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// ------------------------------------------------------------------------------------ get more lives

TEST(OffersFlow, RestartWithNoLifeOpensTheLivesOfferThatClosesWithoutLeavingACoinCounter) {
    GameHarness h;
    // One life and no coins: running out of time takes the last life, 1 to 0, and with nothing to
    // buy time with, the failed view opens directly.
    BootWith(h, 6, 1, 0);
    StartLevel(h);
    RunOutOfTime(h);
    ASSERT_EQ(Datas::Local().lives.livesCount, 0);
    ASSERT_TRUE(h.Click(*Refs::LevelFailedView->restartBtn));
    ASSERT_TRUE(Views::IsActive(EnumView::GetMoreLives));
    EXPECT_TRUE(Views::IsActive(EnumView::CoinsAtLevel));
    EXPECT_TRUE(Refs::GetMoreLivesView->shade->IsShown()) << "the failed view beneath takes no touches";
    ASSERT_TRUE(h.Click(*Refs::GetMoreLivesView->closeBtn));
    h.Tick(0.5f);
    EXPECT_FALSE(Views::IsActive(EnumView::GetMoreLives));
    // The coin counter belongs to the offer and goes with it, while the shade is shared with the
    // failed view and has to outlive the offer.
    EXPECT_FALSE(Views::IsActive(EnumView::CoinsAtLevel));
    EXPECT_TRUE(Views::IsActive(EnumView::LevelFailed));
    EXPECT_TRUE(Refs::LevelFinishedShadeView->IsShown()) << "the shade stays for the failed view";
    ASSERT_TRUE(h.Click(*Refs::LevelFailedView->lobbyBtn));
    h.Tick(1.0f);
    EXPECT_TRUE(Views::IsActive(EnumView::Lobby));
    EXPECT_FALSE(Views::IsActive(EnumView::CoinsAtLevel));
    // The active flag and the panel are checked separately, as a panel could stay on screen after
    // its view was switched off.
    EXPECT_FALSE(Refs::CoinsAtLevelView->view->IsShown()) << "one coin counter in the lobby";
    EXPECT_FALSE(Refs::GetMoreLivesView->view->IsShown());
    EXPECT_FALSE(Refs::LevelFinishedShadeView->IsShown());
}

TEST(OffersFlow, PlayAndTheLivesCounterOpenTheLivesOfferAndPlayStartsNothingWithoutALife) {
    GameHarness h;
    // No lives, and no coins to buy one, so play can do nothing but open the offer.
    BootWith(h, 6, 0, 0);
    ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
    ASSERT_TRUE(Views::IsActive(EnumView::GetMoreLives));
    EXPECT_FALSE(GAME::GameStatesSystem::Has(EnumGameState::Running));
    GAME::GetMoreLivesViewRefs& offer = *Refs::GetMoreLivesView;
    EXPECT_EQ(offer.livesLeftCountText->text, "0");
    EXPECT_NE(offer.timeLeftForNextLifeText->text, "Full");
    EXPECT_FALSE(offer.shade->IsShown()) << "over the lobby the level-finished shade is enough";
    EXPECT_FALSE(Views::IsActive(EnumView::CoinsAtLevel)) << "the lobby has its own counter";
    ASSERT_TRUE(h.Click(*offer.closeBtn));
    h.Tick(0.5f);
    EXPECT_FALSE(Views::IsActive(EnumView::GetMoreLives));
    EXPECT_FALSE(Refs::LevelFinishedShadeView->IsShown());

    // The second way in: the lives counter opens the same offer after it has been closed once.
    ASSERT_TRUE(h.Click(*Refs::LivesView->btn));
    EXPECT_TRUE(Views::IsActive(EnumView::GetMoreLives));
}

TEST(OffersFlow, LivesBoughtInTheLobbyFlyToTheCounterAndCanTakeItAboveTheCap) {
    GameHarness h;
    const GAME::LivesSettings& s = h.content.lives;
    // Starting at the cap shows that a purchase is added on top of it instead of being cut to
    // maxLives. Having exactly the price also checks that the last coin can be spent.
    BootWith(h, 6, s.maxLives, s.livesCost);  // at the cap, exactly the price
    ASSERT_TRUE(h.Click(*Refs::LivesView->btn));
    GAME::GetMoreLivesViewRefs& offer = *Refs::GetMoreLivesView;
    EXPECT_EQ(offer.timeLeftForNextLifeText->text, "Full");
    EXPECT_EQ(offer.getMoreBtnByPurchase->costText->text, std::to_string(s.livesCost));
    ASSERT_TRUE(h.Click(*offer.getMoreBtnByPurchase->btn));
    EXPECT_EQ(Datas::Local().coins, 0);
    EXPECT_EQ(Datas::Temp().coinsVisible, 0);
    EXPECT_EQ(Datas::Local().lives.livesCount, s.maxLives + s.livesForPurchase);
    // The saved count is already above the cap here, while the shown count moves only once the
    // hearts have landed.
    EXPECT_EQ(Datas::Temp().lives.livesVisible, s.maxLives) << "the counter waits for the hearts";
    EXPECT_FALSE(Views::IsActive(EnumView::GetMoreLives));
    h.Tick(3.0f);
    EXPECT_EQ(Datas::Temp().lives.livesVisible, s.maxLives + s.livesForPurchase);
    EXPECT_FALSE(Refs::LevelFinishedShadeView->IsShown());
}

TEST(OffersFlow, TheLivesOfferPaysForItsOwnVideoOnly) {
    GameHarness h;
    const GAME::LivesSettings& s = h.content.lives;
    BootWith(h, 6, 0, 0);
    FakeAds ads;
    // The offer opens while no video is ready, so its ad button starts hidden and has to appear
    // later without the offer being reopened.
    ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
    GAME::GetMoreLivesViewRefs& offer = *Refs::GetMoreLivesView;
    EXPECT_FALSE(offer.getMoreBtnByAds->GetObject().IsActiveSelf()) << "no video yet";
    EXPECT_TRUE(Dimmed(*offer.getMoreBtnByPurchase)) << "no coins";
    ads.ready = true;
    // The open offer asks about readiness again on this event, so `ready` has to be set first.
    Events::Ads.Loaded.Raise(EnumAdType::Rewarded);
    ASSERT_TRUE(offer.getMoreBtnByAds->GetObject().IsActiveSelf()) << "a loaded video brings the button";
    ASSERT_TRUE(h.Click(*offer.getMoreBtnByAds->btn));
    ASSERT_EQ(ads.shown.back(), EnumAdPlacementType::Lives);
    // The click recorded Lives and this overwrites it with Time. The video that ends next
    // therefore pays no lives, though the lives offer is the one open.
    ads.Show(EnumAdType::Rewarded, EnumAdPlacementType::Time);  // the record says another offer's video ended
    ads.End(true);
    EXPECT_EQ(Datas::Local().lives.livesCount, 0);
    // A new click puts Lives back into the record, so the same watched result now pays.
    ASSERT_TRUE(h.Click(*offer.getMoreBtnByAds->btn));
    ads.End(true);
    EXPECT_EQ(Datas::Local().lives.livesCount, s.livesFroAd);
    EXPECT_FALSE(Views::IsActive(EnumView::GetMoreLives));
    h.Tick(3.0f);
    EXPECT_EQ(Datas::Temp().lives.livesVisible, s.livesFroAd);
    ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
    h.Tick(0.5f);
    EXPECT_TRUE(GAME::GameStatesSystem::Has(EnumGameState::Running)) << "with a life, play plays";
}

// ------------------------------------------------------------------------------------------- pause

TEST(PauseFlow, ThePauseButtonIsThereOnlyWhileALevelRuns) {
    {
        // The inner block destroys this game before the tutorial game below is built, so the two
        // never exist side by side.
        GameHarness h;
        BootWith(h, 6, 5, 0);
        GAME::PauseBtnViewRefs& button = *Refs::PauseBtnView;
        EXPECT_FALSE(Views::IsActive(EnumView::PauseBtn)) << "not in the lobby";
        StartLevel(h);
        EXPECT_TRUE(Views::IsActive(EnumView::PauseBtn));
        EXPECT_TRUE(button.view->IsShown());
        RunOutOfTime(h);
        EXPECT_FALSE(Views::IsActive(EnumView::PauseBtn)) << "the level is over";
        // Calls the button directly instead of through the pointer, which a hidden button might
        // never receive. The handler itself has to refuse once the level is over.
        button.btn->Click();  // even a press that reached it does nothing
        EXPECT_FALSE(Views::IsActive(EnumView::Pause));
    }
    // With no save in the store, the boot goes to the tutorial instead of the lobby.
    GameHarness first;  // a first launch plays the tutorial: no pause there
    first.content.ads.simulatedFillRate = 0.0f;
    first.Boot();
    first.Tick(1.0f);
    ASSERT_TRUE(GAME::GameStatesSystem::Has(EnumGameState::Tutorial));
    EXPECT_FALSE(Views::IsActive(EnumView::PauseBtn));
}

TEST(PauseFlow, PauseStopsTheLevelAndResumeOrEscapeGoesOn) {
    GameHarness h;
    BootWith(h, 6, 5, 0);
    StartLevel(h);
    h.Tick(2.0f);
    ASSERT_TRUE(h.Click(*Refs::PauseBtnView->btn));
    ASSERT_TRUE(Views::IsActive(EnumView::Pause));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // Read after the pause has opened, so the value is already frozen and must be the same three
    // seconds later.
    const int before = Datas::Local().timerSeconds;
    h.Tick(3.0f);
    EXPECT_EQ(Datas::Local().timerSeconds, before);
    ASSERT_TRUE(h.Click(*Refs::PauseView->closeBtn));
    EXPECT_FALSE(Views::IsActive(EnumView::Pause));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    h.Tick(3.0f);
    EXPECT_LT(Datas::Local().timerSeconds, before);

    platform::Input::PressKey(platform::Key::Escape);
    // A key press is noticed while frames run, so each press gets two frames before the view is
    // checked.
    h.Frames(2);
    EXPECT_TRUE(Views::IsActive(EnumView::Pause)) << "Escape pauses";
    platform::Input::PressKey(platform::Key::Escape);
    h.Frames(2);
    EXPECT_FALSE(Views::IsActive(EnumView::Pause)) << "and resumes";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST(PauseFlow, EscapeTypedIntoTheConsoleLeavesTheLevelRunning) {
    GameHarness h;
    BootWith(h, 6, 5, 0);
    StartLevel(h);
    h.Tick(1.0f);
    // The capture flag is static and belongs to no harness, so the test has to turn it off again
    // itself.
    platform::Input::SetTextCaptured(true);  // the console is open
    platform::Input::PressKey(platform::Key::Escape);
    h.Frames(2);
    EXPECT_FALSE(Views::IsActive(EnumView::Pause));
    platform::Input::SetTextCaptured(false);
    platform::Input::PressKey(platform::Key::Escape);
    h.Frames(2);
    EXPECT_TRUE(Views::IsActive(EnumView::Pause)) << "once it is closed, Escape pauses again";
}

// A restart costs one life, so 3 becomes 2. The case of 1 becoming 0 shows that the last life is
// enough to pay and does not open the offer.
struct RestartCase {
    int lives;
    int livesAfter;
};

class PauseRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(PauseRestart, RestartWithALifePaysItAndStartsAgainInOneStep) {
    const RestartCase c = GetParam();
    GameHarness h;
    BootWith(h, 6, c.lives, 0);
    StartLevel(h);
    int restarts = 0;
    // Subscriptions bind a member function to an object, and a local struct cannot reach the
    // test's variables by itself, so it carries a pointer to the counter.
    struct Count {
        int* n;
        void On() { ++*n; }
    } count{&restarts};
    // Declared after `count`, so it is destroyed first and never outlives the object its handler
    // points to.
    platform::Subscriptions subs;
    subs.On<&Count::On>(Events::Levels.RestartLevel, &count);
    h.Tick(3.0f);
    ASSERT_TRUE(h.Click(*Refs::PauseBtnView->btn));
    ASSERT_TRUE(h.Click(*Refs::PauseView->restartBtn));
    // Nothing ticks after the click: the event, the payment, the closed pause view and normal time
    // must all be in place at once. A count of 2 would mean the level restarted twice.
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(Datas::Local().lives.livesCount, c.livesAfter);
    EXPECT_FALSE(Views::IsActive(EnumView::Pause));
    EXPECT_FALSE(Views::IsActive(EnumView::GetMoreLives));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Views::IsActive(EnumView::PauseBtn));
    h.Tick(1.0f);
    EXPECT_TRUE(GAME::GameStatesSystem::Has(EnumGameState::Running));
}

INSTANTIATE_TEST_SUITE_P(Lives, PauseRestart, ::testing::Values(RestartCase{3, 2}, RestartCase{1, 0}));

TEST(PauseFlow, RestartWithNoLifeOpensTheLivesOfferOverThePauseAndPaysNothing) {
    GameHarness h;
    const GAME::LivesSettings& s = h.content.lives;
    // One life for the first restart and exactly the price of a refill, so the second restart
    // finds no life but the offer can be paid.
    BootWith(h, 6, 1, s.livesCost);
    StartLevel(h);
    ASSERT_TRUE(h.Click(*Refs::PauseBtnView->btn));
    ASSERT_TRUE(h.Click(*Refs::PauseView->restartBtn));  // the last life: paid, restarted
    ASSERT_EQ(Datas::Local().lives.livesCount, 0);
    h.Tick(2.0f);
    ASSERT_TRUE(h.Click(*Refs::PauseBtnView->btn));
    ASSERT_TRUE(h.Click(*Refs::PauseView->restartBtn));
    ASSERT_TRUE(Views::IsActive(EnumView::GetMoreLives));
    EXPECT_TRUE(Views::IsActive(EnumView::Pause)) << "the pause view stays beneath";
    EXPECT_EQ(Datas::Local().lives.livesCount, 0);
    // Click returns false when the press does not reach the button, which is how the test sees
    // that the offer covers the view beneath.
    EXPECT_FALSE(h.Click(*Refs::PauseView->closeBtn)) << "the offer's dim covers the pause view";
    ASSERT_TRUE(h.Click(*Refs::GetMoreLivesView->getMoreBtnByPurchase->btn));
    EXPECT_EQ(Datas::Local().lives.livesCount, s.livesForPurchase);
    // In the lobby the shown count waits for flying hearts; here it has to match the saved count
    // right after the purchase.
    EXPECT_EQ(Datas::Temp().lives.livesVisible, s.livesForPurchase) << "no hearts fly during a level";
    EXPECT_FALSE(Views::IsActive(EnumView::GetMoreLives));
    EXPECT_TRUE(Views::IsActive(EnumView::Pause));
    // The offer and the pause view both hold time still, so closing one must leave it at 0 while
    // the other is open.
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "closing the offer does not restart time under the pause view";
    EXPECT_TRUE(Refs::LevelFinishedShadeView->IsShown());
    h.Tick(0.5f);
    ASSERT_TRUE(h.Click(*Refs::PauseView->restartBtn));
    // The purchase only adds lives. The restart is a separate press that takes one of them and
    // lets time run again.
    EXPECT_EQ(Datas::Local().lives.livesCount, s.livesForPurchase - 1);
    EXPECT_FALSE(Views::IsActive(EnumView::Pause));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST(PauseFlow, HomeKeepsTheLevelForTheNextStartAndPaysNothing) {
    GameHarness h;
    BootWith(h, 6, 3, 0);
    StartLevel(h);
    h.Tick(3.0f);
    const int items = static_cast<int>(Datas::Temp().items.size());
    // Taken before leaving, so the resumed level can be compared with what was still to be
    // matched.
    const int unmatched = GameHarness::UnmatchedItems();
    ASSERT_TRUE(h.Click(*Refs::PauseBtnView->btn));
    // Time stands still under the pause view, so this number cannot change before home is pressed.
    const int seconds = Datas::Local().timerSeconds;
    ASSERT_TRUE(h.Click(*Refs::PauseView->lobbyBtn));
    h.Tick(1.0f);
    EXPECT_TRUE(Views::IsActive(EnumView::Lobby));
    EXPECT_FALSE(Views::IsActive(EnumView::Pause));
    EXPECT_FALSE(Views::IsActive(EnumView::PauseBtn));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Datas::Local().lives.livesCount, 3);
    EXPECT_EQ(Datas::Local().timerSeconds, seconds);
    // The pairs still to be played are kept in the saved data, and the next start builds the level
    // from them.
    EXPECT_FALSE(Datas::Local().itemPairsToGenerate.empty());
    StartLevel(h);
    EXPECT_EQ(GameHarness::UnmatchedItems(), unmatched) << "the same items come back";
    // The total may be smaller than before, because pairs matched before leaving need not be made
    // again. The unmatched count has to be equal.
    EXPECT_LE(static_cast<int>(Datas::Temp().items.size()), items);
}

}  // namespace

// ------------------------------------------------------------------------------------ screen shapes

namespace {

// The component's object must have a RectTransform, since the result is used without a check.
platform::Rect ScreenRectOf(const platform::Component& c) {
    return c.GetObject().GetComponent<platform::RectTransform>()->GetScreenRect();
}

// The edges count as inside, so a panel exactly as wide as the screen passes.
bool Within(const platform::Rect& r, float width, float height) {
    return r.min.x >= 0.0f && r.min.y >= 0.0f && r.max.x <= width && r.max.y <= height;
}

TEST(OffersFlow, EveryPopUpAndItsWayOutStayOnScreenFrom3By4To9By21AndShrinkOnlyWhenTooTall) {
    // The screen size is static and shared with the other tests, so it is put back at the end. An
    // ASSERT directly in this body would return before that, which is why the checks here use
    // EXPECT.
    const int savedWidth = platform::Screen::width;
    const int savedHeight = platform::Screen::height;
    struct Shape {
        int width, height;
        bool shrinks;
    };
    // 3:4, 9:16, 9:21, and a window shorter than any phone (a desktop window dragged flat).
    for (const Shape shape : {Shape{1080, 1440, false}, Shape{1080, 1920, false}, Shape{1080, 2520, false},
                              Shape{1080, 900, true}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        // Set before the harness is built, so the scenes are laid out for this shape from the
        // start.
        platform::Screen::width = shape.width;
        platform::Screen::height = shape.height;
        GameHarness h;
        BootWith(h, 6, 5, 0);
        if (shape.shrinks) {  // the lobby is laid out for phones: its play button is off this window
            // Raising the event starts the level without the pointer, which could not reach a
            // button outside the window.
            Events::Levels.StartLevel.Raise();
            h.Tick(1.5f);
        } else {
            StartLevel(h);
        }
        const float w = static_cast<float>(shape.width), ht = static_cast<float>(shape.height);
        struct PopUp {
            EnumView view;
            const platform::ViewPanel* panel;
            const platform::Button* wayOut;
        };
        // Built anew for each shape, because the pointers belong to the scenes of the game just
        // booted.
        const PopUp popUps[] = {
            {EnumView::Pause, Refs::PauseView->view, Refs::PauseView->closeBtn},
            {EnumView::GetMoreLives, Refs::GetMoreLivesView->view, Refs::GetMoreLivesView->closeBtn},
            {EnumView::GetMoreHints, Refs::GetMoreHintsView->view, Refs::GetMoreHintsView->closeBtn},
            {EnumView::TimeIsUp, Refs::TimeIsUpView->view, Refs::TimeIsUpView->closeBtn},
        };
        for (const PopUp& p : popUps) {
            SCOPED_TRACE(GAME::ToString(p.view));
            // Shown directly, since only the layout matters here. The tick lets the opening
            // animation finish, so the panel is measured at rest.
            Views::Show(p.view);
            h.Tick(0.6f);
            EXPECT_TRUE(Within(ScreenRectOf(*p.panel), w, ht));
            EXPECT_TRUE(Within(ScreenRectOf(*p.wayOut), w, ht));
            // The fitting scale sits on the panel's parent, so reading the panel's own scale would
            // miss it.
            const float scale = p.panel->GetTransform().GetParent()->localScale.x;
            if (shape.shrinks)
                EXPECT_LT(scale, 1.0f);
            else
                EXPECT_EQ(scale, 1.0f) << "a pop-up that fits keeps its size";
            Views::Hide(p.view);
            // Closing the time-is-up offer can bring up the failed view, which would otherwise
            // still be open when this shape ends.
            if (Views::IsActive(EnumView::LevelFailed))
                Views::Hide(EnumView::LevelFailed);  // after time-is-up
            h.Tick(0.6f);
        }
    }
    platform::Screen::width = savedWidth;
    platform::Screen::height = savedHeight;
}

}  // namespace
