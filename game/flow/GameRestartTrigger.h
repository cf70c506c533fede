#pragma once

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// A zone that starts the host scene over when the player walks in (a fall off the map).
class GameRestartTrigger : public ink::Component {
public:
    void OnTriggerEnter(ink::Collider& other) override;

    static void RegisterType(ink::TypeRegistry& registry);
};
