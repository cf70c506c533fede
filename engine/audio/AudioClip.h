#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/TypeRegistryFwd.h"

namespace ink {

// A sound: mono 16-bit samples. Clips are read from the parameters in
// content/Audio/<Name>.json (see SoundSynth) the first time they are asked for, then shared;
// their samples are made when something first needs to hear them, so a run without a sound card
// makes none. Made samples are kept in the DiskCache folder under a hash of the parameters, so a
// later run reads them instead of synthesising them again.
class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;
    using Synthesis = std::function<std::vector<int16_t>()>;

    AudioClip(std::string name, std::vector<int16_t> samples, bool loop)
        : _name(std::move(name)),
          _samples(std::move(samples)),
          _sampleCount(_samples.size()),
          _loop(loop) {}
    // A clip of `sampleCount` samples that `synthesis` makes when they are first needed; `key`
    // stands for everything the samples are made from (the same key, the same samples).
    // `synthesis` must not touch anything but what it holds: it may run on a worker thread.
    AudioClip(std::string name, size_t sampleCount, bool loop, uint64_t key, Synthesis synthesis)
        : _name(std::move(name)),
          _synthesis(std::move(synthesis)),
          _key(key),
          _sampleCount(sampleCount),
          _loop(loop) {}
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    // Starts making the samples on a worker thread, so that a sound card asking for them a
    // little later does not hold up a frame. Does nothing once they are made or being made.
    // In the browser, which has no worker threads, it only marks them wanted: Samples() makes
    // them (the sound device calls it for one waiting clip a frame).
    void Prepare() const;
    // Samples() returns at once.
    bool Ready() const;
    // The samples, made here (or waited for, after Prepare) on the first call.
    const std::vector<int16_t>& Samples() const;
    bool Synthesised() const { return !_synthesis; }
    // Made to repeat without a seam; a source plays it looping.
    bool Loops() const { return _loop; }
    float Length() const { return float(_sampleCount) / SAMPLE_RATE; }

    // The clip named `name` (content/Audio/<name>.json), synthesised once and shared. Null,
    // with `error` naming the file and the JSON path, when it is missing or broken.
    static std::shared_ptr<const AudioClip> Load(const std::string& name, ContentError& error);

    static std::string FilePath(const std::string& name) { return "Audio/" + name + ".json"; }

    // The niceness of the threads that make samples: the lowest share of a core.
    static constexpr int LEAST_SHARE = 19;

private:
    // What making the samples came to, for the thread that logs.
    struct Made {
        std::vector<int16_t> samples;
        bool damagedFile = false;  // kept ones were found damaged or of an older recipe
        bool kept = true;          // or could not be written
        std::filesystem::path folder;
    };
    static Made Make(const Synthesis& synthesis, size_t sampleCount, uint64_t key,
                     const std::filesystem::path& folder);
    void Take(Made made) const;

    std::string _name;
    mutable Synthesis _synthesis;
    mutable std::future<Made> _making;
    mutable std::vector<int16_t> _samples;
    uint64_t _key = 0;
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
