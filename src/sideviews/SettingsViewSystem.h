#pragma once
// SettingsViewSystem: owns the settings pop-up (EnumView::Settings), opened by the top menu's settings
// button.
//
// Handles
//   Views.Show / Views.Hide of Settings   shows / hides the panel and its shade (animated)
//   Views.Refresh (any view)              redraws the two switches from the saved data
//   TopMenuViewRefs.openSettingsBtn       Views.Show(Settings)
//   closeBtn                              Views.Hide(Settings)
//   soundsBtn    sounds are on while soundsVolumeInPercent > 0. Off: keeps the player's volume in
//                TempData.soundsVolumeBeforeOff and raises Audio.ChangeSoundsVolume(0) (the audio
//                player silences the music with it); on: Audio.ChangeSoundsVolume(that volume, or 100
//                when there is none). Then TrySaveLocalData (a kill right after keeps the choice) and
//                Views.Refresh(Settings).
//   vibrationsBtn  Events.SwitchVibrations (the haptics flip and save the flag), Views.Refresh(Settings)
//   supportBtn     opens SettingsViewSettings.supportUrl; a failure is logged and shown in the note
// Contract: Refs::SettingsView and Refs::TopMenuView are filled before the system is enabled.

#include "core/Views.h"

namespace GAME {

struct SettingsViewSettings;

class SettingsViewSystem : public ViewSystem {
public:
    SettingsViewSettings* settings = nullptr;

    static bool SoundsOn();

protected:
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void OnRefresh(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    void Open();
    void Close();
    void SwitchSounds();
    void SwitchVibrations();
    void OpenSupport();
};

}  // namespace GAME
