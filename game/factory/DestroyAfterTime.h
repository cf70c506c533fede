#pragma once

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// Removes its object once it has lived `TimerMax` seconds of frames. Code that creates an
// object (a ragdoll, say) adds it and sets the life time.
class DestroyAfterTime : public ink::Component {
public:
    float TimerMax = 5.0f;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Update() override;

private:
    float _timer = 0.0f;
};
