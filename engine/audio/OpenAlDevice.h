#pragma once

#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace ink {

// The sound card through OpenAL Soft: a fixed pool of sources, one buffer per clip. This is the
// only place that knows OpenAL. A clip whose samples are still being made when it is played
// holds its channel and starts once they are there, as far in as it would have got, so making a
// long sound (the music) never holds up a frame.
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
    void Prepare(const AudioClipRef& clip) override;
    void Update() override;

private:
    static constexpr size_t SOURCES = 32;
    using Clock = std::chrono::steady_clock;

    struct Waiting {
        size_t source;
        AudioClipRef clip;
        Clock::time_point asked;
        bool loop;
    };

    OpenAlDevice() = default;
    unsigned Buffer(const AudioClipRef& clip);
    // Plays `clip` on the source from `offset` seconds in; false (the source freed) when the
    // device refused the clip.
    bool Start(size_t source, const AudioClipRef& clip, float offset);

    void* _device = nullptr;   // ALCdevice
    void* _context = nullptr;  // ALCcontext
    std::vector<unsigned> _sources;
    std::vector<bool> _busy;
    struct ClipBuffer {
        AudioClipRef clip;  // keeps the key alive
        unsigned buffer;
    };
    std::unordered_map<const AudioClip*, ClipBuffer> _buffers;
    std::vector<Waiting> _waiting;
};

}  // namespace ink
