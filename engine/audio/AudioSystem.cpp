/*
 * Tracks every sounding clip as a voice and mirrors it on the device. Play and Stop act on the
 * device at once, while BeginFrame ages the voices, drops finished ones and passes on volume
 * changes. Whether a source is playing is read from the voice list, not asked of the device.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/World.h"

namespace ink {

// A device that fails to open leaves _device null, so the silent one steps in and the other
// methods need no null check.
AudioSystem::AudioSystem(AudioOutput output) {
    if (output == AudioOutput::Device) {
        _device = OpenAlDevice::Open();
    }
    if (!_device) {
        _device = std::make_unique<SilentAudioDevice>();
    }
}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : _device(std::move(device)) {
    assert(_device);
}

AudioSystem::~AudioSystem() {
    for (const Voice& v : _voices) {
        _device->Stop(v.id);
    }
}

// Only the source's earlier main voice is replaced, and it is stopped first so that its channel is
// free for the new one.
void AudioSystem::Play(AudioSource& source, const AudioClipRef& clip, bool loop, bool oneShot) {
    if (!oneShot) {
        std::erase_if(_voices, [&](const Voice& v) {
            const bool replaced = !v.oneShot && v.source == &source;
            if (replaced) {
                _device->Stop(v.id);
            }
            return replaced;
        });
    }
    Voice voice;
    voice.source = &source;
    voice.clip = clip;
    voice.loop = loop;
    voice.oneShot = oneShot;
    voice.gain = source.Volume() * Audio::GroupVolume(source.IsMusic());
    voice.id = _device->Play(clip, loop, voice.gain);
    // Kept even when the device gave id 0, so an unheard voice still counts as playing for its
    // full length.
    _voices.push_back(std::move(voice));
}

void AudioSystem::Stop(const AudioSource& source) {
    std::erase_if(_voices, [&](const Voice& v) {
        const bool mine = v.source == &source;
        if (mine) {
            _device->Stop(v.id);
        }
        return mine;
    });
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(_voices.begin(), _voices.end(),
                       [&](const Voice& v) { return v.source == &source; });
}

void AudioSystem::BeginFrame(World& world) {
    _device->Update();
    const float master = Audio::Volume();
    // _masterGain starts at -1, outside the 0..1 range, so the first frame always sends the
    // volume.
    if (master != _masterGain) {
        _masterGain = master;
        _device->SetMasterGain(master);
    }
    const double dt = world.Time().unscaledDeltaTime;
    std::erase_if(_voices, [&](Voice& v) {
        AudioSource* source = v.source.Get();
        v.time += dt;
        // A voice also ends when its source is gone, which is the only way a looping one ends
        // here. With 0.2 s frames, a 0.5 s clip is dropped on the third, at 0.6 s.
        if (!source || (!v.loop && v.time >= v.clip->Length())) {
            _device->Stop(v.id);
            return true;
        }
        if (const float gain = source->Volume() * Audio::GroupVolume(source->IsMusic());
            gain != v.gain) {
            v.gain = gain;
            _device->SetGain(v.id, v.gain);
        }
        return false;
    });
}

}  // namespace ink
