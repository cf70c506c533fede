#pragma once

namespace ink {

class TypeRegistry;

// Registers the audio components (AudioSource).
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace ink
