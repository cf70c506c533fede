/*
 * Plays a stickman's shot and hurt sounds. Shots are created as separate objects through the
 * factory, while hurt clips share one audio source.
 */
#include "game/stickman/StickmanSounds.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "game/factory/GameFactory.h"

void StickmanSounds::PlaySound(WeaponTypes weapon) {
    // Stays null for weapons without a single-shot sound, and then nothing is created.
    const char* sound = nullptr;
    if (weapon == WeaponTypes::Pistol1 || weapon == WeaponTypes::Pistol2) {
        sound = "Pistol";
    } else if (weapon == WeaponTypes::Shotgun) {
        sound = "Shotgun";
    }
    if (sound) {
        // Both pistols give "Sounds/Pistol", and the shotgun gives "Sounds/Shotgun".
        GameFactory::CreateGameObject(std::string(SOUNDS_PATH) + sound, GetTransform().Position());
    }
}

void StickmanSounds::PlayGetDamage() {
    // The empty-list test also protects the draw below, which needs at least one clip to index.
    if (!_getDamageAudioSource || _getDamageAudioSource->IsPlaying() || _getDamageClips.empty()) {
        return;
    }
    const int pick = ink::Random::Range(0, int(_getDamageClips.size()));
    _getDamageAudioSource->PlayOneShot(_getDamageClips[size_t(pick)]);
}

void StickmanSounds::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<StickmanSounds>("StickmanSounds")
        .Field("_getDamageAudioSource", &StickmanSounds::_getDamageAudioSource)
        .Field("_getDamageClips", &StickmanSounds::_getDamageClips);
}
