#pragma once

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// A level's finish zone: the player walking in wins the level.
class GameFinishTrigger : public ink::Component {
public:
    void OnTriggerEnter(ink::Collider& other) override;

    static void RegisterType(ink::TypeRegistry& registry);
};
