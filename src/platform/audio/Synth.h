#pragma once
// Synth: turns a recipe of voices and notes into mono 16-bit PCM. Every sound of the game is made this
// way at start-up; there are no recorded sound files.
//
//   SynthRecipe   length, loop flag, master volume and voices
//   SynthVoice    one instrument: waveform, ADSR envelope, volume, pitch sweep, low-pass, its notes
//   SynthNote     when (seconds from the clip's start), how long it is held, its frequency
//   RecipeLength  the clip's length in seconds
//   RenderRecipe  the PCM of a recipe
//
// Contracts
//   - A one-shot clip lasts until its last note has released (or `length`, if longer); a loop lasts
//     exactly `length`, and a note that rings past the end wraps round to the start, so the loop joins
//     without a seam.
//   - Each note starts at zero level and ends at zero level (attack and release are raised-cosine
//     ramps), so a clip never starts or stops with a click.
//   - Rendering is deterministic: the noise of a voice is seeded from the voice's position.
//   - Samples are clamped to the 16-bit range; the recipe's volumes decide how loud it is.

#include <cstdint>
#include <vector>

namespace platform {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

struct SynthNote {
    float at = 0.0f;         // seconds from the clip's start
    float length = 0.0f;     // seconds held before the release begins
    float frequency = 0.0f;  // Hz at the note's start (noise ignores it)
};

struct SynthVoice {
    Waveform wave = Waveform::Sine;
    float volume = 1.0f;
    float attack = 0.005f;        // seconds from 0 to full level
    float decay = 0.0f;           // seconds from full level down to `sustain`
    float sustain = 1.0f;         // level held after the decay, 0..1
    float release = 0.05f;        // seconds from the level at the note's end down to 0
    float sweepSemitones = 0.0f;  // the pitch glides this far over the note (held and released)
    float lowpassHz = 0.0f;       // one-pole low-pass; 0 leaves the wave as it is
    std::vector<SynthNote> notes;
};

struct SynthRecipe {
    float length = 0.0f;  // seconds; a loop's exact length, a one-shot's minimum length
    bool loop = false;
    float volume = 1.0f;
    std::vector<SynthVoice> voices;
};

float RecipeLength(const SynthRecipe& recipe);
// Replaces `out` with the recipe's samples at `sampleRate` (RecipeLength * sampleRate of them, rounded up).
void RenderRecipe(const SynthRecipe& recipe, int sampleRate, std::vector<int16_t>& out);

}  // namespace platform
