#pragma once

#include "engine/audio/AudioDevice.h"

namespace ink {

// No sound card, or a headless run.
class SilentAudioDevice : public AudioDevice {
public:
    bool IsSilent() const override { return true; }
    VoiceId Play(const AudioClipRef&, bool, float) override { return 0; }
    void SetGain(VoiceId, float) override {}
    void Stop(VoiceId) override {}
    void SetMasterGain(float) override {}
};

}  // namespace ink
