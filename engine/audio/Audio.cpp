/*
 * Keeps the master and group volumes for the whole process in function-local statics, which start
 * at full volume; the setters clamp to 0..1, and readers pick up changes by asking again.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

namespace ink {
namespace {

float& VolumeStorage() {
    static float volume = 1.0f;
    return volume;
}

float& GroupStorage(bool music) {
    static float volumes[2] = {1.0f, 1.0f};
    return volumes[music ? 1 : 0];
}

}  // namespace

float Audio::Volume() {
    return VolumeStorage();
}

void Audio::SetVolume(float volume) {
    VolumeStorage() = std::clamp(volume, 0.0f, 1.0f);
}

float Audio::GroupVolume(bool music) {
    return GroupStorage(music);
}

void Audio::SetGroupVolume(bool music, float volume) {
    GroupStorage(music) = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace ink
