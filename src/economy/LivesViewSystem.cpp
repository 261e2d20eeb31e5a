#include "economy/LivesViewSystem.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "economy/LivesSettings.h"
#include "economy/LivesViewRefs.h"
#include "platform/ui/Graphic.h"

namespace GAME {

namespace {
template <class... A>
void Assign(std::string& text, fmt::format_string<A...> format, A&&... args) {
    char buffer[32];
    const auto r = fmt::format_to_n(buffer, sizeof buffer, format, std::forward<A>(args)...);
    text.assign(buffer, r.size < sizeof buffer ? r.size : sizeof buffer);
}
}  // namespace

void LivesViewSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&LivesViewSystem::AmountChanged>(Events::Lives.VisibleAmountChanged, this);
    s.On<&LivesViewSystem::TimeUpdated>(Events::Lives.TimeForNextLifeUpdated, this);
}

void LivesViewSystem::OnShow(EnumView view) {
    if (view == EnumView::TopMenu) Views::Show(EnumView::Lives);
}

void LivesViewSystem::OnHide(EnumView view) {
    if (view == EnumView::TopMenu) Views::Hide(EnumView::Lives);
}

void LivesViewSystem::OnRefresh(EnumView view) {
    if (view != EnumView::Lives) return;
    LivesViewRefs& refs = *Refs::LivesView;
    Assign(refs.livesLeftText->text, "{}", Datas::Temp().lives.livesVisible);
    if (Datas::Local().lives.livesCount < Settings::Lives->maxLives) {
        const int left = Datas::Temp().lives.secondsLeft;
        Assign(refs.timeLeftText->text, "{:02}:{:02}", left / 60, left % 60);
    } else {
        refs.timeLeftText->text.assign(kFullText);
    }
}

}  // namespace GAME
