/*
 * Turns game events into save requests. Handlers for progress only set a pending flag, which
 * Update turns into one Save; pausing on a mobile platform and quitting call Save directly,
 * whether or not anything is pending. Volume events are compared with a remembered copy that is
 * renewed on load and on each save.
 */
#include "core/SaveLocalDataOnQuitOrPauseSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "platform/services/PlatformInfo.h"

namespace GAME {

void SaveLocalDataOnQuitOrPauseSystem::Subscribe(platform::Subscriptions& s) {
    // Must run after the handler that loads the data, or the copy holds the volumes from before
    // the load.
    s.On<&SaveLocalDataOnQuitOrPauseSystem::RememberLoaded>(Events::TryLoadLocalData, this);
    s.On<&SaveLocalDataOnQuitOrPauseSystem::MarkProgress>(Events::Levels.LevelCompleted, this);
    s.On<&SaveLocalDataOnQuitOrPauseSystem::MarkProgress>(Events::Levels.LevelFailed, this);
    s.On<&SaveLocalDataOnQuitOrPauseSystem::MarkProgress>(Events::Levels.ContinueLevel, this);
    s.On<&SaveLocalDataOnQuitOrPauseSystem::MarkProgressAmount>(Events::Coins.AmountChanged, this);
    s.On<&SaveLocalDataOnQuitOrPauseSystem::MarkProgress>(Events::Hints.Use, this);
    s.On<&SaveLocalDataOnQuitOrPauseSystem::MarkProgressVideo>(Events::Ads.Watched, this);
    s.On<&SaveLocalDataOnQuitOrPauseSystem::MarkProgressChest>(Events::Chests.GiveReward, this);
    s.On<&SaveLocalDataOnQuitOrPauseSystem::MarkProgressVolume>(Events::Audio.ChangeTracksVolume, this);
    s.On<&SaveLocalDataOnQuitOrPauseSystem::MarkProgressVolume>(Events::Audio.ChangeSoundsVolume, this);
    s.On<&SaveLocalDataOnQuitOrPauseSystem::MarkProgress>(Events::SwitchVibrations, this);
}

void SaveLocalDataOnQuitOrPauseSystem::RememberLoaded() {
    _audio = Datas::Local().audio;
}

void SaveLocalDataOnQuitOrPauseSystem::MarkProgressVolume(float) {
    if (!(Datas::Local().audio == _audio)) _pending = true;
}

void SaveLocalDataOnQuitOrPauseSystem::Update() {
    if (_pending) Save();
}

void SaveLocalDataOnQuitOrPauseSystem::OnApplicationPause(bool paused) {
    if (paused && platform::PlatformInfo::IsMobile()) Save();
}

void SaveLocalDataOnQuitOrPauseSystem::OnApplicationQuit() {
    Save();
}

void SaveLocalDataOnQuitOrPauseSystem::Save() {
    if (!Datas::Temp().localDataLoaded) return;
    // Cleared before the raise, so progress marked while the save handlers run stays pending for
    // the next Update. The early return above leaves the flag set, so a request waits for the load
    // step.
    _pending = false;
    _audio = Datas::Local().audio;
    Events::TrySaveLocalData.Raise();
}

}  // namespace GAME
