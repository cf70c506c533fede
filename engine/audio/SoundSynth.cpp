/*
 * Turns a JSON description of a sound into a clip whose samples are computed later. Synthesise
 * checks the parameters at once through Reader, fills a Sound, and gives the clip a function
 * holding its own copy of it. When that function runs, Mix expands each layer into Triggers (one
 * per note or repeat), Render adds each of them to one growing float buffer, and the sum is then
 * saturated, echoed, cut or folded to length and scaled to its peak. Randomness comes from seeds
 * kept in the parameters, so the same description gives the same samples. The order of these steps
 * and of the random draws is part of the sound.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/content/JsonReader.h"
#include "engine/core/DiskCache.h"

namespace ink {

using nlohmann::json;

namespace {

constexpr float SR = float(AudioClip::SAMPLE_RATE);
constexpr float TWO_PI = 6.28318530718f;
// Multiplying by this in the exponent makes the level exp(-4.6), about 0.01, once the given time
// has passed.
constexpr float FALL_40DB = 4.6f;  // ln(100): an exponential decay "time" falls this far
constexpr float MAX_LENGTH = 60.0f;

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct Filter {
    FilterType type = FilterType::None;
    float cutoff = 1000.0f;
    // The reader accepts nothing below 10 Hz here, so 0 can stand for "not given".
    float cutoffEnd = 0.0f;  // 0: no glide
    float q = 0.707f;
};

struct Lfo {
    float rate = 0.0f;
    float depth = 0.0f;
};

struct Repeat {
    float every = 0.0f;  // 0: the layer sounds once
    // At 0, Triggers works out how many soundings fit in the clip.
    int count = 0;
    float jitter = 0.0f;
    float pitchJitter = 0.0f;
    float volumeJitter = 0.0f;
};

struct Note {
    // Both times are in beats and become seconds in Triggers, at 60 / bpm seconds a beat.
    float beat = 0.0f;
    float beats = 1.0f;
    float frequency = 0.0f;  // 0: the layer's own
    float velocity = 1.0f;
};

struct Layer {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;
    float frequencyEnd = 0.0f;  // 0: no glide
    float sweepTime = 0.0f;     // 0: over the whole sounding
    float duty = 0.5f;
    float volume = 1.0f;
    float start = 0.0f;
    // This holds for a layer that sounds once. Left negative, a note lasts its own beats and a
    // repeat lasts `every`; a value of 0 or more overrides all three.
    float duration = -1.0f;  // < 0: to the end of the clip
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
    Filter filter;
    Lfo vibrato;
    Lfo tremolo;
    Repeat repeat;
    std::vector<Note> notes;
    float patternBeats = 0.0f;
    int patternTimes = 1;
    // The reader replaces this with the layer's position counted from 1, unless the JSON sets a
    // seed.
    uint32_t seed = 1;
};

struct Sound {
    float length = 0.0f;
    bool loop = false;
    float volume = 0.9f;
    float bpm = 120.0f;
    float drive = 0.0f;
    float echoDelay = 0.0f;
    float echoFeedback = 0.0f;
    float echoMix = 0.0f;
    std::vector<Layer> layers;
};

// One sounding of a layer.
struct Trigger {
    // Start and duration are in seconds, the start counted from the beginning of the clip. The
    // release comes on top of the duration.
    float start;
    float duration;
    float frequency;
    float gain;
    // Each sounding gets its own, so repeated noise hits are not copies of one another.
    uint32_t seed;
};

// A small fixed generator: synthesis must never draw from the game's random numbers.
class Noise {
public:
    // Multiplying by an odd number spreads neighbouring seeds far apart; the unsigned arithmetic
    // wraps by design. A state of 0 has to be replaced because shifts and xors would keep it at 0
    // forever.
    explicit Noise(uint32_t seed) : _state(seed * 2654435761u + 0x9E3779B9u) {
        if (_state == 0) {
            _state = 1;
        }
    }
    uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // A float has 24 significant bits, so the largest states round up to 2^32 and both functions
    // can return exactly 1. Do not use Unit to index an array without allowing for that.
    float Bipolar() { return float(Next()) / 2147483648.0f - 1.0f; }
    float Unit() { return float(Next()) / 4294967296.0f; }

private:
    uint32_t _state;
};

// ---- parameters ----------------------------------------------------------------------------

class Reader : public JsonReader {
public:
    Reader(const std::string& file, ContentError& error) : JsonReader(file, error) {}

    // Fills `sound` from the JSON and stops at the first error, leaving it partly filled, so the
    // caller must discard it on false. Optional keys that are absent keep the defaults of the
    // structs above.
    bool Read(const json& j, Sound& sound) {
        if (!Object(j, "", {"length", "loop", "volume", "bpm", "drive", "echo", "layers"})) {
            return false;
        }
        if (!j.contains("length")) {
            return Fail("/length", "a sound needs its length in seconds");
        }
        if (!Number(j, "length", "", sound.length, 0.001f, MAX_LENGTH) ||
            !Flag(j, "loop", "", sound.loop) ||
            !Number(j, "volume", "", sound.volume, 0.0f, 1.0f) ||
            !Number(j, "bpm", "", sound.bpm, 1.0f, 1000.0f) ||
            !Number(j, "drive", "", sound.drive, 0.0f, 20.0f)) {
            return false;
        }
        if (j.contains("echo")) {
            const json& e = j["echo"];
            if (!Object(e, "/echo", {"delay", "feedback", "mix"}) ||
                !Number(e, "delay", "/echo", sound.echoDelay, 0.001f, 2.0f) ||
                !Number(e, "feedback", "/echo", sound.echoFeedback, 0.0f, 0.95f) ||
                !Number(e, "mix", "/echo", sound.echoMix, 0.0f, 1.0f)) {
                return false;
            }
        }
        if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
            return Fail("/layers", "a sound needs an array of at least one layer");
        }
        for (size_t i = 0; i < j["layers"].size(); ++i) {
            Layer layer;
            // Set before reading, so two noise layers without a seed of their own still differ.
            layer.seed = uint32_t(i + 1);
            if (!ReadLayer(j["layers"][i], "/layers/" + std::to_string(i), layer)) {
                return false;
            }
            sound.layers.push_back(std::move(layer));
        }
        return true;
    }

private:
    bool ReadLayer(const json& j, const std::string& at, Layer& layer) {
        static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                          {"triangle", Wave::Triangle},
                                                          {"square", Wave::Square},
                                                          {"saw", Wave::Saw},
                                                          {"noise", Wave::Noise}};
        if (!Object(j, at,
                    {"wave", "frequency", "frequencyEnd", "sweepTime", "duty", "volume", "start",
                     "duration", "attack", "decay", "sustain", "release", "filter", "vibrato",
                     "tremolo", "repeat", "notes", "pattern", "seed"})) {
            return false;
        }
        if (!j.contains("wave")) {
            return Fail(at + "/wave", "a layer needs a wave");
        }
        // Int works on a signed value, so the seed passes through a local; the upper limit of 2^30
        // fits both types.
        int seed = int(layer.seed);
        if (!Choice(j, "wave", at, waves, layer.wave) ||
            !Number(j, "frequency", at, layer.frequency, 1.0f, 20000.0f) ||
            !Number(j, "frequencyEnd", at, layer.frequencyEnd, 1.0f, 20000.0f) ||
            !Number(j, "sweepTime", at, layer.sweepTime, 0.0001f, MAX_LENGTH) ||
            !Number(j, "duty", at, layer.duty, 0.01f, 0.99f) ||
            !Number(j, "volume", at, layer.volume, 0.0f, 4.0f) ||
            !Number(j, "start", at, layer.start, 0.0f, MAX_LENGTH) ||
            !Number(j, "duration", at, layer.duration, 0.0f, MAX_LENGTH) ||
            !Number(j, "attack", at, layer.attack, 0.0f, MAX_LENGTH) ||
            !Number(j, "decay", at, layer.decay, 0.0f, MAX_LENGTH) ||
            !Number(j, "sustain", at, layer.sustain, 0.0f, 1.0f) ||
            !Number(j, "release", at, layer.release, 0.0f, MAX_LENGTH) ||
            !Int(j, "seed", at, seed, 0, 1 << 30)) {
            return false;
        }
        layer.seed = uint32_t(seed);
        if (j.contains("filter") && !ReadFilter(j["filter"], at + "/filter", layer.filter)) {
            return false;
        }
        // Both wobbles have the same shape, so one loop reads them through pointers into the
        // layer.
        for (auto [key, lfo] :
             {std::pair{"vibrato", &layer.vibrato}, std::pair{"tremolo", &layer.tremolo}}) {
            if (j.contains(key)) {
                const std::string here = at + "/" + key;
                if (!Object(j[key], here, {"rate", "depth"}) ||
                    !Number(j[key], "rate", here, lfo->rate, 0.0f, 100.0f) ||
                    !Number(j[key], "depth", here, lfo->depth, 0.0f, 1.0f)) {
                    return false;
                }
            }
        }
        if (j.contains("repeat")) {
            const json& r = j["repeat"];
            const std::string here = at + "/repeat";
            if (!Object(r, here, {"every", "count", "jitter", "pitchJitter", "volumeJitter"}) ||
                !Number(r, "every", here, layer.repeat.every, 0.001f, MAX_LENGTH) ||
                !Int(r, "count", here, layer.repeat.count, 0, 10000) ||
                !Number(r, "jitter", here, layer.repeat.jitter, 0.0f, 1.0f) ||
                !Number(r, "pitchJitter", here, layer.repeat.pitchJitter, 0.0f, 1.0f) ||
                !Number(r, "volumeJitter", here, layer.repeat.volumeJitter, 0.0f, 1.0f)) {
                return false;
            }
            // The smallest accepted value is 0.001, so 0 means the key was absent. Triggers would
            // otherwise take it for a layer that sounds once and ignore the other repeat settings.
            if (layer.repeat.every == 0.0f) {
                return Fail(here + "/every", "a repeat needs the time between soundings");
            }
        }
        if (j.contains("notes") && !ReadNotes(j["notes"], at + "/notes", layer)) {
            return false;
        }
        if (j.contains("pattern")) {
            const json& p = j["pattern"];
            const std::string here = at + "/pattern";
            if (!j.contains("notes")) {
                return Fail(here, "a pattern repeats notes; this layer has none");
            }
            if (!Object(p, here, {"beats", "times"}) ||
                !Number(p, "beats", here, layer.patternBeats, 0.01f, 10000.0f) ||
                !Int(p, "times", here, layer.patternTimes, 1, 10000)) {
                return false;
            }
        }
        // Triggers looks at notes first and would silently ignore the repeat.
        if (j.contains("notes") && j.contains("repeat")) {
            return Fail(at + "/repeat", "a layer plays notes or repeats, not both");
        }
        return true;
    }

    bool ReadFilter(const json& j, const std::string& at, Filter& filter) {
        static const std::map<std::string, FilterType> types = {{"lowpass", FilterType::Lowpass},
                                                                {"highpass", FilterType::Highpass},
                                                                {"bandpass", FilterType::Bandpass}};
        if (!Object(j, at, {"type", "cutoff", "cutoffEnd", "q"})) {
            return false;
        }
        if (!j.contains("type")) {
            return Fail(at + "/type", "a filter needs a type");
        }
        return Choice(j, "type", at, types, filter.type) &&
               Number(j, "cutoff", at, filter.cutoff, 10.0f, 20000.0f) &&
               Number(j, "cutoffEnd", at, filter.cutoffEnd, 10.0f, 20000.0f) &&
               Number(j, "q", at, filter.q, 0.1f, 30.0f);
    }

    // Appends the notes in file order; they need not be sorted by beat, since each is rendered at
    // its own position.
    bool ReadNotes(const json& j, const std::string& at, Layer& layer) {
        if (!j.is_array() || j.empty()) {
            return Fail(at, "expected an array of [beat, beats, midi, velocity] notes");
        }
        for (size_t i = 0; i < j.size(); ++i) {
            const json& n = j[i];
            const std::string here = at + "/" + std::to_string(i);
            if (!n.is_array() || n.size() < 2 || n.size() > 4) {
                return Fail(here,
                            "a note is [beat, beats] with an optional midi note and "
                            "velocity");
            }
            // beat, beats, midi note, velocity: what each may be.
            static constexpr float LOW[] = {0.0f, 0.001f, 0.0f, 0.0f};
            static constexpr float HIGH[] = {10000.0f, 10000.0f, 127.0f, 4.0f};
            // The midi default is -1 because 0 is a valid note. It survives the loop when the
            // entry is missing or null.
            float values[4] = {0.0f, 0.0f, -1.0f, 1.0f};
            for (size_t k = 0; k < n.size(); ++k) {
                // Null lets a note give a velocity while keeping the layer's frequency.
                if (k == 2 && n[k].is_null()) {
                    continue;
                }
                if (!Number(n[k], here + "/" + std::to_string(k), values[k], LOW[k], HIGH[k])) {
                    return false;
                }
            }
            Note note;
            note.beat = values[0];
            note.beats = values[1];
            if (values[2] >= 0.0f) {
                // Equal temperament around midi 69 = 440 Hz, twelve steps to the octave: 81 gives
                // 880 Hz and 57 gives 220 Hz.
                note.frequency = 440.0f * std::pow(2.0f, (values[2] - 69.0f) / 12.0f);
            }
            note.velocity = values[3];
            layer.notes.push_back(note);
        }
        return true;
    }
};

// ---- rendering ------------------------------------------------------------------------------

std::vector<Trigger> Triggers(const Sound& sound, const Layer& layer) {
    std::vector<Trigger> out;
    const float held = layer.duration >= 0.0f ? layer.duration : sound.length - layer.start;
    // One generator serves the whole layer, so adding, removing or reordering a draw below changes
    // every later sounding.
    Noise random(layer.seed * 7919u + 17u);
    if (!layer.notes.empty()) {
        const float beat = 60.0f / sound.bpm;
        for (int rep = 0; rep < layer.patternTimes; ++rep) {
            for (const Note& n : layer.notes) {
                // At 120 bpm a beat is 0.5 s. With a pattern of 4 beats, a note on beat 1 of the
                // third round (rep 2) starts (1 + 8) * 0.5 = 4.5 s after the layer does.
                const float start = layer.start + (n.beat + rep * layer.patternBeats) * beat;
                const float duration = layer.duration >= 0.0f ? layer.duration : n.beats * beat;
                out.push_back({start, duration, n.frequency > 0.0f ? n.frequency : layer.frequency,
                               n.velocity, random.Next()});
            }
        }
        return out;
    }
    if (layer.repeat.every <= 0.0f) {
        out.push_back({layer.start, held, layer.frequency, 1.0f, random.Next()});
        return out;
    }
    const Repeat& r = layer.repeat;
    // Rounding up lets the last sounding begin before the end and run over it: 0.5 s at every 0.2
    // s gives 3, at 0, 0.2 and 0.4. The small subtraction stops a quotient such as 10.000001 from
    // adding a sounding at the very end. A layer starting at or after the end gets a count of 0 or
    // less, and the loop does not run.
    const int count =
        r.count > 0 ? r.count : int(std::ceil((sound.length - layer.start) / r.every - 1e-4f));
    for (int k = 0; k < count; ++k) {
        // Jitter only delays, by at most one interval, so a sounding stays within its own slot.
        // The draws are made even when a jitter is 0; turning one on therefore leaves the values
        // drawn for the others, and the noise seeds, as they were.
        const float start = layer.start + (k + r.jitter * random.Unit()) * r.every;
        const float pitch = 1.0f + r.pitchJitter * random.Bipolar();
        // Volume jitter only makes a sounding quieter; pitch jitter goes both ways.
        const float gain = 1.0f - r.volumeJitter * random.Unit();
        const float duration = layer.duration >= 0.0f ? layer.duration : r.every;
        out.push_back({start, duration, layer.frequency * pitch, gain, random.Next()});
    }
    return out;
}

// Level at `t` seconds into a sounding held for `duration`: linear attack to 1, exponential fall
// towards the sustain level, then the release. With an attack of 0 the first branch is not taken
// for times from 0 up, so nothing is divided by zero.
float Envelope(const Layer& l, float t, float duration) {
    auto held = [&](float at) {
        if (at < l.attack) {
            return at / l.attack;
        }
        if (l.decay <= 0.0f) {
            return l.sustain;
        }
        return l.sustain + (1.0f - l.sustain) * std::exp(-FALL_40DB * (at - l.attack) / l.decay);
    };
    if (t < duration) {
        return held(t);
    }
    if (l.release <= 0.0f) {
        return 0.0f;
    }
    // The release starts from the level actually reached, which avoids a jump when a sounding is
    // shorter than its attack: attack 0.1 s and duration 0.05 s release from 0.5.
    return held(duration) * std::exp(-FALL_40DB * (t - duration) / l.release);
}

// Removes the worst aliasing at the jumps of saw and square waves.
float PolyBlep(float phase, float step) {
    // Phase and step are in cycles. In the sample after the wrap the result rises from -1 to 0,
    // and in the one before it from 0 to 1. A saw falling from 1 to -1 subtracts this, so both
    // sides of the jump meet at 0.
    if (phase < step) {
        const float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step) {
        const float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A second-order filter that keeps the last two inputs and outputs. Set changes only the
// coefficients and leaves that history alone, so the cutoff can glide in mid-sound without
// restarting the filter.
class Biquad {
public:
    void Set(FilterType type, float cutoff, float q) {
        // Staying under half the sample rate keeps the angle below pi, where the sine, and with it
        // the filter's width, would vanish.
        cutoff = std::clamp(cutoff, 20.0f, 0.45f * SR);
        const float w = TWO_PI * cutoff / SR;
        const float cw = std::cos(w);
        const float alpha = std::sin(w) / (2.0f * q);
        float b0 = 0;
        float b1 = 0;
        float b2 = 0;
        switch (type) {
            case FilterType::Lowpass:
                b0 = (1.0f - cw) / 2.0f;
                b1 = 1.0f - cw;
                b2 = b0;
                break;
            case FilterType::Highpass:
                b0 = (1.0f + cw) / 2.0f;
                b1 = -(1.0f + cw);
                b2 = b0;
                break;
            case FilterType::Bandpass:
                // This form has a gain of 1 at the cutoff itself, whatever q is.
                b0 = alpha;
                b2 = -alpha;
                break;
            // All b coefficients stay 0 here, which would mute the signal; Render does not call
            // Set for a layer without a filter.
            case FilterType::None:
                break;
        }
        const float a0 = 1.0f + alpha;
        _b0 = b0 / a0;
        _b1 = b1 / a0;
        _b2 = b2 / a0;
        _a1 = -2.0f * cw / a0;
        _a2 = (1.0f - alpha) / a0;
    }
    float Process(float x) {
        const float y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return y;
    }

private:
    // Until Set is called the input passes through unchanged.
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Adds one sounding to `out`, lengthening it when needed. It may run past the clip's end, release
// included; Mix decides what becomes of the excess.
void Render(const Layer& l, const Trigger& trig, std::vector<float>& out) {
    // Notes and repeats can be placed far past the clip's end (beat 10000 of a pattern played
    // 10000 times); nothing beyond this is heard, even folded onto the start of a loop.
    constexpr float HEARD_UNTIL = 2.0f * MAX_LENGTH;
    if (!(trig.start < HEARD_UNTIL)) {
        return;
    }
    const size_t first = size_t(std::lround(trig.start * SR));
    const float end = std::min(trig.duration + l.release, HEARD_UNTIL - trig.start);
    // A layer that starts after the clip has ended holds for a negative time: it is silent.
    if (!(end > 0.0f)) {
        return;
    }
    // Without a sweep time the glide spans the held part. The minimum keeps a duration of 0 from
    // becoming a division by zero.
    const float sweep = l.sweepTime > 0.0f ? l.sweepTime : std::max(trig.duration, 0.001f);
    // The glide is a ratio taken from the layer, so each note bends by the same interval: a layer
    // going from 440 to 110 Hz takes an 880 Hz note down to 220 Hz.
    const float pitchRatio = l.frequencyEnd > 0.0f ? l.frequencyEnd / l.frequency : 1.0f;
    const float cutoffRatio =
        l.filter.cutoffEnd > 0.0f ? l.filter.cutoffEnd / l.filter.cutoff : 1.0f;
    Noise noise(trig.seed);
    Biquad filter;
    float phase = 0.0f;
    const size_t count = size_t(end * SR) + 1;
    if (out.size() < first + count) {
        out.resize(first + count, 0.0f);
    }
    for (size_t i = 0; i < count; ++i) {
        const float t = float(i) / SR;
        const float env = Envelope(l, t, trig.duration);
        // Applies only to a sustain of 0, where the level cannot rise again after the attack. The
        // attack must be excluded, because it begins at 0 too.
        if (l.sustain == 0.0f && t > l.attack && env < 1e-4f) {
            break;  // a percussive sounding has died away
        }
        // Reaches 1 at the end of the sweep and stays there, holding the final pitch and cutoff.
        const float glide = std::min(t / sweep, 1.0f);
        // A fixed cutoff is set once; a gliding one every 16 samples, which is smooth enough.
        if (l.filter.type != FilterType::None && (i == 0 || (cutoffRatio != 1.0f && i % 16 == 0))) {
            // Raising the ratio to the glide gives equal intervals in equal times: from 2000 to
            // 500 Hz, the halfway point is 1000 Hz.
            filter.Set(l.filter.type, l.filter.cutoff * std::pow(cutoffRatio, glide), l.filter.q);
        }
        float f =
            pitchRatio == 1.0f ? trig.frequency : trig.frequency * std::pow(pitchRatio, glide);
        if (l.vibrato.depth > 0.0f) {
            f *= 1.0f + l.vibrato.depth * std::sin(TWO_PI * l.vibrato.rate * t);
        }
        // Half a cycle per sample is the highest pitch that can be represented, and it also keeps
        // PolyBlep's two windows from overlapping.
        const float step = std::min(f / SR, 0.5f);
        float s = 0.0f;
        switch (l.wave) {
            case Wave::Sine:
                s = std::sin(TWO_PI * phase);
                break;
            case Wave::Triangle:
                // Runs from -1 at phase 0 to 1 at 0.5 and back; it has no jump, so it needs no
                // PolyBlep.
                s = 1.0f - 4.0f * std::abs(phase - 0.5f);
                break;
            case Wave::Square:
                // There are two jumps to soften, up at phase 0 and down at `duty`. The second call
                // shifts the phase so that the fall lands on 0: with a duty of 0.25, phase 0.25
                // becomes fmod(1.0, 1.0) = 0.
                s = (phase < l.duty ? 1.0f : -1.0f) + PolyBlep(phase, step) -
                    PolyBlep(std::fmod(phase + 1.0f - l.duty, 1.0f), step);
                break;
            case Wave::Saw:
                s = 2.0f * phase - 1.0f - PolyBlep(phase, step);
                break;
            case Wave::Noise:
                // Noise has no pitch, so frequency, glide and vibrato do not affect it; only the
                // filter colours it.
                s = noise.Bipolar();
                break;
        }
        phase += step;
        phase -= std::floor(phase);
        if (l.filter.type != FilterType::None) {
            s = filter.Process(s);
        }
        if (l.tremolo.depth > 0.0f) {
            // Tremolo only lowers the level, swinging between 1 - depth and 1.
            s *= 1.0f - l.tremolo.depth * (0.5f + 0.5f * std::sin(TWO_PI * l.tremolo.rate * t));
        }
        out[first + i] += s * env * trig.gain * l.volume;
    }
}

// Scales up as well as down, so the loudest sample ends at `peak`. A silent buffer is left as it
// is, since there is nothing to divide by.
void Normalise(std::vector<float>& samples, float peak) {
    float high = 0.0f;
    for (float s : samples) {
        high = std::max(high, std::abs(s));
    }
    if (high > 0.0f) {
        for (float& s : samples) {
            s *= peak / high;
        }
    }
}

std::vector<float> Mix(const Sound& sound) {
    std::vector<float> mix;
    for (const Layer& layer : sound.layers) {
        for (const Trigger& t : Triggers(sound, layer)) {
            Render(layer, t, mix);
        }
    }
    // The layers are first brought to a peak of 1, so the drive bites equally however many there
    // are. Dividing by tanh(drive) keeps 1 at 1 while lifting quieter samples: with a drive of 2,
    // 0.5 becomes about 0.79.
    if (sound.drive > 0.0f) {
        Normalise(mix, 1.0f);
        const float scale = 1.0f / std::tanh(sound.drive);
        for (float& s : mix) {
            s = std::tanh(sound.drive * s) * scale;
        }
    }
    if (sound.echoMix > 0.0f && sound.echoFeedback > 0.0f) {
        const size_t delay = std::max<size_t>(1, size_t(sound.echoDelay * SR));
        // Number of echoes until the level falls to a thousandth: about 10 for a feedback of 0.5.
        // The cap of 50 limits the added tail when feedback is high; 0.95 would ask for about 135.
        const float repeats = std::log(0.001f) / std::log(sound.echoFeedback);
        const size_t dry = mix.size();
        mix.resize(dry + size_t(float(delay) * std::min(repeats, 50.0f)), 0.0f);
        std::vector<float> wet(mix.size(), 0.0f);
        for (size_t i = delay; i < mix.size(); ++i) {
            // Each echo is the dry sound one delay earlier plus the fainter echoes before it. A
            // separate buffer is needed because the loop must read `mix` before any echo has been
            // added to it.
            wet[i] = mix[i - delay] + sound.echoFeedback * wet[i - delay];
        }
        for (size_t i = 0; i < mix.size(); ++i) {
            mix[i] += sound.echoMix * wet[i];
        }
    }
    const size_t length = size_t(std::lround(sound.length * SR));
    if (sound.loop) {
        // Fold everything that rings past the end onto the start: the clip then repeats as if
        // it had always been playing.
        for (size_t i = length; i < mix.size(); ++i) {
            // The modulo handles tails longer than the clip: with a length of 100, sample 250
            // lands on 50. Targets are below `length`, so nothing is folded twice.
            mix[i % length] += mix[i];
        }
        mix.resize(length, 0.0f);
    } else {
        // Cuts a longer mix and pads a shorter one with silence.
        mix.resize(length, 0.0f);
        // A short fade so a sound cut at its length does not end in a click.
        const size_t fade = std::min(length, size_t(0.005f * SR));
        for (size_t i = 0; i < fade; ++i) {
            mix[length - 1 - i] *= float(i) / float(fade);
        }
    }
    // Comes last because echo and folding can raise the peak. Layer volumes therefore matter only
    // relative to one another; the sound's own volume sets the final level.
    Normalise(mix, sound.volume);
    return mix;
}

}  // namespace

AudioClipRef SoundSynth::Synthesise(const json& j, std::string name, const std::string& file,
                                    ContentError& error) {
    Sound sound;
    Reader reader(file, error);
    if (!reader.Read(j, sound)) {
        return nullptr;
    }
    // Mix rounds the length the same way, so the length announced here equals the number of
    // samples made later.
    const size_t length = size_t(std::lround(sound.length * SR));
    // The parameters as written, keys sorted: what the samples are made from, whatever the
    // file's layout or name.
    const std::string parameters = j.dump();
    // The key depends on the parameters alone. Changing the synthesis code leaves it the same,
    // which is why RECIPE_VERSION has to go up.
    const uint64_t key =
        DiskCache::Hash(DiskCache::HASH_START, parameters.data(), parameters.size());
    // The Sound is captured by value because the function runs after this call has returned. It
    // touches no shared changeable state.
    return std::make_shared<AudioClip>(std::move(name), length, sound.loop, key, [sound] {
        const std::vector<float> mix = Mix(sound);
        std::vector<int16_t> samples(mix.size());
        for (size_t i = 0; i < mix.size(); ++i) {
            // The clamp catches rounding just beyond 1 before the conversion to 16 bits. Scaling
            // by 32767 keeps both signs symmetrical, so -32768 does not occur.
            samples[i] = int16_t(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
        }
        return samples;
    });
}

}  // namespace ink
