#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class AudioSource;
class TypeRegistry;
}  // namespace ink

// Removes a one-shot sound object once its sound has ended.
class DestroySoundOnFinish : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Update() override;

private:
    ink::Handle<ink::AudioSource> _audio;
};
