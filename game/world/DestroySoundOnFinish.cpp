/*
 * Polls an audio source each frame and destroys the whole entity when it is not playing; a missing
 * source counts as finished.
 */
#include "game/world/DestroySoundOnFinish.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void DestroySoundOnFinish::Update() {
    if (!_audio || !_audio->IsPlaying()) {
        GetWorld().Destroy(&GetEntity());
    }
}

void DestroySoundOnFinish::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<DestroySoundOnFinish>("DestroySoundOnFinish")
        .Field("_audio", &DestroySoundOnFinish::_audio);
}
