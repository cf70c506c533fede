/*
 * Checks the weapon tables that Init fills, the lookups that read them, and the conversion of the
 * weapon enumerations to and from their names. The tables are shared by the whole process, so the
 * state before Init is examined in a fresh process, while the fixture calls Init ahead of each of
 * its tests. The name tests need no tables, apart from the last one, which joins table values and
 * names into content names.
 */
#include "game/model/WeaponsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/model/FreshProcess.h"

namespace {

TEST(WeaponsModelBeforeInit, LookupsAnswerNeutralValuesAndTablesAreEmpty) {
    // Once any fixture test has run here, the tables are filled, so the empty state needs a
    // process of its own. Results go through the checks object passed to the lambda.
    EXPECT_IN_FRESH_PROCESS([](FreshChecks& c) {
        FRESH_CHECK(c, WeaponsModel::GetWeaponsCategory(WeaponTypes::Ak47) == WeaponCategory::None);
        // After Init the Ak47 has bullet impacts and the Watergun a custom one, so the negative
        // answers here really come from the empty tables.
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

// From the second test on, this Init runs on tables that are already filled, which relies on a
// repeated Init changing nothing.
class WeaponsModelTest : public testing::Test {
protected:
    void SetUp() override { WeaponsModel::Init(); }
};

// Readers look weapons up with at(): a kind missing from one table would throw mid-match.
// Every armed kind reaches somewhere and hurts, except the sniper, which is never handed out.
TEST_F(WeaponsModelTest, EveryKindHasAnEntryInEveryTableAndTheLookupsAgreeWithThem) {
    for (WeaponTypes weapon : ALL_WEAPON_TYPES) {
        SCOPED_TRACE(ToString(weapon));
        // These are assertions that end the test, so the at() calls further down are not reached
        // with a missing key, where they would throw.
        ASSERT_TRUE(WeaponsModel::WeaponArmsDict.contains(weapon));
        ASSERT_TRUE(WeaponsModel::WeaponsCategoriesDict.contains(weapon));
        ASSERT_TRUE(WeaponsModel::WeaponsMaxAmmoDict.contains(weapon));
        ASSERT_TRUE(WeaponsModel::WeaponsDamageDict.contains(weapon));
        ASSERT_TRUE(WeaponsModel::WeaponsHasBulletImpactDict.contains(weapon));
        ASSERT_TRUE(WeaponsModel::WeaponsCustomImpactPathDict.contains(weapon));
        ASSERT_TRUE(WeaponsModel::WeaponsMaxRangeDict.contains(weapon));
        EXPECT_EQ(WeaponsModel::GetWeaponsCategory(weapon),
                  WeaponsModel::WeaponsCategoriesDict.at(weapon));
        EXPECT_EQ(WeaponsModel::GetWeaponCustomImpactsPath(weapon),
                  WeaponsModel::WeaponsCustomImpactPathDict.at(weapon));
        const bool armed = weapon != WeaponTypes::None && weapon != WeaponTypes::Sniper;
        // Range and damage differ for the sniper: it has a range above 0 but no damage above 0.
        // None has neither.
        EXPECT_EQ(WeaponsModel::WeaponsMaxRangeDict.at(weapon) > 0.0f, weapon != WeaponTypes::None);
        EXPECT_EQ(WeaponsModel::WeaponsDamageDict.at(weapon) > 0.0f, armed);
    }
    // Every kind was found above, so an equal size means the table holds no extra keys.
    EXPECT_EQ(WeaponsModel::WeaponArmsDict.size(), ALL_WEAPON_TYPES.size());
}

// The two kinds of impact exclude each other: a weapon has either a custom impact or bullet
// impacts. None counts among those with bullet impacts, so that flag alone does not tell whether a
// weapon is held.
TEST_F(WeaponsModelTest, OnlyTheSprayWeaponsHaveCustomImpacts) {
    for (WeaponTypes weapon : ALL_WEAPON_TYPES) {
        SCOPED_TRACE(ToString(weapon));
        const bool spray = weapon == WeaponTypes::Watergun || weapon == WeaponTypes::Flamethrower;
        EXPECT_EQ(WeaponsModel::WeaponHasCustomImpacts(weapon), spray);
        EXPECT_EQ(WeaponsModel::WeaponHasBulletImpacts(weapon), !spray);
    }
}

TEST_F(WeaponsModelTest, SecondInitChangesNothing) {
    // Plain auto makes copies, so these snapshots stay as they were while Init runs again.
    // References would compare the tables with themselves.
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

// The enumeration ends at 10, so no table has a row for 42. The lookup functions must answer
// anyway, where at() on a table would throw.
TEST_F(WeaponsModelTest, ValuesOutsideTheEnumerationGetNeutralAnswers) {
    const auto unknown = static_cast<WeaponTypes>(42);
    EXPECT_EQ(WeaponsModel::GetWeaponsCategory(unknown), WeaponCategory::None);
    EXPECT_FALSE(WeaponsModel::WeaponHasBulletImpacts(unknown));
    EXPECT_EQ(WeaponsModel::GetWeaponCustomImpactsPath(unknown), "");
    EXPECT_FALSE(WeaponsModel::WeaponHasCustomImpacts(unknown));
}

// Random draws index this list, so position i must hold value i.
TEST(WeaponTypesList, HoldsEveryValueInNumericOrder) {
    ASSERT_EQ(ALL_WEAPON_TYPES.size(), 11u);
    for (size_t i = 0; i < ALL_WEAPON_TYPES.size(); ++i) {
        EXPECT_EQ(static_cast<int32_t>(ALL_WEAPON_TYPES[i]), static_cast<int32_t>(i));
    }
}

// Holds the raw number beside the name, so renumbering a value fails just as renaming it does.
template <class Enum>
struct NameCase {
    int32_t value;
    const char* name;
};

const std::vector<NameCase<WeaponTypes>> WEAPON_TYPE_NAMES = {
    {0, "None"},   {1, "Pistol1"},  {2, "Pistol2"},       {3, "MachineGun"},
    {4, "Sniper"}, {5, "Shotgun"},  {6, "Ak47"},          {7, "Uzi"},
    {8, "M16"},    {9, "Watergun"}, {10, "Flamethrower"},
};
const std::vector<NameCase<WeaponCategory>> WEAPON_CATEGORY_NAMES = {
    {0, "None"}, {1, "Pistol"}, {2, "Rifle"}, {3, "MachineGun"}};
// The numbers do not match those of WeaponCategory: Pistol is 3 here and 1 there, and Rifle is 1
// here and 2 there. Casting one enumeration to the other would pick the wrong entry.
const std::vector<NameCase<ArmTypes>> ARM_TYPE_NAMES = {
    {0, "NoWeapon"}, {1, "Rifle"}, {2, "MachineGun"}, {3, "Pistol"}};

template <class Enum>
void ExpectNamesRoundTrip(const std::vector<NameCase<Enum>>& cases) {
    for (const NameCase<Enum>& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = static_cast<Enum>(c.value);
        EXPECT_EQ(ToString(value), c.name);
        // Starts as the value 0, which is also a valid entry, so for that row it is the returned
        // true that proves the parse.
        Enum parsed{};
        ASSERT_TRUE(TryParse(c.name, parsed));
        EXPECT_EQ(parsed, value);
    }
}

TEST(WeaponNames, ValuesAndNamesConvertBothWays) {
    ExpectNamesRoundTrip(WEAPON_TYPE_NAMES);
    ExpectNamesRoundTrip(WEAPON_CATEGORY_NAMES);
    ExpectNamesRoundTrip(ARM_TYPE_NAMES);
}

// The rejected texts cover wrong case, stray spaces, an empty string, a number, and names that
// belong to the other enumerations.
TEST(WeaponNames, ParsingAcceptsOnlyExactNamesAndLeavesTheTargetOnFailure) {
    for (const char* bad : {"ak47", "AK47", "Ak47 ", " Ak47", "", "6", "Pistol", "NoWeapon"}) {
        SCOPED_TRACE(bad);
        // Uzi is neither the zero value nor near any of the texts, so a write made on failure
        // would show.
        WeaponTypes weapon = WeaponTypes::Uzi;
        EXPECT_FALSE(TryParse(bad, weapon));
        EXPECT_EQ(weapon, WeaponTypes::Uzi);
    }
    ArmTypes arms = ArmTypes::Pistol;
    // The zero value of ArmTypes is called NoWeapon, so None, valid for the other two
    // enumerations, is refused here.
    EXPECT_FALSE(TryParse("None", arms));
    EXPECT_EQ(arms, ArmTypes::Pistol);
    WeaponCategory category = WeaponCategory::Rifle;
    EXPECT_FALSE(TryParse("Sniper", category));
    EXPECT_EQ(category, WeaponCategory::Rifle);
}

// The number is a fallback for printing and does not convert back: TryParse refuses digits, as the
// "6" above shows.
TEST(WeaponNames, ValueOutsideTheEnumerationPrintsAsItsNumber) {
    EXPECT_EQ(ToString(static_cast<WeaponTypes>(42)), "42");
    EXPECT_EQ(ToString(static_cast<ArmTypes>(-1)), "-1");
}

// Content is found by a prefix plus the name of an enumeration value, so renaming a value breaks
// the link to its content. A shotgun uses the Rifle arms, giving ArmsRifle, and an Uzi falls in
// the MachineGun category, giving ShootMachineGun.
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
