#pragma once
// Views: the short forms of the view-system pattern.
//
//   Views::Show(v) / Hide(v) / Refresh(v) / Draw(v, visible)   raise the Views events
//   Views::IsActive(v), Views::AnyActive({a, b})                read TempData.activeViews
//
// ViewSystem is the base of a system that owns one or more views. It subscribes Show, Hide and
// Refresh (and, when DependsOn() lists views, TryDraw on Show and Hide) and dispatches:
//   OnShow(view) / OnHide(view) / OnRefresh(view)  for any view: the system tests whether it is its own
//   TryDraw(changedView)                           only when changedView is one it depends on
// Derived systems add their other pairs in SubscribeMore().

#include <algorithm>
#include <initializer_list>
#include <span>

#include "core/Datas.h"
#include "core/Enums.h"
#include "core/Events.h"
#include "platform/object/Component.h"

namespace GAME {

struct Views {
    static void Show(EnumView v) { Events::Views.Show.Raise(v); }
    static void Hide(EnumView v) { Events::Views.Hide.Raise(v); }
    static void Refresh(EnumView v) { Events::Views.Refresh.Raise(v); }
    static void Draw(EnumView v, bool isVisible) { Events::Views.Draw.Raise(v, isVisible); }

    static bool IsActive(EnumView v) {
        const auto& views = Datas::Temp().activeViews;
        return std::find(views.begin(), views.end(), v) != views.end();
    }
    static bool AnyActive(std::initializer_list<EnumView> vs) {
        return std::any_of(vs.begin(), vs.end(), [](EnumView v) { return IsActive(v); });
    }
};

class ViewSystem : public platform::System {
protected:
    virtual void OnShow(EnumView /*view*/) {}
    virtual void OnHide(EnumView /*view*/) {}
    virtual void OnRefresh(EnumView /*view*/) {}
    // The views whose showing or hiding makes this system re-evaluate its own view.
    virtual std::span<const EnumView> DependsOn() const { return {}; }
    // Recomputes visibility; raises Views.Draw for the own view(s).
    virtual void TryDraw() {}
    virtual void SubscribeMore(platform::Subscriptions& /*s*/) {}

    void Subscribe(platform::Subscriptions& s) final {
        s.On<&ViewSystem::HandleShow>(Events::Views.Show, this);
        s.On<&ViewSystem::HandleHide>(Events::Views.Hide, this);
        s.On<&ViewSystem::OnRefreshThunk>(Events::Views.Refresh, this);
        if (!DependsOn().empty()) {
            s.On<&ViewSystem::TryDrawOn>(Events::Views.Show, this);
            s.On<&ViewSystem::TryDrawOn>(Events::Views.Hide, this);
        }
        SubscribeMore(s);
    }

private:
    void HandleShow(EnumView v) { OnShow(v); }
    void HandleHide(EnumView v) { OnHide(v); }
    void OnRefreshThunk(EnumView v) { OnRefresh(v); }
    void TryDrawOn(EnumView changed) {
        const auto deps = DependsOn();
        if (std::find(deps.begin(), deps.end(), changed) != deps.end()) TryDraw();
    }
};

}  // namespace GAME
