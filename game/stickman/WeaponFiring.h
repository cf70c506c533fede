#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "game/model/WeaponsModel.h"

namespace ink {
class AudioSource;
class ParticleSystem;
class TypeRegistry;
}  // namespace ink

// The muzzle flash, ejected shells and looping firing sound of one weapon model. When firing
// stops the sound fades out but keeps playing silently, so the next burst resumes at once.
class WeaponFiring : public ink::Component {
public:
    WeaponTypes WeaponType = WeaponTypes::None;

    void SetFiringEnabled(bool isEnabled);

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;
    void Update() override;

private:
    void NoSoundAction() {}
    void DecreaseVolumeAction();

    ink::Handle<ink::ParticleSystem> _shells;
    ink::Handle<ink::Entity> _firingEffect;
    ink::Handle<ink::AudioSource> _audio;
    float _audioVolume = 0.5f;
    void (WeaponFiring::*_soundAction)() = &WeaponFiring::NoSoundAction;
};
