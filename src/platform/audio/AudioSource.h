#pragma once
// AudioSource: a component that plays one clip at a time, with a delayed start, loop, volume and
// pitch. It keeps its own play state on real (unscaled) time, so the state is the same on the silent
// device as on a sound card, and a stopped game clock (time scale 0) does not stop the sound.
//
// Contracts
//   - IsPlaying is true from Play until Stop, or until a one-shot clip has played to its end
//     (length / pitch of real time after the delayed start); a source waiting for its delayed start
//     counts as playing. Play without a clip does nothing.
//   - Play restarts the clip from its beginning after `delay` seconds (0: at once).
//   - Volume and pitch apply at once, also while playing; the volume is clamped to 0..1 and the pitch
//     to 0.01..10.
//   - The device current at Awake is used for the component's life (see AudioDevice).

#include "platform/object/Component.h"

namespace platform {

class AudioDevice;
struct AudioClip;

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    bool loop = false;

    void Play(float delay = 0.0f);
    void Stop();
    bool IsPlaying() const { return _state != State::Stopped; }
    bool IsWaiting() const { return _state == State::Waiting; }

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class State { Stopped, Waiting, Sounding };
    void StartSounding(float alreadyPlayed);

    AudioDevice* _device = nullptr;
    int _voice = -1;
    State _state = State::Stopped;
    float _wait = 0.0f;    // real seconds left before a delayed start
    float _played = 0.0f;  // clip seconds played
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _startedThisFrame = false;  // the frame that started it does not count towards its length
};

}  // namespace platform
