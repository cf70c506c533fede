/*
 * Passes the registry on to each audio component's own RegisterType.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"

namespace ink {

void RegisterAudioTypes(TypeRegistry& registry) {
    AudioSource::RegisterType(registry);
}

}  // namespace ink
