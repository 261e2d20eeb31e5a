#include "levels/LobbySystem.h"

#include <fmt/format.h>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "levels/LobbyRefs.h"
#include "levels/LobbySettings.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

void LobbySystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&LobbySystem::TryShowLobby>(Events::Levels.GameStarted, this);
    s.On<&LobbySystem::HideLobby>(Events::Levels.StartLevel, this);
    if (Refs::Lobby && Refs::Lobby->startLevelBtn)
        s.On<&LobbySystem::TryStartLevel>(Refs::Lobby->startLevelBtn->onClick, this);
}

void LobbySystem::TryShowLobby() {
    if (Datas::Local().completeLevelsCount <= 0) return;  // the tutorial takes over
    Views::Show(EnumView::Lobby);
}

void LobbySystem::HideLobby() {
    Views::Hide(EnumView::Lobby);
}

void LobbySystem::TryStartLevel() {
    // Without a life the get-more-lives offer answers the same click.
    if (Datas::Local().lives.livesCount <= 0) return;
    // The panel still takes taps while it animates out; the level has started already then.
    if (!Views::IsActive(EnumView::Lobby)) return;
    Events::Levels.StartLevel.Raise();
}

void LobbySystem::OnShow(EnumView view) {
    if (view != EnumView::Lobby) return;
    Refs::Lobby->view->Show();
    // The level the button starts: the one after those won.
    if (Refs::Lobby->levelText)
        Refs::Lobby->levelText->text = fmt::format("Level {0}", Datas::Local().completeLevelsCount + 1);
    StartPulse();
}

void LobbySystem::OnHide(EnumView view) {
    if (view != EnumView::Lobby) return;
    Refs::Lobby->view->Hide();
}

void LobbySystem::StartPulse() {
    platform::Transform& button = Refs::Lobby->startLevelBtn->GetTransform();
    if (!_hasRestingScale) {
        _restingScale = button.localScale;
        _hasRestingScale = true;
    }
    auto& tweens = GetObject().GetEngine().Tweens();
    tweens.Kill(&button);
    // A punch killed mid-swing leaves the scale off its rest; the next punch would start from there.
    button.localScale = _restingScale;
    const float power = Settings::Lobby->playBtnPunchPower;
    tweens.PunchScale(button, platform::Vec3(power), Settings::Lobby->playBtnPunchDuration, 1, 1.0f)
        .SetLoops(-1);
}

}  // namespace GAME
