/*
 * Keeps one process-wide, non-owning pointer to the active implementation, with a recorder as
 * fallback when it is null.
 */
#include "platform/services/Haptics.h"

#include "platform/services/Log.h"

namespace platform {

namespace {

// Being function-local, the pointer is initialised before its first use, even from another file's
// static initialiser.
Haptics*& CurrentSlot() {
    static Haptics* current = nullptr;
    return current;
}

}  // namespace

const char* ToString(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Selection:
            return "selection";
        case HapticPulse::MediumImpact:
            return "medium impact";
        case HapticPulse::HeavyImpact:
            return "heavy impact";
    }
    return "?";
}

Haptics& Haptics::Current() {
    static RecordingHaptics recorder;
    Haptics* haptics = CurrentSlot();
    return haptics ? *haptics : recorder;
}

void Haptics::SetCurrent(Haptics* haptics) {
    CurrentSlot() = haptics;
}

void RecordingHaptics::Play(HapticPulse pulse) {
    // With 256 pulses held, the oldest goes first, so push_back never outgrows the reserved
    // storage.
    if (_played.size() == kKept) _played.erase(_played.begin());
    _played.push_back(pulse);
    Log::Debug("haptics: {}", ToString(pulse));
}

}  // namespace platform
