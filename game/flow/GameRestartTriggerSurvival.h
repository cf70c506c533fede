#pragma once

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// A zone that ends the match as lost when the player walks in: the camera stays where it is
// and watches the fall, the stick lets go, and the match hears a game over.
class GameRestartTriggerSurvival : public ink::Component {
public:
    void OnTriggerEnter(ink::Collider& other) override;

    static void RegisterType(ink::TypeRegistry& registry);
};
