/*
 * Pins the weapon catalogue and the names of the weapon enumerations. The expected rows are
 * written out here and compared with the static tables that WeaponsModel::Init fills, both
 * directly and through the lookup functions. Other tests fix what the lookups answer before Init
 * and for numbers that are no weapon. The last group checks that enumeration values and their
 * names convert both ways, because content paths are built from those names.
 */
#include "game/model/WeaponsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/model/FreshProcess.h"

namespace {

// One weapon's expected entry across the seven tables, which WeaponsModel keeps apart and keys by
// weapon.
struct CatalogueRow {
    WeaponTypes weapon;
    ArmTypes arms;
    WeaponCategory category;
    int32_t maxAmmo;
    float damage;
    bool hasBulletImpact;
    std::string customImpactPath;
    float maxRange;
};

// Holds one row per weapon, and its length is also the expected size of each table. A new weapon
// therefore needs a row here, or the size checks fail.
const std::vector<CatalogueRow> EXPECTED_CATALOGUE = {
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
};

TEST(WeaponsModelBeforeInit, LookupsAnswerNeutralValuesAndTablesAreEmpty) {
    // The tables are static, and other tests in this program call Init, so the state before Init
    // has to be looked at in a process of its own.
    EXPECT_IN_FRESH_PROCESS([](FreshChecks& c) {
        // The weapons are chosen so that Init would change the answers: the catalogue gives Ak47 a
        // category and bullet impacts, and Watergun a custom path.
        FRESH_CHECK(c, WeaponsModel::GetWeaponsCategory(WeaponTypes::Ak47) == WeaponCategory::None);
        FRESH_CHECK(c, !WeaponsModel::WeaponHasBulletImpacts(WeaponTypes::Ak47));
        FRESH_CHECK(c, WeaponsModel::GetWeaponCustomImpactsPath(WeaponTypes::Watergun).empty());
        FRESH_CHECK(c, !WeaponsModel::WeaponHasCustomImpacts(WeaponTypes::Watergun));
        FRESH_CHECK(c, WeaponsModel::WeaponArmsDict.empty());
        FRESH_CHECK(c, WeaponsModel::WeaponsCategoriesDict.empty());
        FRESH_CHECK(c, WeaponsModel::WeaponsMaxAmmoDict.empty());
        FRESH_CHECK(c, WeaponsModel::WeaponsDamageDict.empty());
        FRESH_CHECK(c, WeaponsModel::WeaponsHasBulletImpactDict.empty());
        FRESH_CHECK(c, WeaponsModel::WeaponsCustomImpactPathDict.empty());
        FRESH_CHECK(c, WeaponsModel::WeaponsMaxRangeDict.empty());
    });
}

class WeaponsModelTest : public testing::Test {
protected:
    // Runs before each test in the same process, so it relies on a repeated Init being harmless,
    // which SecondInitChangesNothing checks.
    void SetUp() override { WeaponsModel::Init(); }
};

TEST_F(WeaponsModelTest, EveryTableHoldsExactlyTheCatalogue) {
    // The sizes come first because the loop below only proves that the expected rows are there.
    // Equal sizes rule out extra entries.
    EXPECT_EQ(WeaponsModel::WeaponArmsDict.size(), EXPECTED_CATALOGUE.size());
    EXPECT_EQ(WeaponsModel::WeaponsCategoriesDict.size(), EXPECTED_CATALOGUE.size());
    EXPECT_EQ(WeaponsModel::WeaponsMaxAmmoDict.size(), EXPECTED_CATALOGUE.size());
    EXPECT_EQ(WeaponsModel::WeaponsDamageDict.size(), EXPECTED_CATALOGUE.size());
    EXPECT_EQ(WeaponsModel::WeaponsHasBulletImpactDict.size(), EXPECTED_CATALOGUE.size());
    EXPECT_EQ(WeaponsModel::WeaponsCustomImpactPathDict.size(), EXPECTED_CATALOGUE.size());
    EXPECT_EQ(WeaponsModel::WeaponsMaxRangeDict.size(), EXPECTED_CATALOGUE.size());

    for (const CatalogueRow& row : EXPECTED_CATALOGUE) {
        SCOPED_TRACE(ToString(row.weapon));
        // Ends the test at a weapon missing from the arms table, before the row's at lookups are
        // tried.
        ASSERT_TRUE(WeaponsModel::WeaponArmsDict.contains(row.weapon));
        EXPECT_EQ(WeaponsModel::WeaponArmsDict.at(row.weapon), row.arms);
        EXPECT_EQ(WeaponsModel::WeaponsCategoriesDict.at(row.weapon), row.category);
        EXPECT_EQ(WeaponsModel::WeaponsMaxAmmoDict.at(row.weapon), row.maxAmmo);
        // Compares within a few units in the last place, as values like 1.45 have no exact float
        // form.
        EXPECT_FLOAT_EQ(WeaponsModel::WeaponsDamageDict.at(row.weapon), row.damage);
        EXPECT_EQ(WeaponsModel::WeaponsHasBulletImpactDict.at(row.weapon), row.hasBulletImpact);
        EXPECT_EQ(WeaponsModel::WeaponsCustomImpactPathDict.at(row.weapon), row.customImpactPath);
        EXPECT_FLOAT_EQ(WeaponsModel::WeaponsMaxRangeDict.at(row.weapon), row.maxRange);

        // From here the same row is checked through the functions, so a lookup that reads the
        // wrong table is caught even when the tables are right.
        EXPECT_EQ(WeaponsModel::GetWeaponsCategory(row.weapon), row.category);
        EXPECT_EQ(WeaponsModel::WeaponHasBulletImpacts(row.weapon), row.hasBulletImpact);
        EXPECT_EQ(WeaponsModel::GetWeaponCustomImpactsPath(row.weapon), row.customImpactPath);
        // Whether a weapon has custom impacts is expected to follow from its path being non-empty.
        // There is no separate flag for it in the catalogue.
        EXPECT_EQ(WeaponsModel::WeaponHasCustomImpacts(row.weapon), !row.customImpactPath.empty());
    }
}

TEST_F(WeaponsModelTest, OnlyTheSprayWeaponsHaveCustomImpacts) {
    for (WeaponTypes weapon : ALL_WEAPON_TYPES) {
        SCOPED_TRACE(ToString(weapon));
        // For these weapons the two kinds of impact exclude each other: the spray weapons have a
        // custom one and no bullet impact, the rest the reverse. That includes None, which counts
        // as having bullet impacts.
        const bool spray = weapon == WeaponTypes::Watergun || weapon == WeaponTypes::Flamethrower;
        EXPECT_EQ(WeaponsModel::WeaponHasCustomImpacts(weapon), spray);
        EXPECT_EQ(WeaponsModel::WeaponHasBulletImpacts(weapon), !spray);
    }
}

TEST_F(WeaponsModelTest, SecondInitChangesNothing) {
    // These are copies, not references. With references the comparison after Init would set each
    // table against itself.
    const auto arms = WeaponsModel::WeaponArmsDict;
    const auto ammo = WeaponsModel::WeaponsMaxAmmoDict;
    const auto paths = WeaponsModel::WeaponsCustomImpactPathDict;
    const auto ranges = WeaponsModel::WeaponsMaxRangeDict;

    WeaponsModel::Init();

    EXPECT_EQ(WeaponsModel::WeaponArmsDict, arms);
    EXPECT_EQ(WeaponsModel::WeaponsMaxAmmoDict, ammo);
    EXPECT_EQ(WeaponsModel::WeaponsCustomImpactPathDict, paths);
    EXPECT_EQ(WeaponsModel::WeaponsMaxRangeDict, ranges);
}

TEST_F(WeaponsModelTest, ValuesOutsideTheEnumerationGetNeutralAnswers) {
    // The weapons run from 0 to 10, so 42 has no entry in any table. It is not treated like None,
    // because None answers true for bullet impacts and an unknown value answers false.
    const auto unknown = static_cast<WeaponTypes>(42);
    EXPECT_EQ(WeaponsModel::GetWeaponsCategory(unknown), WeaponCategory::None);
    EXPECT_FALSE(WeaponsModel::WeaponHasBulletImpacts(unknown));
    EXPECT_EQ(WeaponsModel::GetWeaponCustomImpactsPath(unknown), "");
    EXPECT_FALSE(WeaponsModel::WeaponHasCustomImpacts(unknown));
}

// Random draws index this list, so position i must hold value i.
TEST(WeaponTypesList, HoldsEveryValueInNumericOrder) {
    // Eleven entries with position equal to value leave no gap and no repeat from 0 to 10.
    ASSERT_EQ(ALL_WEAPON_TYPES.size(), 11u);
    for (size_t i = 0; i < ALL_WEAPON_TYPES.size(); ++i) {
        EXPECT_EQ(static_cast<int32_t>(ALL_WEAPON_TYPES[i]), static_cast<int32_t>(i));
    }
}

// Enum appears in no field. It ties a list to its enumeration, so ExpectNamesRoundTrip can deduce
// the type it must cast to.
template <class Enum>
struct NameCase {
    int32_t value;
    const char* name;
};

// The numbers are written out instead of taken from the enumerators, so reordering an enumeration
// fails here.
const std::vector<NameCase<WeaponTypes>> WEAPON_TYPE_NAMES = {
    {0, "None"},   {1, "Pistol1"},  {2, "Pistol2"},       {3, "MachineGun"},
    {4, "Sniper"}, {5, "Shotgun"},  {6, "Ak47"},          {7, "Uzi"},
    {8, "M16"},    {9, "Watergun"}, {10, "Flamethrower"},
};
const std::vector<NameCase<WeaponCategory>> WEAPON_CATEGORY_NAMES = {
    {0, "None"}, {1, "Pistol"}, {2, "Rifle"}, {3, "MachineGun"}};
// The numbering differs from the categories even where names match: MachineGun is 2 here and 3
// there, Pistol is 3 here and 1 there. The two can't be cast into each other.
const std::vector<NameCase<ArmTypes>> ARM_TYPE_NAMES = {
    {0, "NoWeapon"}, {1, "Rifle"}, {2, "MachineGun"}, {3, "Pistol"}};

// Goes from number to value to name and back. For WeaponTypes, 6 must print as Ak47, and parsing
// Ak47 must give the value 6 again.
template <class Enum>
void ExpectNamesRoundTrip(const std::vector<NameCase<Enum>>& cases) {
    for (const NameCase<Enum>& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = static_cast<Enum>(c.value);
        EXPECT_EQ(ToString(value), c.name);
        Enum parsed{};
        // The result has to be asserted as well, because parsed starts at 0 and would equal the
        // first row's value even if nothing were parsed.
        ASSERT_TRUE(TryParse(c.name, parsed));
        EXPECT_EQ(parsed, value);
    }
}

TEST(WeaponNames, ValuesAndNamesConvertBothWays) {
    ExpectNamesRoundTrip(WEAPON_TYPE_NAMES);
    ExpectNamesRoundTrip(WEAPON_CATEGORY_NAMES);
    ExpectNamesRoundTrip(ARM_TYPE_NAMES);
}

TEST(WeaponNames, ParsingAcceptsOnlyExactNamesAndLeavesTheTargetOnFailure) {
    // Wrong case and stray spaces are refused. So are 6, although it is Ak47's number, Pistol,
    // which is a category and only the start of two weapon names, and NoWeapon, which belongs to
    // ArmTypes.
    for (const char* bad : {"ak47", "AK47", "Ak47 ", " Ak47", "", "6", "Pistol", "NoWeapon"}) {
        SCOPED_TRACE(bad);
        // Uzi is neither the zero value nor near any of the inputs, so a parser that writes before
        // it fails would be noticed.
        WeaponTypes weapon = WeaponTypes::Uzi;
        EXPECT_FALSE(TryParse(bad, weapon));
        EXPECT_EQ(weapon, WeaponTypes::Uzi);
    }
    ArmTypes arms = ArmTypes::Pistol;
    // The same word can be valid in one enumeration and not in another: None is a weapon and a
    // category, but the arms call it NoWeapon.
    EXPECT_FALSE(TryParse("None", arms));
    EXPECT_EQ(arms, ArmTypes::Pistol);
    WeaponCategory category = WeaponCategory::Rifle;
    EXPECT_FALSE(TryParse("Sniper", category));
    EXPECT_EQ(category, WeaponCategory::Rifle);
}

TEST(WeaponNames, ValueOutsideTheEnumerationPrintsAsItsNumber) {
    // The fallback is the decimal number with its sign. It does not convert back, since parsing
    // refuses digits.
    EXPECT_EQ(ToString(static_cast<WeaponTypes>(42)), "42");
    EXPECT_EQ(ToString(static_cast<ArmTypes>(-1)), "-1");
}

// Content is found by gluing a prefix to these names, so renaming an enumerator also changes which
// file or object is looked for. Shotgun gives the arms type Rifle and so ArmsRifle.
TEST_F(WeaponsModelTest, NamesBuildTheContentNamesOfEachWeapon) {
    EXPECT_EQ(ToString(static_cast<WeaponTypes>(6)), "Ak47");
    EXPECT_EQ("Arms" + ToString(WeaponsModel::WeaponArmsDict.at(WeaponTypes::Shotgun)),
              "ArmsRifle");
    EXPECT_EQ("Arms" + ToString(WeaponsModel::WeaponArmsDict.at(WeaponTypes::None)),
              "ArmsNoWeapon");
    EXPECT_EQ("Shoot" + ToString(WeaponsModel::GetWeaponsCategory(WeaponTypes::Uzi)),
              "ShootMachineGun");
    EXPECT_EQ("Game/WeaponPickups/Pickup" + ToString(WeaponTypes::M16),
              "Game/WeaponPickups/PickupM16");
}

}  // namespace
