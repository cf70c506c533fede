#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace ink {

// Where sounds go. The AudioSystem keeps the playback timing itself, so a device only has to
// make noise: the silent device makes none and the game behaves the same.
class AudioDevice {
public:
    using VoiceId = uint32_t;  // 0: the voice could not be given a channel (it stays silent)

    virtual ~AudioDevice() = default;
    virtual bool IsSilent() const = 0;
    virtual VoiceId Play(const AudioClipRef& clip, bool loop, float gain) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetMasterGain(float gain) = 0;
    // `clip` is likely to be played soon: a device that needs its samples starts making them.
    virtual void Prepare(const AudioClipRef& clip) {}
    // Once a frame, from the AudioSystem.
    virtual void Update() {}
};

}  // namespace ink
