#pragma once
// VibrationsSystem: short haptic pulses on the moments the player feels, unless the player switched
// them off (LocalData.isVibrationsDisabled).
//
// Handles  Items.StartedMovingToHolePoint (selection), Items.Matched, Items.KickedOff,
//          PlayerExperienceBarFilled (medium impact), ChestExploded (heavy impact), SwitchVibrations
// Raises   TrySaveLocalData after a switch: the choice is saved at once, a kill right after it keeps it.

#include "platform/object/Component.h"

namespace GAME {

class VibrationsSystem : public platform::System {
protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    void PlaySelection();
    void PlayMediumImpact();
    void PlayHeavyImpact();
    void SwitchVibrations();
};

}  // namespace GAME
