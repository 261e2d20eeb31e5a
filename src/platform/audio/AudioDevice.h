#pragma once
// AudioDevice: where audio sources sound. The OpenAL device plays voices on the system's output; the
// silent device accepts the same calls and plays nothing, so that the sources' play state (which the
// game reads) is the same with or without a sound card. AudioSource keeps that state itself and only
// tells the device what to sound.
//
//   OpenAudioDevice()   the system's default device, or the silent one (one log line) when none opens
//   Current/SetCurrent  the device new sources use; the built-in silent device when none is set
//
// Contracts
//   - A voice is a handle from CreateVoice, valid until DestroyVoice; -1 is "no voice" and every call
//     with it does nothing.
//   - Start replaces what the voice was playing; a clip without samples sounds as silence.
//   - The device set with SetCurrent must outlive every source created while it was current.
//   - Main thread only.

#include <chrono>
#include <memory>

namespace platform {

struct AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual bool IsSilent() const = 0;
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    virtual void Start(int voice, const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetPitch(int voice, float pitch) = 0;
    // Copies the clip's samples to the device ahead of its first Start (nothing on the silent device).
    // True when the device now holds its own copy: it never reads the clip's samples again, and the
    // caller may release them (45 seconds of sound would otherwise be kept twice).
    virtual bool Load(const AudioClip& clip) = 0;

    // Real seconds since the device was made: where a recording of its output stands now.
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _opened).count();
    }

    static AudioDevice& Current();
    static void SetCurrent(AudioDevice* device);  // null: back to the built-in silent device

private:
    std::chrono::steady_clock::time_point _opened = std::chrono::steady_clock::now();
};

class SilentAudioDevice final : public AudioDevice {
public:
    bool IsSilent() const override { return true; }
    int CreateVoice() override { return _nextVoice++; }
    void DestroyVoice(int) override {}
    void Start(int, const AudioClip&, float, float, bool) override {}
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    void SetPitch(int, float) override {}
    bool Load(const AudioClip&) override { return false; }

private:
    int _nextVoice = 0;
};

// Never fails and never blocks for long: without an output (a server, CI, no sound card, a build
// without OpenAL) it logs one line and returns a silent device.
std::unique_ptr<AudioDevice> OpenAudioDevice();

}  // namespace platform
