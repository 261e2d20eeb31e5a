// AudioRender: the start-up cost of making every clip and both music loops from their recipes (what
// the program does before the window shows when it has a sound output).
//
//   AudioRender/All      every clip the settings name, as the program renders them
//   AudioRender/Clip/N   one clip, by its place in the settings' order (the loops are the long ones)
//
// Counter seconds_of_audio: how much sound one iteration makes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/AudioContent.h"
#include "scenes/Content.h"

namespace {

const GAME::Content& Shipped() {
    static GAME::Content content = [] {
        GAME::Content c;
        std::string error;
        if (!GAME::LoadContent(GAME::DefaultContentDirectory(), c, error)) std::abort();
        return c;
    }();
    return content;
}

void AudioRenderAll(benchmark::State& state) {
    const GAME::AudioContent& audio = Shipped().audio;
    std::vector<int16_t> pcm;
    double seconds = 0.0;
    for (const auto& clip : audio.clips) seconds += clip->length;
    for (auto _ : state) {
        for (std::size_t i = 0; i < audio.clips.size(); ++i) {
            platform::RenderRecipe(audio.recipes[i], audio.clips[i]->sampleRate, pcm);
            benchmark::DoNotOptimize(pcm.data());
        }
    }
    state.counters["seconds_of_audio"] = seconds;
}
BENCHMARK(AudioRenderAll)->Name("AudioRender/All")->Unit(benchmark::kMillisecond);

void AudioRenderClip(benchmark::State& state) {
    const GAME::AudioContent& audio = Shipped().audio;
    const auto i = static_cast<std::size_t>(state.range(0));
    if (i >= audio.clips.size()) return state.SkipWithError("no such clip");
    std::vector<int16_t> pcm;
    for (auto _ : state) {
        platform::RenderRecipe(audio.recipes[i], audio.clips[i]->sampleRate, pcm);
        benchmark::DoNotOptimize(pcm.data());
    }
    state.SetLabel(audio.clips[i]->name);
    state.counters["seconds_of_audio"] = audio.clips[i]->length;
}
BENCHMARK(AudioRenderClip)->Name("AudioRender/Clip")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
