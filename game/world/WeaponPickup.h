#pragma once

#include "game/model/WeaponsModel.h"
#include "game/world/Pickup.h"

namespace ink {
class TypeRegistry;
}

// A gun lying in the arena: the player who walks into it holds that gun with a full magazine.
class WeaponPickup : public Pickup {
public:
    WeaponTypes WeaponType() const { return _weaponType; }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void GiveBenefit() override;
    void NotifySpawner() override;

private:
    WeaponTypes _weaponType = WeaponTypes::None;
};
