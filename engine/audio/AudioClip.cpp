#include "engine/audio/AudioClip.h"

#ifdef __linux__
#include <sys/resource.h>
#endif

#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/audio/SoundSynth.h"
#include "engine/core/DiskCache.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace ink {

namespace {

// The recipe version goes with each read and write, so samples kept under an older recipe are not
// taken for current ones.
constexpr DiskCache::Kind SOUND_FILES{"Sounds", SoundSynth::RECIPE_VERSION};

// Sounds are made while frames run: the worker gets the least share of a core the scheduler
// gives, so a core it shares with the game's thread (a phone's, a busy machine's) goes to the
// frames first. Not the idle class: on a busy core a worker of that class can stall behind other
// programs while it holds what the game's thread then waits for (the kernel's lock on their
// shared memory map); bench_match_start saw 50 ms frames with it, none at the lowest niceness.
void YieldToFrames() {
#ifdef __linux__
    // On Linux this sets the calling thread's own niceness.
    setpriority(PRIO_PROCESS, 0, AudioClip::LEAST_SHARE);
#endif
}

}  // namespace

// If a worker is still making samples, destroying its future waits for it to finish.
AudioClip::~AudioClip() = default;

AudioClip::Made AudioClip::Make(const Synthesis& synthesis, size_t sampleCount, uint64_t key,
                                const std::filesystem::path& folder) {
    Made made;
    made.folder = folder;
    const DiskCache::Entry entry = DiskCache::Read(folder, SOUND_FILES, key);
    if (entry.status == DiskCache::Status::Found &&
        entry.bytes.size() == sampleCount * sizeof(int16_t)) {
        made.samples.resize(sampleCount);
        // A clip of no samples has no bytes to copy, and no buffers to copy them between.
        if (sampleCount > 0) {
            std::memcpy(made.samples.data(), entry.bytes.data(), entry.bytes.size());
        }
        return made;
    }
    // A whole file of another length is as wrong as a damaged one.
    made.damagedFile = entry.status != DiskCache::Status::Missing;
    made.samples = synthesis();
    if (!folder.empty()) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(made.samples.data());
        made.kept = DiskCache::Write(folder, SOUND_FILES, key,
                                     {bytes, made.samples.size() * sizeof(int16_t)});
    }
    return made;
}

void AudioClip::Take(Made made) const {
    // Said here, on the thread that logs, rather than where the samples were made.
    if (made.damagedFile) {
        Log::Warning("The samples of the sound \"", _name, "\" kept in ",
                     DiskCache::File(made.folder, SOUND_FILES, _key).string(),
                     " were damaged or of an older recipe; they were made again.");
    }
    if (!made.kept) {
        Log::Warning("The samples of the sound \"", _name, "\" could not be kept in ",
                     made.folder.string(), "; the next run makes them again.");
    }
    _samples = std::move(made.samples);
    // Also frees whatever the synthesis held, and makes later Prepare calls do nothing.
    _synthesis = nullptr;
}

void AudioClip::Prepare() const {
    if (_synthesis && !_making.valid()) {
#ifdef __EMSCRIPTEN__
        // A browser page has no worker threads: the sound device makes them, a clip a frame.
        constexpr std::launch policy = std::launch::deferred;
#else
        constexpr std::launch policy = std::launch::async;
#endif
        _making = std::async(policy, [synthesis = _synthesis, count = _sampleCount, key = _key,
                                      folder = DiskCache::Folder()] {
            if (policy == std::launch::async) {
                YieldToFrames();
            }
            return Make(synthesis, count, key, folder);
        });
    }
}

// The zero wait only polls. A clip that was never prepared is not ready, so a caller that waits
// for this must call Prepare first.
bool AudioClip::Ready() const {
    return !_synthesis || (_making.valid() &&
                           _making.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

// get() blocks until the worker is done and leaves _making invalid, so Take runs once per clip and
// later calls go straight to the return.
const std::vector<int16_t>& AudioClip::Samples() const {
    if (_making.valid()) {
        Take(_making.get());
    } else if (_synthesis) {
        Take(Make(_synthesis, _sampleCount, _key, DiskCache::Folder()));
    }
    return _samples;
}

// The resolved path is the cache key. A cached clip returns before `error` is touched.
AudioClipRef AudioClip::Load(const std::string& name, ContentError& error) {
    const std::string relative = FilePath(name);
    const std::string file = Resources::Path(relative).string();
    if (AudioClipRef cached = ResourceCache::Find<const AudioClip>(file)) {
        return cached;
    }
    error = ContentError{file, "", ""};
    if (!Resources::Exists(relative)) {
        error.message = "no sound \"" + name + "\"";
        return nullptr;
    }
    std::optional<nlohmann::json> j = Resources::ReadJson(relative);
    if (!j) {
        error.message = "the sound file cannot be read as JSON (see above)";
        return nullptr;
    }
    AudioClipRef clip = SoundSynth::Synthesise(*j, name, file, error);
    // A failed clip is not stored, so the next Load tries the file again.
    if (clip) {
        ResourceCache::Store(file, clip);
    }
    return clip;
}

// A JSON null is valid and clears the reference; on failure `out` keeps its old value.
bool FieldCodec<AudioClipRef>::Read(const nlohmann::json& j, const FieldContext&, AudioClipRef& out,
                                    std::string& err) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        err = "expected a sound name such as \"Pistol\", found " + JsonKindName(j);
        return false;
    }
    ContentError error;
    AudioClipRef clip = AudioClip::Load(j.get<std::string>(), error);
    if (!clip) {
        err = error.Text();
        return false;
    }
    out = std::move(clip);
    return true;
}

}  // namespace ink
