/*
 * Maps game events to haptic pulses, with one stored flag deciding whether they are played.
 * Several events share the medium pulse, so one handler is subscribed to each of them.
 */
#include "audio/VibrationsSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "platform/services/Haptics.h"

namespace GAME {

namespace {

// The flag is read at each pulse, so a switch takes effect from the next event on.
void Pulse(platform::HapticPulse pulse) {
    if (!Datas::Local().isVibrationsDisabled) platform::Haptics::Current().Play(pulse);
}

}  // namespace

void VibrationsSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&VibrationsSystem::PlaySelection>(Events::Items.StartedMovingToHolePoint, this);
    s.On<&VibrationsSystem::PlayMediumImpact>(Events::Items.Matched, this);
    s.On<&VibrationsSystem::PlayMediumImpact>(Events::Items.KickedOff, this);
    s.On<&VibrationsSystem::PlayMediumImpact>(Events::PlayerExperienceBarFilled, this);
    s.On<&VibrationsSystem::PlayHeavyImpact>(Events::ChestExploded, this);
    s.On<&VibrationsSystem::SwitchVibrations>(Events::SwitchVibrations, this);
}

void VibrationsSystem::PlaySelection() {
    Pulse(platform::HapticPulse::Selection);
}
void VibrationsSystem::PlayMediumImpact() {
    Pulse(platform::HapticPulse::MediumImpact);
}
void VibrationsSystem::PlayHeavyImpact() {
    Pulse(platform::HapticPulse::HeavyImpact);
}

void VibrationsSystem::SwitchVibrations() {
    bool& disabled = Datas::Local().isVibrationsDisabled;
    disabled = !disabled;
    // Played after the flip, so switching on is confirmed by a pulse and switching off stays
    // still.
    if (!disabled) platform::Haptics::Current().Play(platform::HapticPulse::MediumImpact);
    // Raised last, so that a save made by a handler holds the new value.
    Events::TrySaveLocalData.Raise();
}

}  // namespace GAME
