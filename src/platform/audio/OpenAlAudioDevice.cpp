// The OpenAL device: one OpenAL source per voice, one buffer per clip (made on its first Load or
// Start). Built only when OpenAL is found (PAIRDROP_OPENAL).
#ifdef PAIRDROP_OPENAL

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

class OpenAlAudioDevice final : public AudioDevice {
public:
    OpenAlAudioDevice(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {}
    ~OpenAlAudioDevice() override {
        // The order matters: OpenAL refuses to delete a buffer still attached to a source, so
        // sources go first. Both need the context current, and the device can be closed only after
        // its context is destroyed.
        for (ALuint source : _sources)
            if (source != 0) alDeleteSources(1, &source);
        for (auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    bool IsSilent() const override { return false; }

    int CreateVoice() override {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR || source == 0) {
            Report("cannot create a source");
            return -1;
        }
        _sources.push_back(source);
        return static_cast<int>(_sources.size()) - 1;
    }
    void DestroyVoice(int voice) override {
        if (ALuint* source = Source(voice)) {
            alSourceStop(*source);
            alDeleteSources(1, source);
            *source = 0;
        }
    }
    void Start(int voice, const AudioClip& clip, float volume, float pitch, bool loop) override {
        ALuint* source = Source(voice);
        if (!source) return;
        alSourceStop(*source);
        const ALuint buffer = Buffer(clip);
        alSourcei(*source, AL_BUFFER, static_cast<ALint>(buffer));
        if (buffer == 0) return;  // nothing to sound: silence
        alSourcef(*source, AL_GAIN, volume);
        alSourcef(*source, AL_PITCH, pitch);
        alSourcei(*source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(*source);
        if (alGetError() != AL_NO_ERROR) Report("cannot play " + clip.name);
    }
    void Stop(int voice) override {
        if (ALuint* source = Source(voice)) {
            alSourceStop(*source);
            alSourcei(*source, AL_BUFFER, 0);
        }
    }
    void SetVolume(int voice, float volume) override {
        if (ALuint* source = Source(voice)) alSourcef(*source, AL_GAIN, volume);
    }
    void SetPitch(int voice, float pitch) override {
        if (ALuint* source = Source(voice)) alSourcef(*source, AL_PITCH, pitch);
    }
    bool Load(const AudioClip& clip) override { return Buffer(clip) != 0; }

private:
    ALuint* Source(int voice) {
        if (voice < 0 || voice >= static_cast<int>(_sources.size()) ||
            _sources[static_cast<std::size_t>(voice)] == 0)
            return nullptr;
        return &_sources[static_cast<std::size_t>(voice)];
    }
    // A clip loaded once is looked up first: its samples may have been released since.
    ALuint Buffer(const AudioClip& clip) {
        auto it = _buffers.find(&clip);
        if (it != _buffers.end()) return it->second;
        if (clip.samples.empty() || clip.sampleRate <= 0) return 0;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            Report("cannot load " + clip.name);
            if (buffer != 0) alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
        _buffers.emplace(&clip, buffer);
        return buffer;
    }
    // One line per kind of trouble is enough; a broken driver would otherwise log every frame.
    void Report(const std::string& what) {
        if (_reported) return;
        _reported = true;
        Log::Warning("audio: " + what + " (further audio errors are not reported)");
    }

    ALCdevice* _device;
    ALCcontext* _context;
    std::vector<ALuint> _sources;  // index = voice; 0 once destroyed
    std::unordered_map<const AudioClip*, ALuint> _buffers;
    bool _reported = false;
};

// While OpenAL tries its drivers, each prints its own complaints to stderr (ALSA alone several lines
// for a machine without a sound card); they go to /dev/null, and one line of ours says what happened.
class QuietStderr {
public:
    // The swap is made on the file descriptor, so it also catches what C libraries print, and it
    // holds for the whole process while the object lives. If dup fails, stderr is left alone,
    // because it could not be restored.
    QuietStderr() : _saved(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (_saved < 0) return;
        dup2(_saved, STDERR_FILENO);
        close(_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenAudioDevice() {
    ALCdevice* device = nullptr;
    {
        // The inner scope restores stderr as soon as the open attempt ends, before any of the log
        // lines below.
        QuietStderr quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        Log::Info("audio: no sound output could be opened; playing silently");
        return std::make_unique<SilentAudioDevice>();
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        // Until the device object is built, this function owns both handles and must release them
        // itself, context before device. The context may be null here, when its creation was what
        // failed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::Info("audio: the sound output could not be started; playing silently");
        return std::make_unique<SilentAudioDevice>();
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::Info("audio: playing on {}", name ? name : "the default output");
    return std::make_unique<OpenAlAudioDevice>(device, context);
}

}  // namespace platform

#endif  // PAIRDROP_OPENAL
