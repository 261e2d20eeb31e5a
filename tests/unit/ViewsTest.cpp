// The view registry and the view-system pattern, including why the registry must be the first
// handler on Views.Show and Views.Hide.

#include <gtest/gtest.h>

#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Views.h"
#include "core/ViewsBaseSystem.h"
#include "platform/engine/Engine.h"

namespace {

using GAME::EnumView;
using GAME::Events;
using GAME::Views;
using V = EnumView;

// Logs events in the order they reach this object. The handlers are bound to its address, so it
// must stay in place while subscribed.
struct Raised {
    std::vector<std::pair<char, V>> log;
    platform::Subscriptions subs;
    Raised() {
        subs.On<&Raised::Show>(Events::Views.Show, this);
        subs.On<&Raised::Hide>(Events::Views.Hide, this);
        subs.On<&Raised::Refresh>(Events::Views.Refresh, this);
    }
    void Show(V v) { log.push_back({'S', v}); }
    void Hide(V v) { log.push_back({'H', v}); }
    void Refresh(V v) { log.push_back({'R', v}); }
};

// A menu shown while the lobby is, the way the lobby's menus follow it.
class MenuViewSystem : public GAME::ViewSystem {
public:
    bool panelShown = false;
    int refreshes = 0;

protected:
    // The span points into a static array, so it stays valid after the return; a plain local array
    // would dangle.
    std::span<const V> DependsOn() const override {
        static constexpr V deps[] = {V::Lobby};
        return deps;
    }
    // The result hangs on the active list at the moment of the call: with the lobby in it TopMenu
    // is shown or refreshed, without it TopMenu is hidden, which raises nothing if it was not
    // active.
    void TryDraw() override { Views::Draw(V::TopMenu, Views::IsActive(V::Lobby)); }
    void OnShow(V v) override {
        if (v == V::TopMenu) panelShown = true;
    }
    void OnHide(V v) override {
        if (v == V::TopMenu) panelShown = false;
    }
    void OnRefresh(V v) override {
        if (v == V::TopMenu) ++refreshes;
    }
};

class ViewsTest : public ::testing::Test {
protected:
    // Runs before each test body, because active() reads the list through Datas.
    void SetUp() override { engine.CreateObject("datas").AddComponent<GAME::Datas>(); }
    std::vector<V>& active() { return GAME::Datas::Temp().activeViews; }
    platform::Engine engine;
};

TEST_F(ViewsTest, DrawIsIdempotent) {
    engine.CreateObject("base").AddComponent<GAME::ViewsBaseSystem>();
    Raised r;
    Views::Draw(V::Timer, true);
    Views::Draw(V::Timer, true);
    using L = std::vector<std::pair<char, V>>;
    // R precedes S because the registry subscribed before r: its Show handler raises the nested
    // Refresh before r's own Show handler gets its turn.
    EXPECT_EQ(r.log, (L{{'R', V::Timer}, {'S', V::Timer}, {'R', V::Timer}}))
        << "first Draw shows (the registry refreshes inside the Show), the second only refreshes";
    r.log.clear();
    Views::Draw(V::Pause, false);
    EXPECT_TRUE(r.log.empty()) << "hiding an inactive view raises nothing";
    Views::Draw(V::Timer, false);
    EXPECT_EQ(r.log, (L{{'R', V::Timer}, {'H', V::Timer}}));
    EXPECT_TRUE(active().empty());
}

TEST_F(ViewsTest, ShowingTwiceKeepsOneEntryAndHidingAnInactiveViewChangesNothing) {
    engine.CreateObject("base").AddComponent<GAME::ViewsBaseSystem>();
    Views::Show(V::Lobby);
    Views::Show(V::Lives);
    Views::Show(V::Lobby);
    // The repeated Show leaves Lobby in its first position instead of moving it behind Lives.
    EXPECT_EQ(active(), (std::vector<V>{V::Lobby, V::Lives}));
    Views::Hide(V::Settings);
    EXPECT_EQ(active(), (std::vector<V>{V::Lobby, V::Lives}));
}

TEST_F(ViewsTest, DependentViewFollowsOnlyWhenTheRegistryIsFirst) {
    {
        engine.CreateObject("base").AddComponent<GAME::ViewsBaseSystem>();
        auto& menu = engine.CreateObject("menu").AddComponent<MenuViewSystem>();
        Views::Show(V::Lobby);
        EXPECT_TRUE(menu.panelShown);
        EXPECT_EQ(active(), (std::vector<V>{V::Lobby, V::TopMenu}));
        EXPECT_GE(menu.refreshes, 1);
        // Only Lobby is hidden here. The registry drops it first, so the menu then finds it
        // inactive and hides TopMenu itself, which empties the list.
        Views::Hide(V::Lobby);
        EXPECT_FALSE(menu.panelShown);
        EXPECT_TRUE(active().empty());
        // Left alive, this first registry would still run ahead of menu2 and spoil the reversed
        // order set up below.
        engine.Destroy(*engine.Find("base"));
        engine.Destroy(*engine.Find("menu"));
    }
    // Registered the other way round, the menu reads the list before the lobby is in it.
    auto& menu = engine.CreateObject("menu2").AddComponent<MenuViewSystem>();
    engine.CreateObject("base2").AddComponent<GAME::ViewsBaseSystem>();
    // The menu asks for TopMenu to be hidden, a no-op, and then the registry adds Lobby; nothing
    // afterwards makes the menu draw again.
    Views::Show(V::Lobby);
    EXPECT_FALSE(menu.panelShown);
    EXPECT_EQ(active(), (std::vector<V>{V::Lobby}));
}

}  // namespace
