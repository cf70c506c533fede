#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace ink {

// The sound card through OpenAL Soft: a fixed pool of sources, one buffer per clip. This is the
// only place that knows OpenAL.
class OpenAlDevice : public AudioDevice {
public:
    // Null, having logged why, when no output device can be opened.
    static std::unique_ptr<OpenAlDevice> Open();
    ~OpenAlDevice() override;

    bool IsSilent() const override { return false; }
    VoiceId Play(const AudioClipRef& clip, bool loop, float gain) override;
    void SetGain(VoiceId voice, float gain) override;
    void Stop(VoiceId voice) override;
    void SetMasterGain(float gain) override;

private:
    static constexpr size_t SOURCES = 32;

    OpenAlDevice() = default;
    unsigned Buffer(const AudioClipRef& clip);

    void* _device = nullptr;   // ALCdevice
    void* _context = nullptr;  // ALCcontext
    std::vector<unsigned> _sources;
    std::vector<bool> _busy;
    struct ClipBuffer {
        AudioClipRef clip;  // keeps the key alive
        unsigned buffer;
    };
    std::unordered_map<const AudioClip*, ClipBuffer> _buffers;
};

}  // namespace ink
