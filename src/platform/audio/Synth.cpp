#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Raised-cosine ramp from 0 to 1 over u in [0, 1]: starts and ends with zero slope.
float Ramp(float u) { return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * std::clamp(u, 0.0f, 1.0f)); }

float Oscillator(Waveform wave, float phase, uint32_t& noise) {
    switch (wave) {
        case Waveform::Sine: return std::sin(kTwoPi * phase);
        case Waveform::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Waveform::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Waveform::Saw: return 2.0f * phase - 1.0f;
        case Waveform::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }
    return 0.0f;
}

// Envelope level `t` seconds after the note began.
// A zero attack or release would click; the content checks refuse them, and this keeps a tiny ramp.
float Envelope(const SynthVoice& v, float held, float t) {
    const float attack = std::max(v.attack, 1e-4f);
    const float release = std::max(v.release, 1e-4f);
    auto sustained = [&v, attack](float s) {
        if (s < attack) return Ramp(s / attack);
        if (s < attack + v.decay) return 1.0f - (1.0f - v.sustain) * Ramp((s - attack) / v.decay);
        return v.sustain;
    };
    if (t < held) return sustained(t);
    return sustained(held) * (1.0f - Ramp((t - held) / release));
}

}  // namespace

float RecipeLength(const SynthRecipe& recipe) {
    if (recipe.loop) return recipe.length;
    float end = recipe.length;
    for (const SynthVoice& v : recipe.voices)
        for (const SynthNote& n : v.notes) end = std::max(end, n.at + n.length + v.release);
    return end;
}

void RenderRecipe(const SynthRecipe& recipe, int sampleRate, std::vector<int16_t>& out) {
    const float rate = static_cast<float>(sampleRate);
    const auto total = static_cast<std::size_t>(std::ceil(RecipeLength(recipe) * rate));
    std::vector<float> mix(total, 0.0f);
    for (std::size_t vi = 0; vi < recipe.voices.size() && total > 0; ++vi) {
        const SynthVoice& v = recipe.voices[vi];
        uint32_t noise = 0x9E3779B9u * static_cast<uint32_t>(vi + 1);
        const float lowpass = v.lowpassHz > 0.0f ? 1.0f - std::exp(-kTwoPi * v.lowpassHz / rate) : 1.0f;
        for (const SynthNote& n : v.notes) {
            const float sounding = n.length + v.release;
            const auto count = static_cast<std::size_t>(std::ceil(sounding * rate));
            const auto first = static_cast<std::size_t>(std::lround(n.at * rate));
            // The sweep as a per-sample factor on the phase step: no pow per sample.
            const double glide = std::exp2(static_cast<double>(v.sweepSemitones) / 12.0 / std::max<double>(1.0, static_cast<double>(count)));
            double step = static_cast<double>(n.frequency) / rate;
            double phase = 0.0;
            float filtered = 0.0f;
            for (std::size_t k = 0; k < count; ++k) {
                std::size_t i = first + k;
                if (i >= total) {
                    if (!recipe.loop) break;
                    i %= total;
                }
                const float t = static_cast<float>(k) / rate;
                const float x = Oscillator(v.wave, static_cast<float>(phase), noise);
                filtered += lowpass * (x - filtered);
                mix[i] += filtered * Envelope(v, n.length, t) * v.volume;
                phase += step;
                phase -= std::floor(phase);
                step *= glide;
            }
        }
    }
    out.resize(total);
    for (std::size_t i = 0; i < total; ++i) {
        const float s = std::clamp(mix[i] * recipe.volume, -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
}

}  // namespace platform
