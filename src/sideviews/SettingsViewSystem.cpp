/*
 * Turns button presses into view calls and events, and draws the two switches from the local data.
 * The switch handlers do not touch the on and off objects themselves: they raise an event and then
 * refresh the view, and OnRefresh reads the state back. The refresh therefore has to follow the
 * raise, or the switch would be drawn from the old value.
 */
#include "sideviews/SettingsViewSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "levels/TopMenuViewRefs.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"
#include "sideviews/SettingsViewRefs.h"
#include "sideviews/SettingsViewSettings.h"
#include "sideviews/WebPage.h"

namespace GAME {

namespace {

// Exactly one look is active when both exist; either pointer may be null, and the other is still
// set.
void ShowOneOf(platform::GameObject* on, platform::GameObject* off, bool isOn) {
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
}

}  // namespace

bool SettingsViewSystem::SoundsOn() {
    // There is no separate on flag: the volume itself is the state, which is why switching off has
    // to remember it elsewhere.
    return Datas::Local().audio.soundsVolumeInPercent > 0.0f;
}

void SettingsViewSystem::SubscribeMore(platform::Subscriptions& s) {
    // Subscribed before the check on the pop-up's own refs, because this button belongs to the top
    // menu and does not depend on them.
    if (Refs::TopMenuView && Refs::TopMenuView->openSettingsBtn)
        s.On<&SettingsViewSystem::Open>(Refs::TopMenuView->openSettingsBtn->onClick, this);
    const SettingsViewRefs* refs = Refs::SettingsView;
    if (!refs) return;
    if (refs->closeBtn) s.On<&SettingsViewSystem::Close>(refs->closeBtn->onClick, this);
    if (refs->soundsBtn) s.On<&SettingsViewSystem::SwitchSounds>(refs->soundsBtn->onClick, this);
    if (refs->vibrationsBtn) s.On<&SettingsViewSystem::SwitchVibrations>(refs->vibrationsBtn->onClick, this);
    if (refs->supportBtn) s.On<&SettingsViewSystem::OpenSupport>(refs->supportBtn->onClick, this);
}

void SettingsViewSystem::OnShow(EnumView view) {
    if (view != EnumView::Settings || !Refs::SettingsView) return;
    if (Refs::SettingsView->noteText) Refs::SettingsView->noteText->GetObject().SetActive(false);
    Refs::SettingsView->shadeView->Show();
    Refs::SettingsView->view->Show();
}

void SettingsViewSystem::OnHide(EnumView view) {
    if (view != EnumView::Settings || !Refs::SettingsView) return;
    Refs::SettingsView->view->Hide();
    Refs::SettingsView->shadeView->Hide();
}

void SettingsViewSystem::OnRefresh(EnumView) {
    const SettingsViewRefs* refs = Refs::SettingsView;
    if (!refs) return;
    ShowOneOf(refs->soundsOnObj, refs->soundsOffObj, SoundsOn());
    // The saved flag means disabled, so it is negated to pick the on look.
    ShowOneOf(refs->vibrationsOnObj, refs->vibrationsOffObj, !Datas::Local().isVibrationsDisabled);
}

void SettingsViewSystem::Open() {
    Views::Show(EnumView::Settings);
}
void SettingsViewSystem::Close() {
    Views::Hide(EnumView::Settings);
}

void SettingsViewSystem::SwitchSounds() {
    TempData& temp = Datas::Temp();
    if (SoundsOn()) {
        // Copied before the event, whose listeners may overwrite the volume with 0. From 70, the
        // first press remembers 70 and raises 0, and the next press raises 70.
        temp.soundsVolumeBeforeOff = Datas::Local().audio.soundsVolumeInPercent;
        Events::Audio.ChangeSoundsVolume.Raise(0.0f);
    } else {
        // Sounds may be off with nothing remembered; raising 0 again would leave the switch stuck
        // at off, hence the 100.
        Events::Audio.ChangeSoundsVolume.Raise(temp.soundsVolumeBeforeOff > 0.0f ? temp.soundsVolumeBeforeOff
                                                                                 : 100.0f);
    }
    Events::TrySaveLocalData.Raise();
    Views::Refresh(EnumView::Settings);
}

void SettingsViewSystem::SwitchVibrations() {
    Events::SwitchVibrations.Raise();
    Views::Refresh(EnumView::Settings);
}

void SettingsViewSystem::OpenSupport() {
    // Without settings a press does nothing; without the refs the page can still open, but a
    // failure has no note to appear in.
    if (settings)
        WebPage::Open(settings->supportUrl, Refs::SettingsView ? Refs::SettingsView->noteText : nullptr);
}

}  // namespace GAME
