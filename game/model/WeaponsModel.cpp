/*
 * Describes the weapons in constant tables and answers questions about them. Init spreads each
 * catalogue row over one map per property, keyed by weapon, and the lookups read those maps, so it
 * has to run first; until then they give their defaults. The conversions between enum values and
 * names use separate constant tables and work without Init. A new weapon needs a row in both the
 * name table and the catalogue.
 */
#include "game/model/WeaponsModel.h"

#include <string>

namespace {

// N must equal the number of rows. Too many rows do not compile, but too few leave entries with
// enum value 0 and an empty name, which an empty string would then match.
template <class Enum, size_t N>
using NameTable = std::array<std::pair<Enum, std::string_view>, N>;

// These spellings are also the names content uses, through RegisterModelTypes, so renaming one
// breaks content that mentions it.
constexpr NameTable<WeaponTypes, 11> WEAPON_TYPE_NAMES = {{
    {WeaponTypes::None, "None"},
    {WeaponTypes::Pistol1, "Pistol1"},
    {WeaponTypes::Pistol2, "Pistol2"},
    {WeaponTypes::MachineGun, "MachineGun"},
    {WeaponTypes::Sniper, "Sniper"},
    {WeaponTypes::Shotgun, "Shotgun"},
    {WeaponTypes::Ak47, "Ak47"},
    {WeaponTypes::Uzi, "Uzi"},
    {WeaponTypes::M16, "M16"},
    {WeaponTypes::Watergun, "Watergun"},
    {WeaponTypes::Flamethrower, "Flamethrower"},
}};

constexpr NameTable<WeaponCategory, 4> WEAPON_CATEGORY_NAMES = {{
    {WeaponCategory::None, "None"},
    {WeaponCategory::Pistol, "Pistol"},
    {WeaponCategory::Rifle, "Rifle"},
    {WeaponCategory::MachineGun, "MachineGun"},
}};

constexpr NameTable<ArmTypes, 4> ARM_TYPE_NAMES = {{
    {ArmTypes::NoWeapon, "NoWeapon"},
    {ArmTypes::Rifle, "Rifle"},
    {ArmTypes::MachineGun, "MachineGun"},
    {ArmTypes::Pistol, "Pistol"},
}};

// Searches by value, so the order of rows does not matter.
template <class Enum, size_t N>
std::string NameOf(const NameTable<Enum, N>& table, Enum value) {
    for (const auto& [entry, name] : table) {
        if (entry == value) {
            return std::string(name);
        }
    }
    // A value without a row still gives readable text: 42 becomes "42". ValueOf does not accept
    // such numbers, so this text cannot be parsed back.
    return std::to_string(static_cast<int32_t>(value));
}

// The match is exact, case included: "Uzi" is found and "uzi" is not. On failure `out` keeps what
// it held, so a caller can set a default beforehand.
template <class Enum, size_t N>
bool ValueOf(const NameTable<Enum, N>& table, std::string_view name, Enum& out) {
    for (const auto& [entry, entryName] : table) {
        if (entryName == name) {
            out = entry;
            return true;
        }
    }
    return false;
}

// Rows are filled by position, so a new or moved field means changing every row. An empty
// customImpactPath means no impact of its own; it must not be null, because Init builds a string
// from it.
struct CatalogueRow {
    WeaponTypes weapon;
    ArmTypes arms;
    WeaponCategory category;
    int32_t maxAmmo;
    float damage;
    bool hasBulletImpact;
    const char* customImpactPath;
    float maxRange;
};

// The shotgun and sniper aim like rifles; the water gun and flamethrower are hosed like
// automatics but reach only 10 units and splash instead of leaving bullet holes.
constexpr std::array<CatalogueRow, 11> CATALOGUE = {{
    {WeaponTypes::None, ArmTypes::NoWeapon, WeaponCategory::None, 0, 0.0f, true, "", 0.0f},
    {WeaponTypes::Pistol1, ArmTypes::Pistol, WeaponCategory::Pistol, 0, 1.1f, true, "", 300.0f},
    {WeaponTypes::Pistol2, ArmTypes::Pistol, WeaponCategory::Pistol, 0, 0.8f, true, "", 300.0f},
    {WeaponTypes::MachineGun, ArmTypes::MachineGun, WeaponCategory::MachineGun, 350, 1.45f, true,
     "", 300.0f},
    {WeaponTypes::Sniper, ArmTypes::Rifle, WeaponCategory::Rifle, 0, 0.0f, true, "", 300.0f},
    {WeaponTypes::Shotgun, ArmTypes::Rifle, WeaponCategory::Rifle, 40, 6.0f, true, "", 300.0f},
    {WeaponTypes::Ak47, ArmTypes::MachineGun, WeaponCategory::MachineGun, 300, 1.27f, true, "",
     300.0f},
    {WeaponTypes::Uzi, ArmTypes::MachineGun, WeaponCategory::MachineGun, 250, 1.4f, true, "",
     300.0f},
    {WeaponTypes::M16, ArmTypes::MachineGun, WeaponCategory::MachineGun, 400, 1.32f, true, "",
     300.0f},
    {WeaponTypes::Watergun, ArmTypes::MachineGun, WeaponCategory::MachineGun, 2500, 1.0f, false,
     "Game/WaterFiringFxImpact", 10.0f},
    {WeaponTypes::Flamethrower, ArmTypes::MachineGun, WeaponCategory::MachineGun, 2500, 1.0f, false,
     "Game/FlamethrowerFxImpact", 10.0f},
}};

// Returned by reference when a weapon has no entry, so it must outlive the call; a local string
// would leave the caller with a dangling reference.
const std::string NO_PATH;

}  // namespace

