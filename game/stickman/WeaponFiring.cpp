/*
 * Runs one weapon's shells, firing effect and sound. SetFiringEnabled switches the visuals at once
 * and picks the action that Update runs each frame, which either leaves the volume alone or fades
 * it.
 */
#include "game/stickman/WeaponFiring.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace {

// A volume of 1 fades to silence in half a second.
constexpr float FADE_PER_SECOND = 2.0f;

}  // namespace

void WeaponFiring::SetFiringEnabled(bool isEnabled) {
    if (_shells) {
        _shells->SetEmission(isEnabled);
    }
    if (_firingEffect) {
        _firingEffect->SetActive(isEnabled);
    }
    if (!_audio) {
        return;
    }
    if (isEnabled) {
        _soundAction = &WeaponFiring::NoSoundAction;
        // A source still running through its fade is not restarted; only its volume is restored.
        if (!_audio->IsPlaying()) {
            _audio->Play();
        }
        _audio->SetVolume(_audioVolume);
    } else {
        _soundAction = &WeaponFiring::DecreaseVolumeAction;
    }
}

void WeaponFiring::Start() {
    // Update calls through this pointer, and without an audio source SetFiringEnabled returns
    // before choosing an action.
    _soundAction = &WeaponFiring::NoSoundAction;
    _audio = GetComponent<ink::AudioSource>();
    SetFiringEnabled(false);
}

void WeaponFiring::Update() {
    (this->*_soundAction)();
}

void WeaponFiring::DecreaseVolumeAction() {
    if (!_audio) {
        return;
    }
    // The clamp keeps a long frame from going below zero: 0.1 less 0.2 gives 0.
    _audio->SetVolume(std::max(0.0f, _audio->Volume() - FADE_PER_SECOND * ink::Time::DeltaTime()));
}

void WeaponFiring::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<WeaponFiring>("WeaponFiring")
        .Field("_shells", &WeaponFiring::_shells)
        .Field("_firingEffect", &WeaponFiring::_firingEffect)
        .Field("WeaponType", &WeaponFiring::WeaponType)
        .Field("_audioVolume", &WeaponFiring::_audioVolume);
}
