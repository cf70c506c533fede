#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"

namespace ink {

class AudioSource;

enum class AudioOutput {
    Device,  // the sound card, or silence when there is none
    Silent,  // headless runs and tests
};

// Plays the sounds of AudioSources. Playback time advances by the real frame time at the start
// of every frame, on the silent device too, so whether a source is playing is the same with and
// without a sound card.
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(AudioOutput output);
    // Plays through the given device (tests watch what reaches it).
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;

    bool IsSilent() const { return _device->IsSilent(); }
    void BeginFrame(World& world) override;

    // Used by AudioSource. The main voice of a source is replaced by the next Play; one-shots
    // add voices that play alongside it.
    void Play(AudioSource& source, const AudioClipRef& clip, bool loop, bool oneShot);
    void Stop(const AudioSource& source);
    // `clip` is likely to be played soon (a source holding it was enabled).
    void Prepare(const AudioClipRef& clip) { _device->Prepare(clip); }
    bool IsPlaying(const AudioSource& source) const;
    size_t VoiceCount() const { return _voices.size(); }

private:
    struct Voice {
        Handle<AudioSource> source;
        AudioClipRef clip;
        double time = 0.0;
        bool loop = false;
        bool oneShot = false;
        float gain = 0.0f;
        AudioDevice::VoiceId id = 0;
    };

    std::unique_ptr<AudioDevice> _device;
    std::vector<Voice> _voices;
    float _masterGain = -1.0f;
};

}  // namespace ink
