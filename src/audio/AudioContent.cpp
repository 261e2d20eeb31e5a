/*
 * Reads the audio settings and the recipe files they name, checks both, and turns a recipe into a
 * synthesiser description plus a clip that has no samples yet. LoadAudioContent builds into a
 * local AudioContent and hands it over only when everything has passed, so a failed load leaves
 * the caller's content as it was and a message in error. Settings entries that name the same
 * recipe point at one shared clip. Clips and recipes are parallel lists: RenderAudioClips, called
 * after a load, fills clip i from recipe i, so neither list may be reordered alone.
 */
#include "audio/AudioContent.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/ContentReader.h"

namespace GAME {

namespace {

// Both times are in beats when the recipe has a tempo above 0, otherwise in seconds.
struct NoteRecord {
    float at = 0.0f;
    float length = 0.0f;
    std::string pitch;
};
// Attack, decay and release are seconds whatever the tempo: BuildRecipe scales only the note times
// and the recipe's length.
struct VoiceRecord {
    std::string wave;
    float volume = 0.0f;
    float attack = 0.0f;
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.0f;
    float sweep = 0.0f;
    float lowpass = 0.0f;
    std::vector<NoteRecord> notes;
};
struct RecipeRecord {
    float tempo = 0.0f;
    float length = 0.0f;
    bool loop = false;
    float volume = 0.0f;
    std::vector<VoiceRecord> voices;
};

// BuildRecipe spells these field names again in its error messages, so a renamed field has to
// change in both places.
template <class V>
void VisitFields(NoteRecord& s, V& v) {
    v("at", s.at);
    v("length", s.length);
    v("pitch", s.pitch);
}
template <class V>
void VisitFields(VoiceRecord& s, V& v) {
    v("wave", s.wave);
    v("volume", s.volume);
    v("attack", s.attack);
    v("decay", s.decay);
    v("sustain", s.sustain);
    v("release", s.release);
    v("sweep", s.sweep);
    v("lowpass", s.lowpass);
    v("notes", s.notes);
}
template <class V>
void VisitFields(RecipeRecord& s, V& v) {
    v("tempo", s.tempo);
    v("length", s.length);
    v("loop", s.loop);
    v("volume", s.volume);
    v("voices", s.voices);
}

// Returns false so that a check can store its message and leave in one statement.
bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// The match is exact, including case: "Sine" is found, "sine" is not, and then out stays
// unchanged.
bool ParseWave(const std::string& name, platform::Waveform& out) {
    static constexpr std::pair<const char*, platform::Waveform> kWaves[] = {
        {"Sine", platform::Waveform::Sine},
        {"Triangle", platform::Waveform::Triangle},
        {"Square", platform::Waveform::Square},
        {"Saw", platform::Waveform::Saw},
        {"Noise", platform::Waveform::Noise}};
    for (const auto& [n, w] : kWaves)
        if (name == n) return out = w, true;
    return false;
}

// Both ends count as inside. NaN fails both comparisons, so it is reported as out of range.
bool Between(float x, float lo, float hi) {
    return x >= lo && x <= hi;
}

// Shortest attack and release that do not click.
constexpr float kMinAttack = 0.002f;
constexpr float kMinRelease = 0.005f;

// On failure out may be partly filled, so it is usable only after a true result.
bool BuildRecipe(const RecipeRecord& r, const std::string& where, int sampleRate, platform::SynthRecipe& out,
                 std::string& error) {
    // Written as a negated comparison so that NaN is refused too; tempo < 0 would let it through.
    // The checks below follow the same pattern.
    if (!(r.tempo >= 0.0f)) return Fail(error, where + ": tempo: cannot be negative");
    if (!Between(r.volume, 0.0f, 1.0f)) return Fail(error, where + ": volume: must be from 0 to 1");
    if (r.voices.empty()) return Fail(error, where + ": voices: needs at least one voice");
    if (r.loop && !(r.length > 0.0f)) return Fail(error, where + ": length: a loop needs a length above 0");
    if (!(r.length >= 0.0f)) return Fail(error, where + ": length: cannot be negative");
    // Beats to seconds, or seconds as they are.
    const float unit = r.tempo > 0.0f ? 60.0f / r.tempo : 1.0f;
    out = {};
    // At tempo 120 a beat is 0.5 s, so a length of 8 becomes 4 s and a note at 3 starts at 1.5 s.
    // At tempo 0 the unit is 1 and the numbers pass through.
    out.length = r.length * unit;
    out.loop = r.loop;
    out.volume = r.volume;
    for (std::size_t i = 0; i < r.voices.size(); ++i) {
        const VoiceRecord& v = r.voices[i];
        const std::string at = fmt::format("{}: voices[{}]", where, i);
        platform::SynthVoice voice;
        if (!ParseWave(v.wave, voice.wave))
            return Fail(error,
                        at + ".wave: unknown wave '" + v.wave + "' (Sine, Triangle, Square, Saw, Noise)");
        if (!Between(v.volume, 0.0f, 1.0f)) return Fail(error, at + ".volume: must be from 0 to 1");
        if (!(v.attack >= kMinAttack))
            return Fail(error, fmt::format("{}.attack: at least {} s, or it clicks", at, kMinAttack));
        if (!(v.release >= kMinRelease))
            return Fail(error, fmt::format("{}.release: at least {} s, or it clicks", at, kMinRelease));
        if (!(v.decay >= 0.0f)) return Fail(error, at + ".decay: cannot be negative");
        if (!Between(v.sustain, 0.0f, 1.0f)) return Fail(error, at + ".sustain: must be from 0 to 1");
        if (!Between(v.sweep, -48.0f, 48.0f)) return Fail(error, at + ".sweep: must be within 48 semitones");
        // The limit is half the sample rate, the highest frequency that sampled sound can hold: at
        // 44100 a cutoff must stay below 22050 Hz.
        if (!(v.lowpass >= 0.0f) || v.lowpass >= static_cast<float>(sampleRate) * 0.5f)
            return Fail(error, fmt::format("{}.lowpass: must be from 0 to below {} Hz", at, sampleRate / 2));
        if (v.notes.empty()) return Fail(error, at + ".notes: needs at least one note");
        voice.volume = v.volume;
        voice.attack = v.attack;
        voice.decay = v.decay;
        voice.sustain = v.sustain;
        voice.release = v.release;
        voice.sweepSemitones = v.sweep;
        voice.lowpassHz = v.lowpass;
        for (std::size_t k = 0; k < v.notes.size(); ++k) {
            const NoteRecord& n = v.notes[k];
            const std::string nat = fmt::format("{}.notes[{}]", at, k);
            platform::SynthNote note;
            if (!(n.at >= 0.0f)) return Fail(error, nat + ".at: cannot be negative");
            // Both values are still in the file's own unit here. In a loop of length 8 a note at 8
            // is refused, since that moment is already the next pass; only the start is checked,
            // not where the note ends.
            if (r.loop && !(n.at < r.length))
                return Fail(error, nat + ".at: must be inside the loop's length");
            if (!(n.length >= 0.0f)) return Fail(error, nat + ".length: cannot be negative");
            if (!NoteFrequency(n.pitch, note.frequency))
                return Fail(error, nat + ".pitch: unknown note '" + n.pitch + "' (like C4, F#5, Bb3)");
            note.at = n.at * unit;
            note.length = n.length * unit;
            voice.notes.push_back(note);
        }
        out.voices.push_back(std::move(voice));
    }
    // Measured on the finished recipe, because the length depends on its voices and notes. Exactly
    // 60 seconds still passes.
    if (platform::RecipeLength(out) > 60.0f)
        return Fail(error, where + ": the clip would be longer than a minute");
    return true;
}

bool CheckSettings(const AudioSettings& s, const std::string& where, std::string& error) {
    if (!(s.trackFadeTime >= 0.0f)) return Fail(error, where + ": trackFadeTime: cannot be negative");
    if (s.trackSources < 1 || s.trackSources > 8)
        return Fail(error, where + ": trackSources: must be from 1 to 8");
    if (s.soundSources < 1 || s.soundSources > 32)
        return Fail(error, where + ": soundSources: must be from 1 to 32");
    if (s.sampleRate < 8000 || s.sampleRate > 48000)
        return Fail(error, where + ": sampleRate: must be from 8000 to 48000");
    // Every sound and track the game asks for has an entry: a missing one would only warn in play.
    for (int i = 1; i < kEnumSoundCount; ++i) {
        // Counting starts at 1, so the enum's value 0 needs no entry. Two entries for one sound
        // pass this check.
        const auto sound = static_cast<EnumSound>(i);
        if (std::none_of(s.sounds.begin(), s.sounds.end(),
                         [sound](const SoundSettings& e) { return e.type == sound; }))
            return Fail(error, fmt::format("{}: sounds: no entry for {}", where, ToString(sound)));
    }
    for (int i = 1; i < kEnumTrackCount; ++i) {
        const auto track = static_cast<EnumTrack>(i);
        if (std::none_of(s.tracks.begin(), s.tracks.end(),
                         [track](const TrackSettings& e) { return e.type == track; }))
            return Fail(error, fmt::format("{}: tracks: no entry for {}", where, ToString(track)));
    }
    for (std::size_t i = 0; i < s.sounds.size(); ++i)
        if (!Between(s.sounds[i].semitones, -24.0f, 24.0f))
            return Fail(error,
                        fmt::format("{}: sounds[{}].semitones: must be within 24 semitones", where, i));
    return true;
}

// The name becomes part of a file path, so dots and slashes are refused: it cannot point outside
// the clips folder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

}  // namespace

// Accepts a capital letter, an optional # or b, and one octave digit from 0 to 8. hz is written
// only on success.
bool NoteFrequency(std::string_view name, float& hz) {
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return false;
    int semitone = kSteps[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    // The length test comes first: for "A#" i is 2, past the last character, and the function
    // leaves before reading a digit.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return false;
    // A4 gives 12 * 5 + 9 = 69, which is 440 Hz; C4 gives 60, about 261.6 Hz. The octave belongs
    // to the written letter, so Cb4 is 59, the same pitch as B3.
    const int midi = 12 * (name[i] - '0' + 1) + semitone;
    hz = 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
    return true;
}

bool LoadAudioContent(const std::filesystem::path& contentDirectory, AudioContent& out, std::string& error) {
    const std::string where = "content/audio/AudioSettings.json";
    AudioContent loaded;
    if (!ReadContentFile(contentDirectory / "audio" / "AudioSettings.json", where, loaded.settings, error))
        return false;
    // Has to pass before any recipe is built, because the sample rate it checks sets the lowpass
    // limit and goes into the clips.
    if (!CheckSettings(loaded.settings, where, error)) return false;
    // One clip per recipe name, in the order the settings first name them.
    auto clipFor = [&](const std::string& name, const std::string& field, const platform::AudioClip*& clip) {
        if (!IsPlainName(name))
            return Fail(error, where + ": " + field + ".clip: '" + name + "' is not a recipe name");
        for (const auto& c : loaded.clips)
            if (c->name == name) return clip = c.get(), true;
        const std::string file = "content/audio/clips/" + name + ".json";
        RecipeRecord record;
        platform::SynthRecipe recipe;
        if (!ReadContentFile(contentDirectory / "audio" / "clips" / (name + ".json"), file, record, error) ||
            !BuildRecipe(record, file, loaded.settings.sampleRate, recipe, error))
            return false;
        auto made = std::make_unique<platform::AudioClip>();
        made->name = name;
        made->length = platform::RecipeLength(recipe);
        made->sampleRate = loaded.settings.sampleRate;
        // Taken before the move, which empties made. The clip itself stays where it is when the
        // list grows or loaded is moved to out, so the settings' pointers stay valid.
        clip = made.get();
        loaded.clips.push_back(std::move(made));
        loaded.recipes.push_back(std::move(recipe));
        return true;
    };
    for (std::size_t i = 0; i < loaded.settings.tracks.size(); ++i) {
        TrackSettings& t = loaded.settings.tracks[i];
        if (!clipFor(t.clip, fmt::format("tracks[{}]", i), t.audioClip)) return false;
    }
    for (std::size_t i = 0; i < loaded.settings.sounds.size(); ++i) {
        SoundSettings& s = loaded.settings.sounds[i];
        if (!clipFor(s.clip, fmt::format("sounds[{}]", i), s.audioClip)) return false;
    }
    out = std::move(loaded);
    return true;
}

// Kept apart from loading so that a run without audible sound can skip the work: main calls it
// only when the audio device is not silent.
void RenderAudioClips(AudioContent& audio) {
    for (std::size_t i = 0; i < audio.clips.size(); ++i)
        platform::RenderRecipe(audio.recipes[i], audio.clips[i]->sampleRate, audio.clips[i]->samples);
}

}  // namespace GAME
