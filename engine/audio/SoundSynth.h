#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentLoader.h"

namespace ink {

// Makes sound clips from synthesis parameters, so the game ships no recorded audio:
//
//   { "length": 0.5,            seconds (required)
//     "loop": false,            whatever rings past the end is folded back onto the start, so
//                               the clip repeats without a seam
//     "volume": 0.9,            peak level of the finished clip (0..1)
//     "bpm": 120,               tempo for note times
//     "drive": 0,               tanh saturation (0 = clean); gives shots and blasts their punch
//     "echo": { "delay": 0.1, "feedback": 0.3, "mix": 0.3 },
//     "layers": [ {
//       "wave": "noise",        sine, triangle, square, saw or noise
//       "frequency": 440, "frequencyEnd": 110, "sweepTime": 0.2,   exponential pitch glide
//       "duty": 0.5,            square waves only
//       "volume": 1, "start": 0, "duration": 0.3,   seconds; duration defaults to the clip's end
//       "attack": 0.005, "decay": 0, "sustain": 1, "release": 0.02,
//                               linear attack, then exponential decay to the sustain level
//                               (decay and release are times to fall by 40 dB)
//       "filter": { "type": "lowpass", "cutoff": 2000, "cutoffEnd": 300, "q": 0.7 },
//                               lowpass, highpass or bandpass; the cutoff glides with the pitch
//       "vibrato": { "rate": 5, "depth": 0.02 },   pitch wobble, depth as a fraction
//       "tremolo": { "rate": 8, "depth": 0.5 },    loudness wobble
//       "repeat": { "every": 0.1, "count": 4, "jitter": 0, "pitchJitter": 0, "volumeJitter": 0 },
//                               the layer sounds again every `every` seconds (count 0 fills
//                               the clip); jitters are random fractions, fixed per clip
//       "notes": [ [beat, beats, midi, velocity], ... ],   midi may be null: the layer's
//                               frequency; velocity is optional
//       "pattern": { "beats": 4, "times": 8 },   plays the notes again every `beats`
//       "seed": 1 } ] }         noise and jitter are repeatable: the same file, the same sound
//
// A continuous layer of a looping clip should fade in and out over the same time (attack =
// release): folded onto the start, the fade-out then cross-fades into the fade-in.
class SoundSynth {
public:
    // Goes up with every change to the synthesis that changes a sample of any sound, so that
    // samples kept on disk by an earlier version are made again.
    static constexpr uint32_t RECIPE_VERSION = 1;

    // The clip described by `json`, its samples made on first use; null with `error` (the
    // file, the JSON path, what is wrong) when the parameters are wrong.
    static AudioClipRef Synthesise(const nlohmann::json& json, std::string name,
                                   const std::string& file, ContentError& error);
};

}  // namespace ink
