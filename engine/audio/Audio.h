#pragma once

namespace ink {

// The global volume every sound is played at (0..1), whatever the source's own volume, and the
// volumes of the two groups a source belongs to: music, and every other sound (effects).
class Audio {
public:
    static float Volume();
    static void SetVolume(float volume);
    static float GroupVolume(bool music);
    static void SetGroupVolume(bool music, float volume);
};

}  // namespace ink
