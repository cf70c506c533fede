#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Animator;
class TypeRegistry;
}  // namespace ink

// Starts a pick-up's floating at a random point of its cycle, so pick-ups lying side by side
// do not bob in step.
class SetRandomWeaponAnimationTime : public ink::Component {
public:
    static constexpr const char* WEAPON_FLOAT = "WeaponFloat";

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    ink::Handle<ink::Animator> _animator;
};
