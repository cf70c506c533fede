#pragma once

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// A thrown grenade: goes off when its fuse runs out or at once when it touches an enemy. It
// hurts nobody itself; the explosion it leaves does.
class Grenade : public ink::Component {
public:
    void OnTriggerEnter(ink::Collider& other) override;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Update() override;

private:
    void Explode();

    float _timerMax = 1.0f;
    float _timer = 0.0f;
};
