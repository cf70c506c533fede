#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/model/WeaponsModel.h"

namespace ink {
class AudioSource;
class TypeRegistry;
}  // namespace ink

// The shot sounds of the single-shot weapons and the hurt sounds of a stickman. The automatic
// weapons sound through their own looping firing source instead.
class StickmanSounds : public ink::Component {
public:
    static constexpr const char* SOUNDS_PATH = "Sounds/";

    // Leaves a one-shot sound object at the stickman for the pistols and the shotgun.
    void PlaySound(WeaponTypes weapon);
    // One random hurt clip, unless one is still playing: hurt sounds never pile up.
    void PlayGetDamage();

    static void RegisterType(ink::TypeRegistry& registry);

private:
    ink::Handle<ink::AudioSource> _getDamageAudioSource;
    std::vector<ink::AudioClipRef> _getDamageClips;
};
