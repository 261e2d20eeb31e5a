#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Raised-cosine ramp from 0 to 1 over u in [0, 1]: starts and ends with zero slope.
float Ramp(float u) {
    return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * std::clamp(u, 0.0f, 1.0f));
}

// Sine by a table with linear interpolation: far cheaper than std::sin per sample, and well below
// what 16-bit output can tell apart.
constexpr int kSineSize = 4096;
const std::array<float, kSineSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i)
            t[static_cast<std::size_t>(i)] = std::sin(kTwoPi * static_cast<float>(i) / kSineSize);
        return t;
    }();
    return table;
}

float Oscillator(Waveform wave, float phase, uint32_t& noise, const std::array<float, kSineSize + 1>& sine) {
    switch (wave) {
        case Waveform::Sine: {
            const float x = phase * kSineSize;
            const auto i = static_cast<std::size_t>(x);
            const float f = x - static_cast<float>(i);
            return sine[i] + (sine[i + 1] - sine[i]) * f;
        }
        case Waveform::Triangle:
            return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Waveform::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Waveform::Saw:
            return 2.0f * phase - 1.0f;
        case Waveform::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }
    return 0.0f;
}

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
    const auto& sine = SineTable();
    for (std::size_t vi = 0; vi < recipe.voices.size() && total > 0; ++vi) {
        const SynthVoice& v = recipe.voices[vi];
        uint32_t noise = 0x9E3779B9u * static_cast<uint32_t>(vi + 1);
        const float lowpass = v.lowpassHz > 0.0f ? 1.0f - std::exp(-kTwoPi * v.lowpassHz / rate) : 1.0f;
        for (const SynthNote& n : v.notes) {
            const float sounding = n.length + v.release;
            const auto count = static_cast<std::size_t>(std::ceil(sounding * rate));
            std::size_t i = static_cast<std::size_t>(std::lround(n.at * rate)) % total;
            // The sweep as a per-sample factor on the phase step: no pow per sample.
            const float glide =
                static_cast<float>(std::exp2(static_cast<double>(v.sweepSemitones) / 12.0 /
                                             std::max<double>(1.0, static_cast<double>(count))));
            float step = n.frequency / rate;
            float phase = 0.0f;
            float filtered = 0.0f;
            // The envelope is exact every kBlock samples and straight between (a fraction of a
            // millisecond; the shortest ramp is several times longer).
            constexpr std::size_t kBlock = 16;
            bool ended = false;
            for (std::size_t k0 = 0; k0 < count && !ended; k0 += kBlock) {
                const std::size_t k1 = std::min(count, k0 + kBlock);
                const float e0 = Envelope(v, n.length, static_cast<float>(k0) / rate) * v.volume;
                const float e1 = Envelope(v, n.length, static_cast<float>(k1) / rate) * v.volume;
                const float de = (e1 - e0) / static_cast<float>(k1 - k0);
                float e = e0;
                for (std::size_t k = k0; k < k1; ++k) {
                    const float x = Oscillator(v.wave, phase, noise, sine);
                    filtered += lowpass * (x - filtered);
                    mix[i] += filtered * e;
                    e += de;
                    phase += step;
                    if (phase >= 1.0f) phase -= std::floor(phase);
                    step *= glide;
                    if (++i == total) {
                        if (!recipe.loop) {
                            ended = true;
                            break;
                        }
                        i = 0;  // a loop's tail rings on at its start
                    }
                }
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
