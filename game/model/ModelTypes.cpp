#include "game/model/ModelTypes.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/model/WeaponsModel.h"

namespace {

// The enumerations are dense from 0, so their names come from the same conversions the game
// uses for group and template names: content and code cannot disagree on a spelling.
template <class E, size_t N>
std::vector<std::pair<std::string, E>> Named(const std::array<E, N>& values) {
    std::vector<std::pair<std::string, E>> out;
    for (E v : values) {
        out.emplace_back(ToString(v), v);
    }
    return out;
}

}  // namespace

void RegisterModelTypes(ink::TypeRegistry& registry) {
    registry.AddEnum<WeaponTypes>("WeaponTypes", Named(ALL_WEAPON_TYPES));
    registry.AddEnum<WeaponCategory>(
        "WeaponCategory", Named(std::array{WeaponCategory::None, WeaponCategory::Pistol,
                                           WeaponCategory::Rifle, WeaponCategory::MachineGun}));
    registry.AddEnum<ArmTypes>(
        "ArmTypes", Named(std::array{ArmTypes::NoWeapon, ArmTypes::Rifle, ArmTypes::MachineGun,
                                     ArmTypes::Pistol}));
}
