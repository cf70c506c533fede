#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/TypeRegistry.h"

namespace ink {

// A sound: mono 16-bit samples. Clips are read from the parameters in
// content/Audio/<Name>.json (see SoundSynth) the first time they are asked for, then shared;
// their samples are synthesised when something first needs to hear them, so a run without a
// sound card synthesises nothing.
class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;
    using Synthesis = std::function<std::vector<int16_t>()>;

    AudioClip(std::string name, std::vector<int16_t> samples, bool loop)
        : _name(std::move(name)),
          _samples(std::move(samples)),
          _sampleCount(_samples.size()),
          _loop(loop) {}
    // A clip of `sampleCount` samples that `synthesis` makes on the first call to Samples().
    AudioClip(std::string name, size_t sampleCount, bool loop, Synthesis synthesis)
        : _name(std::move(name)),
          _synthesis(std::move(synthesis)),
          _sampleCount(sampleCount),
          _loop(loop) {}

    const std::string& Name() const { return _name; }
    const std::vector<int16_t>& Samples() const;
    bool Synthesised() const { return !_synthesis; }
    // Made to repeat without a seam; a source plays it looping.
    bool Loops() const { return _loop; }
    float Length() const { return float(_sampleCount) / SAMPLE_RATE; }

    // The clip named `name` (content/Audio/<name>.json), synthesised once and shared. Null,
    // with `error` naming the file and the JSON path, when it is missing or broken.
    static std::shared_ptr<const AudioClip> Load(const std::string& name, ContentError& error);

    static std::string FilePath(const std::string& name) { return "Audio/" + name + ".json"; }

private:
    std::string _name;
    mutable Synthesis _synthesis;
    mutable std::vector<int16_t> _samples;
    size_t _sampleCount;
    bool _loop;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// Content names a clip by its name under Audio/ ("Pistol").
template <>
struct FieldCodec<AudioClipRef> {
    static bool Read(const nlohmann::json& j, const FieldContext& ctx, AudioClipRef& out,
                     std::string& err);
};

}  // namespace ink
