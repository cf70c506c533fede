#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// The value names double as content names (model groups, arms groups, shooting clips, pick-up
// template paths), so they must never be renamed.
enum class WeaponTypes : int32_t {
    None = 0,
    Pistol1 = 1,
    Pistol2 = 2,
    MachineGun = 3,
    Sniper = 4,
    Shotgun = 5,
    Ak47 = 6,
    Uzi = 7,
    M16 = 8,
    Watergun = 9,
    Flamethrower = 10,
};

enum class WeaponCategory : int32_t {
    None = 0,
    Pistol = 1,
    Rifle = 2,
    MachineGun = 3,
};

enum class ArmTypes : int32_t {
    NoWeapon = 0,
    Rifle = 1,
    MachineGun = 2,
    Pistol = 3,
};

// Every weapon kind in ascending value order. Random weapon draws index into this list, so a
// drawn index of 0 means no weapon and the order is part of the game's balance.
inline constexpr std::array<WeaponTypes, 11> ALL_WEAPON_TYPES = {
    WeaponTypes::None,   WeaponTypes::Pistol1,  WeaponTypes::Pistol2,      WeaponTypes::MachineGun,
    WeaponTypes::Sniper, WeaponTypes::Shotgun,  WeaponTypes::Ak47,         WeaponTypes::Uzi,
    WeaponTypes::M16,    WeaponTypes::Watergun, WeaponTypes::Flamethrower,
};

// The value's name ("Ak47"); a value outside the enumeration gives its decimal number.
std::string ToString(WeaponTypes value);
std::string ToString(WeaponCategory value);
std::string ToString(ArmTypes value);

// Exact, case-sensitive value names only. On failure `out` is left as it was.
bool TryParse(std::string_view name, WeaponTypes& out);
bool TryParse(std::string_view name, WeaponCategory& out);
bool TryParse(std::string_view name, ArmTypes& out);

// The fixed weapon catalogue. Empty until the first Init; afterwards every weapon kind has an
// entry in every table and the tables never change again.
class WeaponsModel {
public:
    WeaponsModel() = delete;

    // Cheap after the first call, so every user calls it before reading the tables.
    static void Init();

    // These answer a neutral value before Init, unlike the tables, whose readers must have
    // called Init.
    static WeaponCategory GetWeaponsCategory(WeaponTypes weapon);
    static bool WeaponHasBulletImpacts(WeaponTypes weapon);
    static const std::string& GetWeaponCustomImpactsPath(WeaponTypes weapon);
    static bool WeaponHasCustomImpacts(WeaponTypes weapon);

private:
    inline static std::map<WeaponTypes, ArmTypes> _weaponArmsDict;
    inline static std::map<WeaponTypes, WeaponCategory> _weaponsCategoriesDict;
    inline static std::map<WeaponTypes, int32_t> _weaponsMaxAmmoDict;
    inline static std::map<WeaponTypes, float> _weaponsDamageDict;
    inline static std::map<WeaponTypes, bool> _weaponsHasBulletImpactDict;
    inline static std::map<WeaponTypes, std::string> _weaponsCustomImpactPathDict;
    inline static std::map<WeaponTypes, float> _weaponsMaxRangeDict;
    inline static bool _inited = false;

public:
    // Read-only views: the catalogue is shared by every system and must not drift at run time.
    inline static const std::map<WeaponTypes, ArmTypes>& WeaponArmsDict = _weaponArmsDict;
    inline static const std::map<WeaponTypes, WeaponCategory>& WeaponsCategoriesDict =
        _weaponsCategoriesDict;
    // Ammunition of a fresh pick-up; the pistols' 0 means they are never drained.
    inline static const std::map<WeaponTypes, int32_t>& WeaponsMaxAmmoDict = _weaponsMaxAmmoDict;
    // Health units per second of hitting.
    inline static const std::map<WeaponTypes, float>& WeaponsDamageDict = _weaponsDamageDict;
    inline static const std::map<WeaponTypes, bool>& WeaponsHasBulletImpactDict =
        _weaponsHasBulletImpactDict;
    inline static const std::map<WeaponTypes, std::string>& WeaponsCustomImpactPathDict =
        _weaponsCustomImpactPathDict;
    inline static const std::map<WeaponTypes, float>& WeaponsMaxRangeDict = _weaponsMaxRangeDict;
};
