#pragma once
// Haptics: the device's short haptic pulses, lightest to strongest. Each is a one-shot pulse, never a
// plain vibration fallback nor game-controller rumble; a platform without haptics does nothing.
//
//   Haptics                the interface the game calls
//   RecordingHaptics       desktop and headless: no motor; keeps the last kKept pulses asked for, oldest
//                          first (tests read them), and writes a debug line for each. Bounded and
//                          reserved up front, so a long run neither grows it nor allocates in a frame
//   Haptics::Current()     the implementation in use; a built-in RecordingHaptics until SetCurrent
//
// Main thread only. The object given to SetCurrent must outlive its use.

#include <cstddef>
#include <vector>

namespace platform {

enum class HapticPulse { Selection, MediumImpact, HeavyImpact };

const char* ToString(HapticPulse pulse);

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPulse pulse) = 0;

    static Haptics& Current();
    static void SetCurrent(Haptics* haptics);  // null: back to the built-in recorder
};

class RecordingHaptics final : public Haptics {
public:
    static constexpr std::size_t kKept = 256;

    RecordingHaptics() { _played.reserve(kKept); }
    void Play(HapticPulse pulse) override;
    const std::vector<HapticPulse>& Played() const { return _played; }
    void Clear() { _played.clear(); }

private:
    std::vector<HapticPulse> _played;
};

}  // namespace platform
