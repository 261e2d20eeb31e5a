#include "levels/TimerViewSystem.h"

#include <fmt/format.h>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "levels/TimerViewRefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

std::size_t TimerViewSystem::FormatMinutesSeconds(int seconds, char* out, std::size_t size) {
    const int s = seconds < 0 ? 0 : seconds;
    const auto result = fmt::format_to_n(out, size, "{:02}:{:02}", s / 60, s % 60);
    return result.size < size ? result.size : size;
}

std::span<const EnumView> TimerViewSystem::DependsOn() const {
    static constexpr EnumView deps[] = {EnumView::Lobby, EnumView::LevelComplete};
    return deps;
}

void TimerViewSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&TimerViewSystem::TryDrawOnUpdate>(Events::Timer.Updated, this);
}

void TimerViewSystem::TryDraw() {
    const bool visible = !Views::AnyActive({EnumView::Lobby, EnumView::LevelComplete}) &&
                         !GameStatesSystem::Has(EnumGameState::Tutorial);
    Views::Draw(EnumView::Timer, visible);
}

void TimerViewSystem::OnShow(EnumView view) {
    if (view == EnumView::Timer) Refs::TimerView->view->Show();
}

void TimerViewSystem::OnHide(EnumView view) {
    if (view == EnumView::Timer) Refs::TimerView->view->Hide();
}

void TimerViewSystem::OnRefresh(EnumView view) {
    if (view != EnumView::Timer) return;
    char buffer[32];
    const std::size_t n = FormatMinutesSeconds(Datas::Local().timerSeconds, buffer, sizeof buffer);
    Refs::TimerView->timerText->text.assign(buffer, n);
}

}  // namespace GAME
