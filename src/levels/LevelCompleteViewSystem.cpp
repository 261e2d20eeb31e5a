#include "levels/LevelCompleteViewSystem.h"

#include <fmt/format.h>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "levels/LevelCompleteViewRefs.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/ViewPanel.h"
#include "rewards/ChestsSettings.h"

namespace GAME {

void LevelCompleteViewSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&LevelCompleteViewSystem::Show>(Events::Levels.LevelCompleted, this);
    if (LevelCompleteViewRefs* refs = Refs::LevelCompleteView) {
        if (refs->nextLevelBtn)
            s.On<&LevelCompleteViewSystem::GoToNextLevel>(refs->nextLevelBtn->onClick, this);
        if (refs->lobbyBtn) s.On<&LevelCompleteViewSystem::GoToLobby>(refs->lobbyBtn->onClick, this);
    }
}

void LevelCompleteViewSystem::Show() {
    Views::Show(EnumView::LevelComplete);
}

void LevelCompleteViewSystem::OnShow(EnumView view) {
    if (view != EnumView::LevelComplete) return;
    Refs::LevelCompleteView->view->Show();
    OnRefresh(EnumView::LevelComplete);
    for (platform::ParticleEffect* confetti : Refs::Confetti)
        if (confetti) confetti->Play();
}

void LevelCompleteViewSystem::OnHide(EnumView view) {
    if (view == EnumView::LevelComplete) Refs::LevelCompleteView->view->Hide();
}

void LevelCompleteViewSystem::OnRefresh(EnumView view) {
    if (view != EnumView::LevelComplete) return;
    LevelCompleteViewRefs& refs = *Refs::LevelCompleteView;
    // The count already includes the level just won, so it is that level's number.
    refs.levelCompleteText->text = fmt::format(kLevelCompleteText, Datas::Local().completeLevelsCount);
    // A full chest sends the player through the lobby, where it can be opened.
    refs.nextLevelBtn->GetObject().SetActive(!IsAnyChestFull());
}

bool LevelCompleteViewSystem::IsAnyChestFull() {
    const ChestsSettings* settings = Settings::Chests;
    if (settings == nullptr) return false;  // a scene without chests: none can be full
    // Each saved chest against the first settings entry of its kind; the first full one decides.
    for (const ChestLocalData& entry : Datas::Local().chests) {
        // A saved chest without settings is content the loader should reject; it counts as not full.
        const ChestSettings* chest = FindChestSettings(*settings, entry.chest);
        if (chest && entry.progress >= chest->maxProgress) return true;
    }
    return false;
}

void LevelCompleteViewSystem::GoToNextLevel() {
    if (!Views::IsActive(EnumView::LevelComplete)) return;
    // The celebration ends with its screen: confetti falling over the next level's box is clutter.
    for (platform::ParticleEffect* confetti : Refs::Confetti)
        if (confetti) confetti->Stop();
    Events::Levels.StartLevel.Raise();
    Views::Hide(EnumView::LevelComplete);
}

void LevelCompleteViewSystem::GoToLobby() {
    if (!Views::IsActive(EnumView::LevelComplete)) return;
    Views::Hide(EnumView::LevelComplete);
    Views::Show(EnumView::Lobby);
}

}  // namespace GAME