std::string ToString(WeaponTypes value) {
    return NameOf(WEAPON_TYPE_NAMES, value);
}
std::string ToString(WeaponCategory value) {
    return NameOf(WEAPON_CATEGORY_NAMES, value);
}
std::string ToString(ArmTypes value) {
    return NameOf(ARM_TYPE_NAMES, value);
}

bool TryParse(std::string_view name, WeaponTypes& out) {
    return ValueOf(WEAPON_TYPE_NAMES, name, out);
}
bool TryParse(std::string_view name, WeaponCategory& out) {
    return ValueOf(WEAPON_CATEGORY_NAMES, name, out);
}
bool TryParse(std::string_view name, ArmTypes& out) {
    return ValueOf(ARM_TYPE_NAMES, name, out);
}

void WeaponsModel::Init() {
    // Later calls return at once, so several start-up paths may call this without refilling the
    // maps.
    if (_inited) {
        return;
    }
    for (const CatalogueRow& row : CATALOGUE) {
        // emplace keeps the first entry for a key, so a second catalogue row for the same weapon
        // would be ignored.
        _weaponArmsDict.emplace(row.weapon, row.arms);
        _weaponsCategoriesDict.emplace(row.weapon, row.category);
        _weaponsMaxAmmoDict.emplace(row.weapon, row.maxAmmo);
        _weaponsDamageDict.emplace(row.weapon, row.damage);
        _weaponsHasBulletImpactDict.emplace(row.weapon, row.hasBulletImpact);
        _weaponsCustomImpactPathDict.emplace(row.weapon, row.customImpactPath);
        _weaponsMaxRangeDict.emplace(row.weapon, row.maxRange);
    }
    _inited = true;
}

// None is both the category of WeaponTypes::None and the answer for a weapon not found, so callers
// cannot tell the two apart.
WeaponCategory WeaponsModel::GetWeaponsCategory(WeaponTypes weapon) {
    const auto it = _weaponsCategoriesDict.find(weapon);
    return it != _weaponsCategoriesDict.end() ? it->second : WeaponCategory::None;
}

// A missing entry counts as false, so before Init even a pistol reports no bullet impacts.
bool WeaponsModel::WeaponHasBulletImpacts(WeaponTypes weapon) {
    const auto it = _weaponsHasBulletImpactDict.find(weapon);
    return it != _weaponsHasBulletImpactDict.end() && it->second;
}

// The reference points into the map, or to NO_PATH for an unknown weapon, and nothing is copied.
const std::string& WeaponsModel::GetWeaponCustomImpactsPath(WeaponTypes weapon) {
    const auto it = _weaponsCustomImpactPathDict.find(weapon);
    return it != _weaponsCustomImpactPathDict.end() ? it->second : NO_PATH;
}

// After Init this is true for Watergun and Flamethrower, the two rows with a path, and false for
// the rest.
bool WeaponsModel::WeaponHasCustomImpacts(WeaponTypes weapon) {
    return !GetWeaponCustomImpactsPath(weapon).empty();
}
