/*
 * Turns play and stop requests on a component into calls on the world's AudioSystem, which holds
 * the actual voices. The source keeps only its settings, and without a system the requests do
 * nothing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace ink {

AudioSystem* AudioSource::System() const {
    return GetWorld().GetSystem<AudioSystem>();
}

// A clip made to loop overrides a false `_loop`.
void AudioSource::Play() {
    AudioSystem* system = System();
    if (system && _clip && IsActiveAndEnabled()) {
        system->Play(*this, _clip, _loop || _clip->Loops(), false);
    }
}

void AudioSource::PlayOneShot(const AudioClipRef& clip) {
    AudioSystem* system = System();
    if (system && clip && IsActiveAndEnabled()) {
        system->Play(*this, clip, false, true);
    }
}

void AudioSource::Stop() {
    if (AudioSystem* system = System()) {
        system->Stop(*this);
    }
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* system = System();
    return system && system->IsPlaying(*this);
}

// A sounding voice takes the new volume at the system's next BeginFrame.
void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

// Runs on every enabling, so a source with playOnAwake starts its clip afresh each time; other
// sources only have their samples made ahead of a later Play.
void AudioSource::OnEnable() {
    if (_playOnAwake) {
        Play();
    } else if (AudioSystem* system = System(); system && _clip) {
        system->Prepare(_clip);
    }
}

// Ends one-shots too; enabling again does not resume them.
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::RegisterType(TypeRegistry& registry) {
    registry.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::_clip)
        .Field("loop", &AudioSource::_loop)
        .Field("volume", &AudioSource::_volume)
        .Field("music", &AudioSource::_music)
        .Field("playOnAwake", &AudioSource::_playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace ink
