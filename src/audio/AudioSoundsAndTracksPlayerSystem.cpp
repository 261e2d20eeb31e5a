/*
 * Answers the audio events by choosing a free source from one of two pools, giving it the clip its
 * settings entry names and starting it. Volumes live in Datas::Local().audio; the handlers store a
 * new value there first and then push it to the sources, so later reads agree with what is heard.
 * A track being replaced keeps its source until its fade completes, and the running tween is
 * itself the mark that the source is fading. That mark keeps volume changes and further track
 * changes away from it.
 */
#include "audio/AudioSoundsAndTracksPlayerSystem.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSettings.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenEngine.h"

namespace GAME {

namespace {

// Where a recording of the output stands: the debug lines can be matched against it.
double OutputSeconds() {
    return platform::AudioDevice::Current().Seconds();
}

}  // namespace

void AudioSoundsAndTracksPlayerSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&AudioSoundsAndTracksPlayerSystem::Init>(Events::Audio.Init, this);
    s.On<&AudioSoundsAndTracksPlayerSystem::ChangeTrack>(Events::Audio.ChangeTrack, this);
    s.On<&AudioSoundsAndTracksPlayerSystem::PlaySound>(Events::Audio.PlaySound, this);
    s.On<&AudioSoundsAndTracksPlayerSystem::ChangeSoundsVolume>(Events::Audio.ChangeSoundsVolume, this);
    s.On<&AudioSoundsAndTracksPlayerSystem::ChangeTrackVolume>(Events::Audio.ChangeTracksVolume, this);
}

float AudioSoundsAndTracksPlayerSystem::ClampPercent(float percent) {
    // std::clamp would hand NaN back unchanged, since each comparison with it is false.
    if (std::isnan(percent)) return 100.0f;
    return std::clamp(percent, 0.0f, 100.0f);
}

float AudioSoundsAndTracksPlayerSystem::TrackSourceVolume() {
    const AudioLocalData& audio = Datas::Local().audio;
    // With music at 60 and sounds at 30 this gives 0.6; with sounds at 0 it gives 0, and the
    // stored 60 is left alone.
    return audio.soundsVolumeInPercent > 0.0f ? audio.trackVolumeInPercent / 100.0f : 0.0f;
}

bool AudioSoundsAndTracksPlayerSystem::IsFading(const platform::AudioSource& source) const {
    // Tweens are looked up by their target, so ChangeTrack must start the fade with the source's
    // own pointer as the target.
    return GetObject().GetEngine().Tweens().IsTweening(&source);
}

void AudioSoundsAndTracksPlayerSystem::Init() {
    // A copy, because the handlers of the first event write to this same record before the second
    // event is raised.
    const AudioLocalData audio = Datas::Local().audio;
    Events::Audio.ChangeSoundsVolume.Raise(audio.soundsVolumeInPercent);
    Events::Audio.ChangeTracksVolume.Raise(audio.trackVolumeInPercent);
}

void AudioSoundsAndTracksPlayerSystem::ChangeSoundsVolume(float percent) {
    AudioLocalData& audio = Datas::Local().audio;
    // Stored before anything is applied: TrackSourceVolume reads this value to decide whether the
    // music is silent.
    audio.soundsVolumeInPercent = ClampPercent(percent);
    for (platform::AudioSource* source : Refs::SoundAudioSources)
        source->SetVolume(audio.soundsVolumeInPercent / 100.0f);
    ApplyTrackVolume();  // sounds off silences the music too
}

void AudioSoundsAndTracksPlayerSystem::ChangeTrackVolume(float percent) {
    Datas::Local().audio.trackVolumeInPercent = ClampPercent(percent);
    ApplyTrackVolume();
}

void AudioSoundsAndTracksPlayerSystem::ApplyTrackVolume() {
    // A fading track keeps fading to 0; it takes the new volume when it is released.
    for (platform::AudioSource* source : Refs::TrackAudioSources)
        if (!IsFading(*source)) source->SetVolume(TrackSourceVolume());
}

