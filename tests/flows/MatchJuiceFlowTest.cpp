// A match's payoff and the timer's last seconds on the real scenes, played through the pointer: the
// rising label reads "+1" with the multiplier the match was worth while a chain runs, the bursts stand
// still while the game is paused and leave nothing behind when the level ends under them; the timer
// pill turns red and pulses in the last ten seconds and calms down after a continue or a restart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "core/Views.h"
#include "economy/GetMoreBtnRefs.h"
#include "economy/StarsMultiplierViewRefs.h"
#include "harness/GameHarness.h"
#include "items/MatchBurstSystem.h"
#include "levels/LevelFailedViewRefs.h"
#include "levels/LevelsRefs.h"
#include "levels/LobbyRefs.h"
#include "levels/PauseViewRefs.h"
#include "levels/TimeIsUpViewRefs.h"
#include "levels/TimerViewRefs.h"
#include "platform/engine/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleEffect.h"

namespace {

using GAME::Datas;
using GAME::EnumView;
using GAME::Events;
using GAME::MatchBurstSlot;
using GAME::MatchBurstSystem;
using GAME::Refs;
using GAME::Views;
using GAME::test::GameHarness;

bool SameColour(const platform::Color& a, const platform::Color& b) {
    return glm::all(glm::epsilonEqual(glm::vec4(a), glm::vec4(b), 1e-4f));
}

// One run of the game in a level. Built per case: a fresh harness leaves the hub clean.
class Level {
public:
    Level() { subs.On<&Level::OnMatched>(Events::Items.Matched, this); }
    // A player past the tutorial with `completed` levels won, in a level; items have settled.
    void Play(int completed, int coins = 0) {
        GAME::LocalData saved = h.SavedPlayer(completed);
        saved.coins = coins;
        h.BootWith(saved);
        h.Tick(0.5f);
        ASSERT_TRUE(Views::IsActive(EnumView::Lobby));
        ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
        h.Tick(1.5f);
        platform::GameObject* hole = h.Engine().Find("StarsLaunchPoint");
        ASSERT_NE(hole, nullptr);
        burst = hole->GetComponent<MatchBurstSystem>();
        ASSERT_NE(burst, nullptr);
        ASSERT_NE(burst->sparkles, nullptr);
    }
    // Drags items onto the hole until one more pair has matched; a frame later its burst is up.
    void MatchOnePair() {
        const int before = matched;
        for (int turn = 0; turn < 20 && matched == before; ++turn) {
            const int id = GameHarness::NextItemToDrag(turn);
            ASSERT_GE(id, 0);
            h.Drag(id, Refs::Levels->holeCenter->GetPosition(), 0.3f);
            for (int f = 0; f < 30 && matched == before; ++f) h.Frames(1);  // it settles over the hole
        }
        ASSERT_GT(matched, before);
        h.Frames(1);
    }
    // The burst started last (the youngest in flight).
    const MatchBurstSlot* Youngest() const {
        const MatchBurstSlot* young = nullptr;
        for (const MatchBurstSlot& s : burst->slots)
            if (s.age >= 0.0f && (!young || s.age < young->age)) young = &s;
        return young;
    }
    void ExpectNothingLeft(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(burst->ActiveCount(), 0);
        EXPECT_EQ(burst->sparkles->AliveCount(), 0);
        for (const MatchBurstSlot& s : burst->slots) EXPECT_FALSE(s.root->IsActiveInHierarchy());
    }

    void OnMatched() { ++matched; }

    GameHarness h;
    MatchBurstSystem* burst = nullptr;
    int matched = 0;
    platform::Subscriptions subs;
};

TEST(MatchJuiceFlow, EachMatchRisesPlusOneWithTheMultiplierItWasWorthWhileAChainRuns) {
    struct Case {
        int completed;
        std::vector<std::string> times;  // the "x{n}" beside "+1", match by match
    };
    // Level 2 earns one star a match; from level 4 a chain of three is worth 1, 2 and 3 stars.
    for (const Case& c : {Case{1, {"", "", ""}}, Case{3, {"", "x2", "x3"}}}) {
        SCOPED_TRACE(c.completed);
        Level l;
        l.Play(c.completed);
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            SCOPED_TRACE(i);
            l.MatchOnePair();
            const MatchBurstSlot* slot = l.Youngest();
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->plus->text, "+1");
            EXPECT_EQ(slot->times->text, c.times[i]);
            EXPECT_TRUE(slot->root->IsActiveInHierarchy());
            EXPECT_GT(l.burst->sparkles->AliveCount(), 0);
        }
        l.h.Tick(1.5f);
        l.ExpectNothingLeft("after the bursts have played out");
    }
}

TEST(MatchJuiceFlow, TheDialGrowsAndItsRingDrainsWithTheChain) {
    Level l;
    l.Play(3);
    const GAME::StarsMultiplierViewRefs& dial = *Refs::StarsMultiplierView;
    ASSERT_NE(dial.body, nullptr);
    ASSERT_NE(dial.drainRing, nullptr);
    EXPECT_FLOAT_EQ(dial.drainRing->fillAmount, 0.0f) << "no ring at 1X";
    l.MatchOnePair();
    l.MatchOnePair();  // 3X
    l.h.Tick(0.6f);
    const float grown = dial.body->localScale.x;
    EXPECT_GT(grown, 1.05f);
    EXPECT_GT(dial.drainRing->fillAmount, 0.5f);
    EXPECT_FALSE(SameColour(dial.drainRing->color, dial.look.stepColors.front())) << "3X has its own colour";
    l.h.Tick(12.0f);  // the chain runs out
    EXPECT_EQ(Datas::Temp().stars.starsMultiplier, 1);
    EXPECT_FLOAT_EQ(dial.drainRing->fillAmount, 0.0f);
    EXPECT_NEAR(dial.body->localScale.x, 1.0f, 0.01f) << "back to its calm size";
}

