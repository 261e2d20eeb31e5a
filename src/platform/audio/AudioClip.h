#pragma once
// AudioClip: a sound as mono 16-bit PCM, and its length. The length is known before the samples
// exist: the silent device plays a clip that was never rendered for exactly as long as the real one.
// The samples must not change while a source plays the clip; a device copies them when it loads or
// first plays it, and once its Load says it holds them, they may be released.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds at pitch 1
    int sampleRate = 0;
    std::vector<int16_t> samples;  // empty until rendered
};

}  // namespace platform
