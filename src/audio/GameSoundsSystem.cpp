/*
 * Translates game, view and button events into requests for the audio player, which it reaches
 * only through Events::Audio. Most handlers just name a sound; a few work out a delay or a variant
 * from the settings and the current game data. Update covers the one moment found by watching a
 * value instead of an event. Music requests go through Track, which drops repeats.
 */
#include "audio/GameSoundsSystem.h"

#include <algorithm>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Settings.h"
#include "items/ItemsSettings.h"
#include "platform/ui/Button.h"

namespace GAME {

namespace {

void Play(EnumSound sound, float delay = 0.0f) {
    Events::Audio.PlaySound.Raise(sound, delay);
}

}  // namespace

void GameSoundsSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&GameSoundsSystem::Grab>(Events::Items.Catch, this);
    s.On<&GameSoundsSystem::Drop>(Events::Items.Release, this);
    s.On<&GameSoundsSystem::StartedMovingToHolePoint>(Events::Items.StartedMovingToHolePoint, this);
    s.On<&GameSoundsSystem::Matched>(Events::Items.Matched, this);
    s.On<&GameSoundsSystem::StuffCollected>(Events::StuffCollected, this);
    s.On<&GameSoundsSystem::ButtonClicked>(platform::Button::onAnyClick, this);
    s.On<&GameSoundsSystem::ViewShown>(Events::Views.Show, this);
    s.On<&GameSoundsSystem::ViewHidden>(Events::Views.Hide, this);
    s.On<&GameSoundsSystem::TimerUpdated>(Events::Timer.Updated, this);
    s.On<&GameSoundsSystem::LevelCompleted>(Events::Levels.LevelCompleted, this);
    s.On<&GameSoundsSystem::LevelFailed>(Events::Levels.LevelFailed, this);
    s.On<&GameSoundsSystem::ChestExploded>(Events::ChestExploded, this);
    s.On<&GameSoundsSystem::StartLevel>(Events::Levels.StartLevel, this);
}

void GameSoundsSystem::Grab(int) {
    Play(EnumSound::Grab);
}
void GameSoundsSystem::Drop() {
    Play(EnumSound::Drop);
}

// Without item settings the delay is 0 and the sound is played at once.
void GameSoundsSystem::StartedMovingToHolePoint() {
    // The item lands when its move onto the place ends.
    Play(EnumSound::HoleLand, Settings::Items ? Settings::Items->moveToHolePointTime : 0.0f);
}

void GameSoundsSystem::Matched() {
    // Read before this match raises the multiplier: the first match of a run sounds the base note.
    const int step = std::clamp(Datas::Temp().stars.starsMultiplier - 1, 0, 4);
    // The variants are reached by adding to the enum value, so EnumSound must keep Match and the
    // four steps after it next to each other, in rising order. A multiplier of 1 or less gives
    // Match, 3 gives Match + 2, and 5 or more gives Match + 4.
    Play(static_cast<EnumSound>(static_cast<int>(EnumSound::Match) + step));
    if (Settings::Items) {
        const MatchEffectSettings& e = Settings::Items->matchEffect;
        // Both waits run one after the other: 0.2 before the match and 0.1 before the doors put
        // the sound 0.3 after the event.
        Play(EnumSound::Doors, e.beforeMatchDelay + e.doorOpenDelay);
    }
}

void GameSoundsSystem::Update() {
    // A star lands on the counter when the shown count goes up; no event tells it.
    const int shown = Datas::Temp().stars.starsVisibleCount;
    // A jump of several stars within one frame gives one sound. The seen count also follows the
    // value down, so after a reset to 0 the next star is heard again.
    if (shown > _starsSeen) Play(EnumSound::StarLand);
    _starsSeen = shown;
}

void GameSoundsSystem::StuffCollected(EnumStuff stuff, int, bool) {
    Play(stuff == EnumStuff::Stars || stuff == EnumStuff::Levels ? EnumSound::StarLand
                                                                 : EnumSound::CoinsLand);
}

void GameSoundsSystem::ButtonClicked() {
    Play(EnumSound::Click);
}

// Decides which views get the open and close sounds; a view missing from this list stays silent,
// so a new pop-up has to be added here.
bool GameSoundsSystem::IsPopup(EnumView view) {
    switch (view) {
        case EnumView::Pause:
        case EnumView::TimeIsUp:
        case EnumView::GetMoreLives:
        case EnumView::GetMoreHints:
        case EnumView::Settings:
        case EnumView::RateUs:
        case EnumView::Reward:
            return true;
        default:
            return false;
    }
}

void GameSoundsSystem::ViewShown(EnumView view) {
    if (view == EnumView::Lobby) Track(EnumTrack::Lobby);
    if (IsPopup(view)) Play(EnumSound::PopupOpen);
}

void GameSoundsSystem::ViewHidden(EnumView view) {
    // Reward is also in IsPopup, so without this early return its claim sound would be joined by
    // the closing one.
    if (view == EnumView::Reward) return Play(EnumSound::RewardClaim);
    if (IsPopup(view)) Play(EnumSound::PopupClose);
}

void GameSoundsSystem::TimerUpdated() {
    const int seconds = Datas::Local().timerSeconds;
    // Ticks from 10 down to 1; 11 and 0 are silent.
    if (seconds >= 1 && seconds <= kTimerTickSeconds) Play(EnumSound::TimerTick);
}

void GameSoundsSystem::LevelCompleted() {
    Play(EnumSound::LevelComplete);
}
void GameSoundsSystem::LevelFailed() {
    Play(EnumSound::LevelFailed);
}
void GameSoundsSystem::ChestExploded() {
    Play(EnumSound::ChestOpen);
}

void GameSoundsSystem::StartLevel() {
    Track(EnumTrack::Level);
}

void GameSoundsSystem::Track(EnumTrack track) {
    // Starting another level while the level track is the last one asked for lets the music run on
    // instead of fading into itself. This remembers requests made here, not what is playing: a
    // track changed by another raiser goes unnoticed.
    if (track == _track) return;
    _track = track;
    Events::Audio.ChangeTrack.Raise(track, 0.0f);
}

}  // namespace GAME
