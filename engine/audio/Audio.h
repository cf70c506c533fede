#pragma once

namespace ink {

// The global volume every sound is played at (0..1), whatever the source's own volume.
class Audio {
public:
    static float Volume();
    static void SetVolume(float volume);
};

}  // namespace ink
