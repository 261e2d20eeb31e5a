// Every view the game can show has an owner in the game scene: a system that shows its panel when the
// view is shown and hides it again when the view is hidden. A view raised with no owner stays in the
// list of active views for good (and with it whatever follows it: a stopped timer, a coin counter), so
// this walks every member of EnumView, including any added later.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Enums.h"
#include "core/LocalDataJson.h"
#include "core/Refs.h"
#include "core/Views.h"
#include "harness/GameHarness.h"
#include "levels/LobbyRefs.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewPanel.h"

namespace {

using GAME::EnumView;
using GAME::Views;
using GAME::test::GameHarness;

// Views the game never shows yet: no button raises them (the settings button is inert). Give one an
// owner and take it off this list.
constexpr EnumView kNotShownYet[] = {EnumView::RateUs, EnumView::Settings};
// Views drawn on another view's panel (their host): shown with it, and hidden with it.
constexpr std::pair<EnumView, EnumView> kOnTheirHost[] = {{EnumView::Lives, EnumView::TopMenu},
                                                          {EnumView::CoinsAtLobby, EnumView::TopMenu},
                                                          {EnumView::StarsChest, EnumView::Lobby},
                                                          {EnumView::LevelsChest, EnumView::Lobby},
                                                          {EnumView::PlayerLevel, EnumView::Lobby}};
// The player-level bar stays listed when the lobby goes; it is drawn on the lobby's panel, so nothing
// of it stays on screen.
constexpr EnumView kStaysListed[] = {EnumView::PlayerLevel};
// Views whose closing opens the next one by the game's rules.
constexpr std::pair<EnumView, EnumView> kHandsOver[] = {{EnumView::TimeIsUp, EnumView::LevelFailed}};

template <class C, class T>
bool Contains(const C& c, const T& v) {
    return std::find(std::begin(c), std::end(c), v) != std::end(c);
}

// Shown as last asked, and so is every panel around it (a panel inside a hidden one is not on screen).
bool OnScreen(const platform::ViewPanel& panel) {
    if (!panel.IsShown()) return false;
    for (const platform::Transform* t = panel.GetTransform().GetParent(); t; t = t->GetParent())
        if (const auto* outer = t->GetObject().GetComponent<platform::ViewPanel>();
            outer && !outer->IsShown())
            return false;
    return true;
}

std::vector<const platform::ViewPanel*> ShownPanels(platform::Engine& engine) {
    std::vector<const platform::ViewPanel*> shown;
    for (const auto& object : engine.ActiveScene()->Objects())
        for (const auto& c : object->Components())
            if (const auto* panel = dynamic_cast<const platform::ViewPanel*>(c.get());
                panel && OnScreen(*panel))
                shown.push_back(panel);
    return shown;
}

template <class Pairs>
const EnumView* Partner(const Pairs& pairs, EnumView view) {
    for (const auto& [v, partner] : pairs)
        if (v == view) return &partner;
    return nullptr;
}

TEST(ViewOwners, EveryViewTheGameCanShowHasAnOwnerThatShowsAndHidesIt) {
    GameHarness h;
    GAME::LocalData saved;
    saved.dataVersion = h.content.dev.dataVersion;
    saved.sessionsCount = 3;
    saved.completeLevelsCount = 6;
    saved.lives.livesCount = 5;
    saved.lives.lastUseTicks = h.clock.NowTicks();
    saved.coins = 500;
    saved.hints = 3;
    h.store.Set("LocalData", GAME::SerializeLocalData(saved));
    h.Boot();
    h.Tick(0.5f);
    ASSERT_TRUE(h.Click(*GAME::Refs::Lobby->startLevelBtn));  // in a running level, over the box
    h.Tick(1.5f);

    for (int value = 1; GAME::ToString(static_cast<EnumView>(value))[0] != '\0'; ++value) {
        const auto view = static_cast<EnumView>(value);
        SCOPED_TRACE(GAME::ToString(view));
        const std::vector<EnumView> viewsBefore = GAME::Datas::Temp().activeViews;
        const std::vector<const platform::ViewPanel*> before = ShownPanels(h.Engine());
        // The owners answer inside the raise: the panels' last requests tell at once.
        const bool wasActive = Views::IsActive(view);
        if (wasActive) Views::Hide(view);  // on screen already (the level's own views): hide, then show
        const std::vector<const platform::ViewPanel*> hidden = ShownPanels(h.Engine());
        Views::Show(view);
        std::vector<const platform::ViewPanel*> came;
        for (const platform::ViewPanel* p : ShownPanels(h.Engine()))
            if (!Contains(hidden, p)) came.push_back(p);
        // Views that came along (the in-level coin counter with an offer) go again, so that what is
        // left on screen of `came` is the view's own.
        std::vector<EnumView> along;
        for (EnumView v : GAME::Datas::Temp().activeViews)
            if (v != view && !Contains(viewsBefore, v)) along.push_back(v);
        for (EnumView v : along) Views::Hide(v);
        std::vector<const platform::ViewPanel*> own;
        for (const platform::ViewPanel* p : came)
            if (OnScreen(*p)) own.push_back(p);

        if (Contains(kNotShownYet, view)) {
            EXPECT_TRUE(own.empty()) << "it has an owner now: take it off kNotShownYet";
        } else if (const EnumView* host = Partner(kOnTheirHost, view)) {
            const bool hostActive = Views::IsActive(*host);
            Views::Hide(view);
            Views::Show(*host);
            EXPECT_TRUE(Views::IsActive(view)) << "comes with " << GAME::ToString(*host);
            Views::Hide(*host);
            if (!Contains(kStaysListed, view)) {
                EXPECT_FALSE(Views::IsActive(view)) << "goes with " << GAME::ToString(*host);
            }
            if (hostActive) Views::Show(*host);
        } else {
            EXPECT_FALSE(own.empty()) << "no system shows a panel for it";
        }

        Views::Hide(view);
        if (const EnumView* next = Partner(kHandsOver, view)) {
            EXPECT_TRUE(Views::IsActive(*next)) << "its closing opens " << GAME::ToString(*next);
            Views::Hide(*next);
        }
        for (const platform::ViewPanel* p : came)
            EXPECT_FALSE(OnScreen(*p)) << p->GetObject().name << " stays on screen after the view was hidden";
        if (wasActive) Views::Show(view);
        h.Tick(0.6f);
        EXPECT_EQ(platform::Time::TimeScale(), 1.0f) << "game time is given back";
        // Back to the level as it was (other views shown with it have gone again).
        for (EnumView v : GAME::Datas::Temp().activeViews)
            if (!Contains(kStaysListed, v)) {
                EXPECT_TRUE(Contains(viewsBefore, v)) << GAME::ToString(v) << " is left active";
            }
        EXPECT_EQ(ShownPanels(h.Engine()).size(), before.size());
    }
}

}  // namespace