void AudioSoundsAndTracksPlayerSystem::ChangeTrack(EnumTrack track, float delay) {
    platform::TweenEngine& tweens = GetObject().GetEngine().Tweens();
    const float fadeTime = Settings::AudioSettings->trackFadeTime;
    for (platform::AudioSource* source : Refs::TrackAudioSources) {
        // A source already fading is left alone; a second tween on it would compete with the first
        // and release the source twice.
        if (!source->IsPlaying() || IsFading(*source)) continue;
        // Starts from the volume the source has now, so music at 0.6 fades from 0.6 without a
        // jump.
        tweens.Float(source, source->Volume(), 0.0f, fadeTime, [source](float v) { source->SetVolume(v); })
            .SetUnscaled(true)
            .OnComplete([source] {
                source->clip = nullptr;
                source->Stop();
                // The fade left the volume at 0, and the next track on this source would start
                // silent. The volume is worked out now, not when the fade began, so a change made
                // during the fade counts.
                source->SetVolume(TrackSourceVolume());
            });
    }
    // Fading sources are still playing and are passed over, so each track change made within one
    // fade time takes one more source of the pool.
    const auto free = std::find_if(Refs::TrackAudioSources.begin(), Refs::TrackAudioSources.end(),
                                   [](const platform::AudioSource* s) { return !s->IsPlaying(); });
    if (free == Refs::TrackAudioSources.end()) {
        platform::Log::Warning("No more free audio sources for tracks!");
        return;
    }
    const auto& tracks = Settings::AudioSettings->tracks;
    // The first entry of the type wins if the settings list it twice.
    const auto entry = std::find_if(tracks.begin(), tracks.end(),
                                    [track](const TrackSettings& t) { return t.type == track; });
    if (entry == tracks.end()) {
        platform::Log::Warning("No settings for track of type {}", ToString(track));
        return;
    }
    platform::AudioSource& source = **free;
    source.clip = entry->audioClip;
    source.loop = entry->looping;
    source.Play(delay);
    // Logs when the track is due to start, not when it was asked for: at 12 s with a delay of 0.5
    // the line says 12.500.
    platform::Log::Debug("audio: track {} at {:.3f} s", ToString(track),
                         OutputSeconds() + std::max(0.0f, delay));
}

void AudioSoundsAndTracksPlayerSystem::PlaySound(EnumSound sound, float delay) {
    // With the whole pool busy the new sound is dropped; a sound already playing is never cut off
    // for it.
    const auto free = std::find_if(Refs::SoundAudioSources.begin(), Refs::SoundAudioSources.end(),
                                   [](const platform::AudioSource* s) { return !s->IsPlaying(); });
    if (free == Refs::SoundAudioSources.end()) {
        platform::Log::Warning("No more free audio sources for sounds!");
        return;
    }
    const auto& sounds = Settings::AudioSettings->sounds;
    const auto entry = std::find_if(sounds.begin(), sounds.end(),
                                    [sound](const SoundSettings& s) { return s.type == sound; });
    if (entry == sounds.end()) {
        platform::Log::Warning("No settings for sound of type {}", ToString(sound));
        return;
    }
    // Twelve semitones double the pitch: 12 gives 2, 0 gives 1 and -12 gives 0.5. The random
    // factor then moves the result by up to a tenth either way.
    float pitch = std::exp2(entry->semitones / 12.0f);
    if (entry->randomizePitch) pitch *= std::uniform_real_distribution<float>(0.9f, 1.1f)(_pitchRandom);
    platform::AudioSource& source = **free;
    source.clip = entry->audioClip;
    source.loop = false;
    // Set for each sound, because a pooled source may still carry the pitch of the one before.
    source.SetPitch(pitch);
    source.Play(delay);
    platform::Log::Debug("audio: sound {} at {:.3f} s", ToString(sound),
                         OutputSeconds() + std::max(0.0f, delay));
}

}  // namespace GAME
