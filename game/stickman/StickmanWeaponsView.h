#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/model/WeaponsModel.h"

namespace ink {
class TypeRegistry;
}
class ObjectGroupController;
class WeaponFiring;

// Which weapon model, arms pose and firing effect a stickman shows. The player's view follows
// the weapon pick-ups by itself; enemies and the menu figure set theirs from their own code.
class StickmanWeaponsView : public ink::Component {
public:
    static constexpr const char* ARMS = "Arms";

    // Shows the model group named after the weapon and the arms group of its pose.
    void SetWeapon(WeaponTypes weaponType);
    // `setArmsAnimation` is kept for the callers' sake; the arms pose follows SetWeapon alone.
    void SetWeaponFiring(bool isFiring, bool setArmsAnimation, WeaponTypes weaponType);

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    ink::Handle<ObjectGroupController> _armsGroup;
    ink::Handle<ObjectGroupController> _weaponsGroup;
    std::vector<ink::Handle<WeaponFiring>> _weaponsFiringEffects;
    ink::Handle<WeaponFiring> _activeFiringEffect;
    bool _isPlayer = false;
};
