#pragma once

#include "game/world/Pickup.h"

namespace ink {
class TypeRegistry;
}

// A first-aid kit. It hides when taken; the HealthSpawner it lies under shows it again later.
class HealthPickup : public Pickup {
public:
    // Heals 0.3 to 0.8 of the full health, which the model caps at 1.
    static constexpr float HEAL_MIN = 0.3f;
    static constexpr float HEAL_RANDOM = 0.5f;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void GiveBenefit() override;
    void NotifySpawner() override;
    void Remove() override;
};
