/*
 * Turns the saved seconds into a clock label and a warning look. Timer.Updated runs TryDraw, and
 * the refresh of a visible timer reaches OnRefresh, which writes the label and calls SetWarning.
 * SetWarning changes colours only when the look switches, while Update animates the scale between
 * redraws.
 */
#include "levels/TimerViewSystem.h"

#include <algorithm>
#include <cmath>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/LabelText.h"
#include "core/Refs.h"
#include "levels/TimerViewRefs.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

std::span<const EnumView> TimerViewSystem::DependsOn() const {
    // Must list the views TryDraw tests; static, because the returned span does not own its
    // elements.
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
    // 125 seconds read 02:05; the width of 2 is a minimum, so 6000 seconds read 100:00.
    AssignFormatted(Refs::TimerView->timerText->text, "{:02}:{:02}", s / 60, s % 60);
    SetWarning(s <= Refs::TimerView->warning.seconds);
}

void TimerViewSystem::SetWarning(bool on) {
    TimerViewRefs& refs = *Refs::TimerView;
    // Without the check for a change, a redraw at 9 seconds after one at 10 would save the warning
    // colours as the calm ones and restart the pulse.
    if (!refs.pill || on == _warning) return;
    _warning = on;
    _pulseTime = 0.0f;
    if (on) {  // the calm look comes back when the warning ends
        _pillColor = refs.pill->color;
        _textColor = refs.timerText->color;
    }
    refs.pill->color = on ? refs.warning.pillColor : _pillColor;
    refs.timerText->color = on ? refs.warning.textColor : _textColor;
    if (!on && refs.pulse) refs.pulse->localScale = platform::Vec3(1.0f);
}

void TimerViewSystem::Update() {
    const TimerViewRefs* refs = Refs::TimerView;
    if (!_warning || !refs || !refs->pulse) return;
    // Game time: a pause holds the pulse where it is.
    const float period = refs->warning.pulsePeriod;
    // Wrapping keeps the phase below one period; pulsePeriod must not be 0, or fmod yields NaN.
    _pulseTime = std::fmod(_pulseTime + platform::Time::DeltaTime(), period);
    // The wave runs from 0 to 1 and back: with pulseScale 1.2 the scale is 1.1 at a quarter period
    // and 1.2 at half.
    const float wave = 0.5f - 0.5f * std::cos(_pulseTime / period * 6.2831853f);
    refs->pulse->localScale = platform::Vec3(1.0f + (refs->warning.pulseScale - 1.0f) * wave);
}

}  // namespace GAME
