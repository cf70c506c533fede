#pragma once

#include <string>

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// Drops a copy of the template `_prefab` at its position every `_rate` seconds, turned to its
// own heading: fire jets, dripping lava and the like.
class ParticlesFiringSpawner : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Update() override;

private:
    std::string _prefab;
    float _rate = 0.0f;
    float _timer = 0.0f;
};
