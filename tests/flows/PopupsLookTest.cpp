// What a player sees of the lobby and the pop-ups: the lobby is its own screen (the box stays behind
// it) and names the level Play starts; every pop-up card is dimmed from what lies under it; on a
// window too short for a card the card shrinks so that its title and buttons stay on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Enums.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "core/Views.h"
#include "economy/CoinsViewRefs.h"
#include "economy/GetMoreHintsViewRefs.h"
#include "economy/GetMoreLivesViewRefs.h"
#include "economy/LivesViewRefs.h"
#include "economy/PlayerLevelViewRefs.h"
#include "harness/Found.h"
#include "harness/GameHarness.h"
#include "harness/PhoneShapes.h"
#include "levels/LevelCompleteViewRefs.h"
#include "levels/LevelFailedViewRefs.h"
#include "levels/LobbyRefs.h"
#include "levels/PauseViewRefs.h"
#include "levels/TimeIsUpViewRefs.h"
#include "platform/input/Camera.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ViewPanel.h"
#include "rewards/CollectStuffEffectRefs.h"
#include "rewards/RewardViewRefs.h"
#include "sideviews/RateUsViewRefs.h"
#include "sideviews/SettingsViewRefs.h"

namespace {

using GAME::EnumView;
using GAME::Refs;
using GAME::Views;
using GAME::test::GameHarness;
using GAME::test::Inside;
using GAME::test::ScreenRectOf;
using platform::Rect;
using platform::Vec2;

platform::Rect Window() {
    return Rect{Vec2(0.0f), Vec2(static_cast<float>(platform::Screen::width),
                                 static_cast<float>(platform::Screen::height))};
}

bool CoversWindow(const platform::Graphic& g) {
    const Rect r = ScreenRectOf(g);
    const Rect w = Window();
    return r.min.x <= w.min.x + 0.5f && r.min.y <= w.min.y + 0.5f && r.max.x >= w.max.x - 0.5f &&
           r.max.y >= w.max.y - 0.5f;
}

bool Under(const platform::Transform& t, const platform::Transform& root) {
    for (const platform::Transform* at = &t; at; at = at->GetParent())
        if (at == &root) return true;
    return false;
}

// The layer a graphic is drawn in: its nearest canvas that sorts on its own (a counter lifted over
// the pop-ups on purpose is a layer of its own).
std::string LayerName(const platform::Transform& t) {
    for (const platform::Transform* at = &t; at; at = at->GetParent())
        if (const auto* canvas = at->GetObject().GetComponent<platform::Canvas>())
            if (canvas->IsSortingRoot()) return at->GetObject().name;
    return "";
}

void BootIntoTheLobby(GameHarness& h, int won = 1) {
    h.BootWith(h.SavedPlayer(won));
    h.Tick(0.5f);
}

// A pop-up as the game raises it, and the panel that carries its card.
struct Popup {
    const char* name;
    EnumView view;
    bool inLevel;  // raised while a level runs (else from the lobby)
    platform::ViewPanel* (*panel)();
    platform::Button* (*thenClick)() = nullptr;  // pressed once the view is up, to reach the pop-up
};

const Popup kPopups[] = {
    {"level complete", EnumView::LevelComplete, true, [] { return Refs::LevelCompleteView->view; }},
    {"time is up", EnumView::TimeIsUp, true, [] { return Refs::TimeIsUpView->view; }},
    {"level failed", EnumView::TimeIsUp, true, [] { return Refs::LevelFailedView->view; },
     [] { return Refs::TimeIsUpView->closeBtn; }},
    {"pause", EnumView::Pause, true, [] { return Refs::PauseView->view; }},
    {"get more lives", EnumView::GetMoreLives, false, [] { return Refs::GetMoreLivesView->view; }},
    {"get more hints", EnumView::GetMoreHints, true, [] { return Refs::GetMoreHintsView->view; }},
    {"settings", EnumView::Settings, false, [] { return Refs::SettingsView->view; }},
    {"rate us", EnumView::RateUs, false, [] { return Refs::RateUsView->view; }},
    {"reward", EnumView::Reward, false, [] { return Refs::RewardView->view; }},
};

void Raise(GameHarness& h, const Popup& p) {
    if (p.inLevel) {
        ASSERT_TRUE(h.Click(*Refs::Lobby->startLevelBtn));
        h.Tick(0.5f);
    }
    Views::Show(p.view);
    h.Tick(1.0f);
    if (p.thenClick) {
        ASSERT_TRUE(h.Click(*p.thenClick()));
        h.Tick(1.0f);
    }
}

// A fresh game past the tutorial with the pop-up up; `order` gets what is drawn, in drawing order.
platform::ViewPanel& RaiseOnItsOwn(GameHarness& h, const Popup& p, std::vector<platform::Graphic*>& order) {
    BootIntoTheLobby(h);
    Raise(h, p);
    platform::Canvas::CollectDrawOrder(order);
    return *p.panel();
}

TEST(PopupsLook, TheLobbyIsItsOwnScreenAndNamesTheLevelPlayStarts) {
    GAME::test::ForEachPhoneShape([](int) {
        GameHarness h;
        BootIntoTheLobby(h, 4);
        const platform::ViewPanel& lobby = *Refs::Lobby->view;
        const auto& backdrop =
            GAME::test::Found(lobby.GetObject().GetComponent<platform::Image>(), "lobby backdrop");
        EXPECT_TRUE(CoversWindow(backdrop));
        EXPECT_GE(backdrop.EffectiveAlpha(), 1.0f) << "the box must not show through the lobby";
        const platform::Text& level = GAME::test::Found(Refs::Lobby->levelText, "Level N on Play");
        EXPECT_EQ(level.text, "Level 5");
        EXPECT_TRUE(Under(level.GetTransform(), Refs::Lobby->startLevelBtn->GetTransform()));

        // Won one more, back in the lobby: the button names the next one.
        GAME::Datas::Local().completeLevelsCount = 5;
        Views::Hide(EnumView::Lobby);
        h.Tick(0.5f);
        Views::Show(EnumView::Lobby);
        h.Tick(0.5f);
        EXPECT_EQ(level.text, "Level 6");
    });
}

TEST(PopupsLook, TheRewardsPlusNRiseBesideTheCounterTheyFill) {
    GAME::test::ForEachPhoneShape([](int) {
        GameHarness h;
        BootIntoTheLobby(h);
        GAME::Events::CollectStuff.Raise(GAME::EnumStuff::Lives, 1);
        GAME::Events::CollectStuff.Raise(GAME::EnumStuff::CoinsAtLobby, 50);
        h.Tick(0.3f);
        auto& refs = GAME::test::Found(Refs::CollectStuffEffects, "collect refs");
        const Rect lives = ScreenRectOf(*Refs::LivesView->btn);
        const Rect coins = ScreenRectOf(*Refs::CoinsView->btn);
        const Rect bar = ScreenRectOf(*Refs::PlayerLevelView->fillImage);
        const Rect life = ScreenRectOf(*GAME::FindStuffRefs(refs, GAME::EnumStuff::Lives)->coinsAddedText);
        const Rect coin =
            ScreenRectOf(*GAME::FindStuffRefs(refs, GAME::EnumStuff::CoinsAtLobby)->coinsAddedText);
        for (const Rect& text : {life, coin}) {
            // The text's own rectangle is wider than its glyphs: its middle third stands for them.
            const float third = (text.max.x - text.min.x) / 3.0f;
            const Rect glyphs{Vec2(text.min.x + third, text.min.y), Vec2(text.max.x - third, text.max.y)};
            EXPECT_FALSE(GAME::test::Overlap(glyphs, bar)) << "lands on the player-level bar";
        }
        const float lifeMiddle = (life.min.y + life.max.y) * 0.5f;
        EXPECT_GT(lifeMiddle, lives.min.y);
        EXPECT_LT(lifeMiddle, lives.max.y) << "beside the lives counter";
        EXPECT_GT((life.min.x + life.max.x) * 0.5f, lives.max.x) << "to its right";
        EXPECT_LT((life.min.x + life.max.x) * 0.5f, coins.min.x) << "left of the coin counter";
        EXPECT_LT(coin.max.y, coins.max.y) << "the coins' under their counter";
    });
}

TEST(PopupsLook, EveryPopupIsDimmedFromTheLevelAndTheLobbyUnderIt) {
    // The canvases of the lobby and the running level: a pop-up's dim must lie over all of them.
    const std::vector<std::string> under = {"GameUi", "EconomyUi", "StarsUi", "ChestsUi", "PauseButtonUi"};
    for (const Popup& p : kPopups) {
        SCOPED_TRACE(p.name);
        GameHarness h;
        std::vector<platform::Graphic*> order;
        platform::ViewPanel& panel = RaiseOnItsOwn(h, p, order);
        ASSERT_TRUE(panel.GetObject().IsActiveInHierarchy());
        // The card: the first thing of the pop-up drawn that does not fill the window.
        std::size_t card = order.size();
        for (std::size_t i = 0; i < order.size() && card == order.size(); ++i)
            if (Under(order[i]->GetTransform(), panel.GetTransform()) && !CoversWindow(*order[i])) card = i;
        ASSERT_LT(card, order.size());
        std::size_t lastUnder = 0;
        for (std::size_t i = 0; i < order.size(); ++i)
            for (const std::string& name : under)
                if (LayerName(order[i]->GetTransform()) == name) lastUnder = i;
        bool dimmed = false;
        for (std::size_t i = lastUnder + 1; i < card; ++i)
            dimmed = dimmed || (CoversWindow(*order[i]) && order[i]->EffectiveAlpha() >= 0.6f);
        EXPECT_TRUE(dimmed)
            << "no dim of alpha 0.6 or more over the whole window between the level and the card";
    }
}

TEST(PopupsLook, OnAShortWindowEveryPopupKeepsItsTitleAndButtonsOnScreen) {
    const GAME::test::ScreenSize shortWindow(600, 400);
    for (const Popup& p : kPopups) {
        SCOPED_TRACE(p.name);
        GameHarness h;
        std::vector<platform::Graphic*> order;
        platform::ViewPanel& panel = RaiseOnItsOwn(h, p, order);
        ASSERT_TRUE(panel.GetObject().IsActiveInHierarchy());
        int checked = 0;
        for (platform::Graphic* g : order) {
            if (!Under(g->GetTransform(), panel.GetTransform()) || CoversWindow(*g)) continue;
            const bool isText = dynamic_cast<platform::Text*>(g) != nullptr;
            if (!isText && !g->GetObject().GetComponent<platform::Button>()) continue;
            ++checked;
            EXPECT_TRUE(Inside(ScreenRectOf(*g), Window())) << g->GetObject().name << " leaves the window";
        }
        EXPECT_GT(checked, 0) << "the pop-up shows a title or a button";
    }
}

}  // namespace
