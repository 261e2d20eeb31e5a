// Rewarded videos on the real scenes with our simulated network, played through the pointer: the
// time-is-up offer's video plays on the full-screen card (which takes every touch), runs out its
// countdown while game time stands still, and pays by continuing the level; each failure the console
// can switch on (no fill, a failed display, an early close, a client that never calls back) ends with
// the offer still usable and the game going on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdVideoCardRefs.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/Views.h"
#include "economy/GetMoreBtnRefs.h"
#include "harness/GameHarness.h"
#include "levels/LevelFailedViewRefs.h"
#include "levels/LobbyRefs.h"
#include "levels/TimeIsUpViewRefs.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"

namespace {

using GAME::Datas;
using GAME::EnumGameState;
using GAME::EnumView;
using GAME::Events;
using GAME::Refs;
using GAME::Views;
using GAME::test::GameHarness;
using Bools = std::vector<bool>;

struct AdsLog {
    Bools displayed, watched;
    int loaded = 0;
    platform::Subscriptions subs;
    AdsLog() {
        subs.On<&AdsLog::Displayed>(Events::Ads.Displayed, this);
        subs.On<&AdsLog::Watched>(Events::Ads.Watched, this);
        subs.On<&AdsLog::Loaded>(Events::Ads.Loaded, this);
    }
    void Displayed(bool d) { displayed.push_back(d); }
    void Watched(bool w) { watched.push_back(w); }
    void Loaded(GAME::EnumAdType) { ++loaded; }
};

bool CardShown() {
    return Refs::AdVideoCard && Refs::AdVideoCard->view->IsShown();
}
bool Active(const platform::Component* c) {
    return c && c->GetObject().IsActiveInHierarchy();
}

// A player past the tutorial with no coins, so only a video can buy time; levels last a few seconds.
struct Player {
    void Boot() {
        h.content.timer.secondsPerItemPair = 0.5f;
        h.BootWith(h.SavedPlayer(2));
        h.Tick(0.5f);
        ASSERT_TRUE(Views::IsActive(EnumView::Lobby));
    }
    // Starts a level and lets its time run out; the offer is up when a video is ready.
    void FailALevel() {
        ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
        h.Tick(1.5f);
        h.Tick(static_cast<float>(Datas::Local().timerSeconds) + 1.5f);
        ASSERT_TRUE(GAME::GameStatesSystem::Has(EnumGameState::LevelFailed));
    }
    static platform::Button& VideoButton() { return *Refs::TimeIsUpView->getMoreBtnByAd->btn; }

    GameHarness h;
    AdsLog log;
};

class AdsFlow : public ::testing::Test, protected Player {
protected:
    void SetUp() override { Boot(); }
};

TEST_F(AdsFlow, AVideoPlaysOnTheCardInRealTimeAndItsRewardContinuesTheLevel) {
    ASSERT_NO_FATAL_FAILURE(FailALevel());
    ASSERT_TRUE(Views::IsActive(EnumView::TimeIsUp));
    ASSERT_TRUE(Active(&VideoButton())) << "the video loaded during the level";
    ASSERT_TRUE(h.Click(VideoButton()));
    h.Tick(0.5f);
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(log.displayed, Bools{true});
    EXPECT_EQ(platform::Time::TimeScale(), 0.0f) << "the offer keeps game time stopped";
    EXPECT_FALSE(h.Click(*Refs::TimeIsUpView->closeBtn)) << "the card covers the game";

    GAME::AdVideoCardRefs& card = *Refs::AdVideoCard;
    ASSERT_TRUE(h.Click(*card.clickBtn));
    h.Tick(1.5f);
    EXPECT_TRUE(Datas::Temp().ads.lastAdClicked) << "a tap on the card is a click";
    EXPECT_EQ(card.countdownText->text, "Reward in 3");
    EXPECT_TRUE(Active(card.skipBtn));
    EXPECT_FALSE(Active(card.closeBtn));
    h.Tick(3.0f);
    EXPECT_EQ(card.countdownText->text, "Reward earned!");
    EXPECT_FALSE(Active(card.skipBtn));
    ASSERT_TRUE(Active(card.closeBtn));
    EXPECT_TRUE(log.watched.empty()) << "watched only when it closes";
    ASSERT_TRUE(h.Click(*card.closeBtn));
    h.Tick(0.5f);
    EXPECT_EQ(log.watched, Bools{true});
    EXPECT_FALSE(CardShown());
    EXPECT_TRUE(GAME::GameStatesSystem::Has(EnumGameState::Running)) << "the level goes on";
    EXPECT_FALSE(Views::IsActive(EnumView::TimeIsUp));
}

// Each way a video can fail: it reports not watched once, the card goes, and the offer can still be
// closed into the level-failed view.
TEST(AdsFlowFailures, EveryFailureEndsNotWatchedWithTheOfferStillUsable) {
    const struct {
        const char* command;  // "" presses the card's skip button instead
        float seconds;        // until the outcome
        Bools displayed;
    } rows[] = {
        {"ads fail-display", 0.5f, {false}},
        {"ads close-early", 4.0f, {true}},
        {"", 1.0f, {true}},
        {"ads never-hide", 13.0f, {}},  // the client says nothing: the wait times out
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(*row.command ? row.command : "skip");
        Player p;
        ASSERT_NO_FATAL_FAILURE(p.Boot());
        if (*row.command) {
            EXPECT_EQ(p.h.console.Run(row.command).rfind("ads: ", 0), 0u);
        }
        ASSERT_NO_FATAL_FAILURE(p.FailALevel());
        ASSERT_TRUE(Active(&Player::VideoButton()));
        ASSERT_TRUE(p.h.Click(Player::VideoButton()));
        p.h.Tick(0.5f);
        if (!*row.command) {
            ASSERT_TRUE(p.h.Click(*Refs::AdVideoCard->skipBtn));
        }
        p.h.Tick(row.seconds);
        EXPECT_EQ(p.log.watched, Bools{false});
        EXPECT_EQ(p.log.displayed, row.displayed);
        EXPECT_FALSE(CardShown());
        ASSERT_TRUE(Views::IsActive(EnumView::TimeIsUp));
        ASSERT_TRUE(p.h.Click(*Refs::TimeIsUpView->closeBtn));
        p.h.Tick(0.5f);
        EXPECT_TRUE(Views::IsActive(EnumView::LevelFailed));
    }
}

TEST_F(AdsFlow, WithoutFillNoVideoIsOfferedAndTheFailedViewFollowsAtOnce) {
    EXPECT_EQ(h.console.Run("ads fill off"), "ads: fill off (every load fails: no fill)");
    ASSERT_NO_FATAL_FAILURE(FailALevel());
    EXPECT_EQ(log.loaded, 0);
    EXPECT_FALSE(Views::IsActive(EnumView::TimeIsUp)) << "no coins and no video: nothing to offer";
    EXPECT_TRUE(Views::IsActive(EnumView::LevelFailed));
    const std::string status = h.console.Run("ads status");
    EXPECT_NE(status.find("fill off"), std::string::npos) << status;
    EXPECT_EQ(status.find(h.content.ads.sdkKey), std::string::npos) << "the key stays secret: " << status;
}

}  // namespace
