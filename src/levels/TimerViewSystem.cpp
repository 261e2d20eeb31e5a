#include "levels/TimerViewSystem.h"

#include <algorithm>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/LabelText.h"
#include "core/Refs.h"
#include "levels/TimerViewRefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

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
    const int s = std::max(Datas::Local().timerSeconds, 0);
    AssignFormatted(Refs::TimerView->timerText->text, "{:02}:{:02}", s / 60, s % 60);
}

}  // namespace GAME
