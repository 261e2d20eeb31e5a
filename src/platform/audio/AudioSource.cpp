/*
 * Runs a Stopped, Waiting, Sounding state machine on unscaled frame time and mirrors it to a voice
 * taken from the current device in Awake. Play enters Waiting or Sounding; Update counts down the
 * delay, then advances the clip clock. Volume and pitch changes reach the device only while
 * Sounding; otherwise the stored values go out with the next Start.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/time/Time.h"

namespace platform {

void AudioSource::Awake() {
    _device = &AudioDevice::Current();
    _voice = _device->CreateVoice();
}

void AudioSource::OnDestroy() {
    Stop();
    if (_device) _device->DestroyVoice(_voice);
    _voice = -1;
}

void AudioSource::Play(float delay) {
    if (!clip) return;
    if (_device && _state == State::Sounding) _device->Stop(_voice);
    _startedThisFrame = true;
    if (delay > 0.0f) {
        _state = State::Waiting;
        _wait = delay;
        return;
    }
    StartSounding(0.0f);
}

void AudioSource::StartSounding(float alreadyPlayed) {
    _state = State::Sounding;
    _played = alreadyPlayed;
    if (_device && clip) _device->Start(_voice, *clip, _volume, _pitch, loop);
}

void AudioSource::Stop() {
    if (_state == State::Sounding && _device) _device->Stop(_voice);
    _state = State::Stopped;
    _wait = 0.0f;
    _played = 0.0f;
}

void AudioSource::SetVolume(float volume) {
    // std::clamp would let a NaN through, since its comparisons are all false, so NaN becomes full
    // volume first.
    _volume = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
    if (_state == State::Sounding && _device) _device->SetVolume(_voice, _volume);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.01f, 10.0f);
    if (_state == State::Sounding && _device) _device->SetPitch(_voice, _pitch);
}

void AudioSource::Update() {
    if (_state == State::Stopped) return;
    if (_startedThisFrame) {
        _startedThisFrame = false;
        return;
    }
    const float dt = std::max(0.0f, Time::UnscaledDeltaTime());
    if (_state == State::Waiting) {
        _wait -= dt;
        if (_wait > 0.0f) return;
        // The overshoot counts as played: with 0.05 s left, a 0.08 s frame and pitch 2, _wait is
        // -0.03 and _played starts at 0.06.
        StartSounding(-_wait * _pitch);
        return;
    }
    _played += dt * _pitch;
    if (!loop && clip && _played >= clip->length) {
        _state = State::Stopped;
        _played = 0.0f;
    }
}

}  // namespace platform
