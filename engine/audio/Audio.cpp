#include "engine/audio/Audio.h"

#include <algorithm>

namespace ink {
namespace {

float& VolumeStorage() {
    static float volume = 1.0f;
    return volume;
}

}  // namespace

float Audio::Volume() {
    return VolumeStorage();
}

void Audio::SetVolume(float volume) {
    VolumeStorage() = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace ink
