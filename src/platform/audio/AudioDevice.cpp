/*
 * Keeps one process-wide, non-owning pointer to the current device, and answers with a shared
 * silent device while that pointer is null. Without PAIRDROP_OPENAL it also supplies the
 * OpenAudioDevice that returns a silent one.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/services/Log.h"

namespace platform {

namespace {

AudioDevice*& CurrentSlot() {
    static AudioDevice* current = nullptr;
    return current;
}

}  // namespace

AudioDevice& AudioDevice::Current() {
    static SilentAudioDevice silent;
    AudioDevice* device = CurrentSlot();
    return device ? *device : silent;
}

void AudioDevice::SetCurrent(AudioDevice* device) {
    CurrentSlot() = device;
}

#ifndef PAIRDROP_OPENAL
std::unique_ptr<AudioDevice> OpenAudioDevice() {
    Log::Info("audio: this build has no sound output; playing silently");
    return std::make_unique<SilentAudioDevice>();
}
#endif

}  // namespace platform
