#include "engine/audio/AudioClip.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio/SoundSynth.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"

namespace ink {

const std::vector<int16_t>& AudioClip::Samples() const {
    if (_synthesis) {
        _samples = _synthesis();
        _synthesis = nullptr;
    }
    return _samples;
}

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
    if (clip) {
        ResourceCache::Store(file, clip);
    }
    return clip;
}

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
