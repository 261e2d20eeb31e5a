#pragma once
// AudioContent: the audio player's settings and every clip, made from the recipes in
// content/audio/clips/<Name>.json (only the clips the settings name are read).
//
// A recipe file:
//   {"tempo": 0, "length": 0.25, "loop": false, "volume": 0.5,
//    "voices": [{"wave": "Sine", "volume": 1, "attack": 0.005, "decay": 0.08, "sustain": 0.3,
//                "release": 0.1, "sweep": 12, "lowpass": 0,
//                "notes": [{"at": 0, "length": 0.06, "pitch": "E5"}]}]}
//   tempo     beats per minute; with 0, "at", note "length" and the clip's "length" are seconds,
//             otherwise beats (a music loop is written in beats)
//   wave      Sine, Triangle, Square, Saw or Noise; sweep in semitones over the note; lowpass in Hz (0: off)
//   pitch     a note name: C4, F#5, Bb3 (A4 = 440 Hz)
//
// Loading checks everything (one message naming the file and the field) and knows each clip's length;
// RenderAudioClips makes the samples. The program renders them when it has a sound output and
// releases them once the device holds its copy; without one nothing needs the samples, and the silent
// device plays the lengths alone.
//
// Ownership: the clips are heap objects, so moving an AudioContent keeps the settings' audioClip
// pointers valid.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace GAME {

struct AudioContent {
    AudioSettings settings;
    std::vector<std::unique_ptr<platform::AudioClip>> clips;  // one per recipe named by the settings
    std::vector<platform::SynthRecipe> recipes;               // parallel to clips
};

bool LoadAudioContent(const std::filesystem::path& contentDirectory, AudioContent& out, std::string& error);
void RenderAudioClips(AudioContent& audio);

// The frequency of a note name ("A4" = 440 Hz, "C#5", "Bb3"); false for anything else.
bool NoteFrequency(std::string_view name, float& hz);

}  // namespace GAME
