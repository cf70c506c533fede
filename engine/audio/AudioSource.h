#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace ink {

class AudioSystem;

// Plays sound clips. Content fields: `clip` (a sound name under Audio/), `loop`, `volume`
// (0..1), `playOnAwake` (play the clip as soon as the source is enabled). A clip made to loop
// always loops when played with Play. Without an AudioSystem in the world nothing plays.
class AudioSource : public Component {
public:
    // Plays the clip from its start, replacing what Play started before.
    void Play();
    // Plays `clip` once alongside whatever this source already plays.
    void PlayOneShot(const AudioClipRef& clip);
    // Stops everything this source plays, one-shots included.
    void Stop();
    // True while the clip or any one-shot of this source is sounding.
    bool IsPlaying() const;

    const AudioClipRef& Clip() const { return _clip; }
    void SetClip(AudioClipRef clip) { _clip = std::move(clip); }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float Volume() const { return _volume; }
    // Music plays at the music volume, every other source at the effects volume.
    bool IsMusic() const { return _music; }
    void SetVolume(float volume);

    static void RegisterType(TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSystem* System() const;

    AudioClipRef _clip;
    bool _loop = false;
    float _volume = 1.0f;
    bool _music = false;
    bool _playOnAwake = true;
};

}  // namespace ink
