/*
 * Keeps the list of active views in step with the Show and Hide events. Draw compares the request
 * with the list and raises one event at most; the list itself is changed in the Show and Hide
 * handlers, so views shown or hidden without going through Draw are recorded too.
 */
#include "core/ViewsBaseSystem.h"

#include <algorithm>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Views.h"

namespace GAME {

void ViewsBaseSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&ViewsBaseSystem::Draw>(Events::Views.Draw, this);
    s.On<&ViewsBaseSystem::ShowView>(Events::Views.Show, this);
    s.On<&ViewsBaseSystem::HideView>(Events::Views.Hide, this);
}

void ViewsBaseSystem::Draw(EnumView view, bool isVisible) {
    const bool active = Views::IsActive(view);
    if (isVisible && !active)
        Events::Views.Show.Raise(view);
    else if (isVisible)
        Events::Views.Refresh.Raise(view);
    else if (active)
        Events::Views.Hide.Raise(view);
}

void ViewsBaseSystem::ShowView(EnumView view) {
    auto& views = Datas::Temp().activeViews;
    // A repeated Show adds no second entry but still raises Refresh.
    if (std::find(views.begin(), views.end(), view) == views.end()) views.push_back(view);
    Events::Views.Refresh.Raise(view);
}

void ViewsBaseSystem::HideView(EnumView view) {
    auto& views = Datas::Temp().activeViews;
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
    Events::Views.Refresh.Raise(view);
}

}  // namespace GAME