TEST(MatchJuiceFlow, APauseHoldsABurstAndLeavingTheLevelClearsIt) {
    Level l;
    l.Play(1);
    l.MatchOnePair();
    l.h.Tick(0.1f);
    ASSERT_TRUE(l.h.Click(*Refs::PauseBtnView->btn));
    l.h.Tick(0.1f);
    ASSERT_TRUE(Views::IsActive(EnumView::Pause));
    ASSERT_GT(l.burst->ActiveCount(), 0);
    const float age = l.Youngest()->age;
    const int sparkles = l.burst->sparkles->AliveCount();
    l.h.Tick(2.0f);
    EXPECT_EQ(l.Youngest() ? l.Youngest()->age : -1.0f, age) << "game time stands still";
    EXPECT_EQ(l.burst->sparkles->AliveCount(), sparkles);
    ASSERT_TRUE(l.h.Click(*Refs::PauseView->lobbyBtn));
    l.h.Tick(1.0f);
    ASSERT_TRUE(Views::IsActive(EnumView::Lobby));
    l.ExpectNothingLeft("in the lobby");
}

TEST(MatchJuiceFlow, ALevelLostUnderABurstLeavesNothingBehind) {
    Level l;
    l.Play(1);
    // A long label, so the burst is surely in the air when the time runs out.
    l.burst->look.labelTime = 30.0f;
    const int first = GameHarness::NextItemToDrag();
    ASSERT_TRUE(l.h.Drag(first, Refs::Levels->holeCenter->GetPosition(), 0.3f));
    l.h.Tick(0.5f);
    Datas::Local().timerSeconds = 2;
    l.MatchOnePair();
    ASSERT_GT(l.burst->ActiveCount(), 0);
    l.h.Tick(3.0f);
    ASSERT_TRUE(Views::IsActive(EnumView::TimeIsUp));
    l.ExpectNothingLeft("once the level is lost");
}

TEST(MatchJuiceFlow, TheTimerPillTurnsRedAndPulsesInTheLastTenSecondsAndCalmsAfterAContinueOrARestart) {
    for (bool continued : {true, false}) {
        SCOPED_TRACE(continued ? "continued" : "restarted");
        Level l;
        l.Play(1, 1000);
        Datas::Temp().coinsVisible = 1000;
        GAME::TimerViewRefs& timer = *Refs::TimerView;
        ASSERT_NE(timer.pill, nullptr);
        const platform::Color calmPill = timer.pill->color;
        const platform::Color calmText = timer.timerText->color;
        ASSERT_GT(Datas::Local().timerSeconds, 12);
        EXPECT_FALSE(SameColour(calmPill, timer.warning.pillColor));
        l.h.Tick(static_cast<float>(Datas::Local().timerSeconds - 11));
        EXPECT_EQ(timer.timerText->text, "00:11");
        EXPECT_TRUE(SameColour(timer.pill->color, calmPill));
        EXPECT_FLOAT_EQ(timer.pulse->localScale.x, 1.0f);

        l.h.Tick(1.05f);
        EXPECT_EQ(timer.timerText->text, "00:10");
        EXPECT_TRUE(SameColour(timer.pill->color, timer.warning.pillColor));
        EXPECT_TRUE(SameColour(timer.timerText->color, timer.warning.textColor));
        float largest = 1.0f;
        for (int f = 0; f < 60; ++f) {
            l.h.Frames(1);
            largest = std::max(largest, timer.pulse->localScale.x);
        }
        EXPECT_GT(largest, 1.0f + (timer.warning.pulseScale - 1.0f) * 0.8f) << "it pulses";
        EXPECT_LE(largest, timer.warning.pulseScale + 1e-4f);

        l.h.Tick(11.0f);
        ASSERT_TRUE(Views::IsActive(EnumView::TimeIsUp));
        if (continued) {
            ASSERT_TRUE(l.h.Click(*Refs::TimeIsUpView->getMoreBtnByPurchase->btn));
        } else {
            ASSERT_TRUE(l.h.Click(*Refs::TimeIsUpView->closeBtn));
            l.h.Tick(1.0f);
            ASSERT_TRUE(Views::IsActive(EnumView::LevelFailed));
            ASSERT_TRUE(l.h.Click(*Refs::LevelFailedView->restartBtn));
        }
        l.h.Tick(1.5f);
        ASSERT_GT(Datas::Local().timerSeconds, 10);
        EXPECT_TRUE(SameColour(timer.pill->color, calmPill));
        EXPECT_TRUE(SameColour(timer.timerText->color, calmText));
        EXPECT_FLOAT_EQ(timer.pulse->localScale.x, 1.0f);
    }
}

}  // namespace
