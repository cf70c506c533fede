/*
 * Declares the pick-up that raises the grenade count instead of handing over a gun.
 */
#pragma once

#include "game/world/Pickup.h"

namespace ink {
class TypeRegistry;
}

// A bundle of three or four grenades.
class WeaponPickupGrenade : public Pickup {
public:
    // Both limits are inclusive.
    static constexpr int GRENADES_MIN = 3;
    static constexpr int GRENADES_MAX = 4;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void GiveBenefit() override;
    void NotifySpawner() override;
};
