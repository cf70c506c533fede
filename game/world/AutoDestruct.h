#pragma once

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// Removes its object once it has lived `_timerMax` seconds of frames.
class AutoDestruct : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Update() override;

private:
    float _timerMax = 1.0f;
    float _timer = 0.0f;
};
