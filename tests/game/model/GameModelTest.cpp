/*
 * Checks the static GameModel: the match state, the events raised when it changes, the progress
 * kept in the settings store, and the list of enemies. EventLog subscribes to the match events and
 * notes the model's state at each raise, which lets the tests prove the order of storing and
 * raising. The model is shared by the whole process, so tests assign the values they rely on, the
 * fixture gives each test an empty store, and checks of the program-start state run in a child
 * process. Tests with two copies of the game open a second store on the same file.
 */
#include "game/model/GameModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/Settings.h"
#include "tests/game/model/FreshProcess.h"
#include "tests/support/TempFolder.h"

namespace {

// One raise as a handler saw it, with the model's state at that moment.
struct Seen {
    std::string event;
    float health;
    int32_t kills;
    WeaponTypes activeWeapon;
    float ammo;
    // The weapon passed to the handler; None for the events that carry no argument.
    WeaponTypes argument;
};

// Subscribes to every match event for its lifetime, as a component does between being enabled
// and disabled.
class EventLog {
public:
    // Create the log after the test has prepared the model, or the raises of the preparation are
    // logged as well.
    EventLog() {
        GameModel::OnCollectWeapon.Subscribe(this, &EventLog::CollectWeapon);
        GameModel::OnHealthChanged.Subscribe(this, &EventLog::HealthChanged);
        GameModel::OnGetDamage.Subscribe(this, &EventLog::GetDamage);
        GameModel::OnKillEnemy.Subscribe(this, &EventLog::KillEnemy);
        GameModel::OnGameOver.Subscribe(this, &EventLog::GameOver);
        GameModel::OnGameWin.Subscribe(this, &EventLog::GameWin);
        GameModel::OnGrenadeCountChanged.Subscribe(this, &EventLog::GrenadeCountChanged);
    }
    // The events are static and outlive the log, so every subscription made in the constructor
    // must be undone here with the same object and method. One left over would call into a
    // destroyed log on a later raise.
    ~EventLog() {
        GameModel::OnCollectWeapon.Unsubscribe(this, &EventLog::CollectWeapon);
        GameModel::OnHealthChanged.Unsubscribe(this, &EventLog::HealthChanged);
        GameModel::OnGetDamage.Unsubscribe(this, &EventLog::GetDamage);
        GameModel::OnKillEnemy.Unsubscribe(this, &EventLog::KillEnemy);
        GameModel::OnGameOver.Unsubscribe(this, &EventLog::GameOver);
        GameModel::OnGameWin.Unsubscribe(this, &EventLog::GameWin);
        GameModel::OnGrenadeCountChanged.Unsubscribe(this, &EventLog::GrenadeCountChanged);
    }
    // The subscriptions are tied to this object's address: a copy would receive no events, so
    // copying is ruled out.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Seen& s : seen) {
            names.push_back(s.event);
        }
        return names;
    }
    // Pairs each event with the health read inside the handler, which shows whether the raise came
    // before or after the new value was stored.
    std::vector<std::pair<std::string, float>> NamesWithHealth() const {
        std::vector<std::pair<std::string, float>> out;
        for (const Seen& s : seen) {
            out.emplace_back(s.event, s.health);
        }
        return out;
    }

    std::vector<Seen> seen;

private:
    // Reads the model while the event is being raised; reading it after the operation would hide
    // the order of the steps.
    void Record(const char* event, WeaponTypes argument = WeaponTypes::None) {
        seen.push_back({event, GameModel::Health(), GameModel::Kills, GameModel::ActiveWeapon,
                        GameModel::Ammo, argument});
    }
    void CollectWeapon(WeaponTypes weaponType) { Record("CollectWeapon", weaponType); }
    void HealthChanged() { Record("HealthChanged"); }
    void GetDamage() { Record("GetDamage"); }
    void KillEnemy() { Record("KillEnemy"); }
    void GameOver() { Record("GameOver"); }
    void GameWin() { Record("GameWin"); }
    void GrenadeCountChanged() { Record("GrenadeCountChanged"); }
};

// Each test starts with an empty store in memory, so no progress carries over, and with the weapon
// catalogue set up, from which collecting a weapon takes its ammo.
class GameModelTest : public testing::Test {
protected:
    void SetUp() override {
        ink::Settings::SetCurrent(ink::Settings::InMemory());
        WeaponsModel::Init();
    }
    static ink::Settings& Store() { return ink::Settings::Current(); }
};

// A launch is the first match start: the model holds the match state every match start puts
// back, nobody listens yet, and the menu offers its first level and location.
TEST(GameModelAtStart, ALaunchHoldsTheStateEveryMatchStartsFrom) {
    // The launch state is copied before anything is changed, then compared with the state after
    // ResetToLaunch and with a default MatchState, so all three have to agree.
    EXPECT_IN_FRESH_PROCESS([](FreshChecks& c) {
        const MatchState launch = GameModel::Match();
        GameModel::Kills = 4;
        GameModel::SetHealth(0.5f);
        // Even an empty handle makes the model create its list, so the null check below proves
        // that the reset drops the list.
        GameModel::AddEnemy({});
        GameModel::ResetToLaunch();
        FRESH_CHECK(c, GameModel::Match() == launch);
        FRESH_CHECK(c, launch == MatchState());
        FRESH_CHECK(c, !GameModel::Player);
        FRESH_CHECK(c, GameModel::EnemiesList == nullptr);
        FRESH_CHECK(c, !GameModel::OnCollectWeapon.HasHandlers());
        FRESH_CHECK(c, !GameModel::OnHealthChanged.HasHandlers());
        FRESH_CHECK(c, !GameModel::OnGetDamage.HasHandlers());
        FRESH_CHECK(c, !GameModel::OnKillEnemy.HasHandlers());
        FRESH_CHECK(c, !GameModel::OnGameOver.HasHandlers());
        FRESH_CHECK(c, !GameModel::OnGameWin.HasHandlers());
        FRESH_CHECK(c, !GameModel::OnGrenadeCountChanged.HasHandlers());
        FRESH_CHECK(c, GameModel::LevelIndex == 10);
        FRESH_CHECK(c, GameModel::LevelIndexSurvival == 4);
    });
}

// The named statics are the match state's fields: a write through either is seen by the other.
TEST(GameModelMatch, TheNamedValuesAreTheMatchStatesFields) {
    // Other tests in this process may have left values behind, so the test begins from a known
    // state.
    GameModel::ResetToLaunch();
    GameModel::Kills = 3;
    GameModel::Ammo = 12.5f;
    GameModel::WaterLevel = false;
    GameModel::SetHealth(0.75f);
    EXPECT_EQ(GameModel::Match().Kills, 3);
    EXPECT_EQ(GameModel::Match().Ammo, 12.5f);
    EXPECT_FALSE(GameModel::Match().WaterLevel);
    EXPECT_EQ(GameModel::Match().health, 0.75f);
    GameModel::ResetToLaunch();
    EXPECT_EQ(GameModel::Kills, 0);
    EXPECT_TRUE(GameModel::WaterLevel);
    // Health is 0 at launch, not full; StartGame is what raises it to 1.
    EXPECT_EQ(GameModel::Health(), 0.0f);
}

// One assignment of health: the value before it, the value assigned, the value kept, and the
// events expected in order.
struct HealthCase {
    const char* name;
    float before;
    float assigned;
    float stored;
    // Each raise with the health its handler read.
    std::vector<std::pair<std::string, float>> raised;
};

const std::vector<HealthCase> HEALTH_CASES = {
    {"hit", 0.5f, 0.3f, 0.3f, {{"GetDamage", 0.5f}, {"HealthChanged", 0.3f}}},
    {"hit below zero", 0.5f, -0.2f, -0.2f, {{"GetDamage", 0.5f}, {"HealthChanged", -0.2f}}},
    {"hit while below zero", -0.1f, -0.3f, -0.3f, {{"GetDamage", -0.1f}, {"HealthChanged", -0.3f}}},
    {"same value", 0.7f, 0.7f, 0.7f, {{"HealthChanged", 0.7f}}},
    {"same as full", 1.0f, 1.0f, 1.0f, {{"HealthChanged", 1.0f}}},
    {"heal", 0.2f, 0.5f, 0.5f, {{"HealthChanged", 0.5f}}},
    {"heal past full", 0.5f, 1.5f, 1.0f, {{"HealthChanged", 1.0f}}},
    {"over full when full", 1.0f, 1.5f, 1.0f, {{"HealthChanged", 1.0f}}},
};

// Assigning less than the current health raises GetDamage while the old value still stands, then
// stores, then raises HealthChanged. From 0.5 to 0.3 the handlers read 0.5 and then 0.3. Assigning
// 1.5 stores 1, but there is no floor: -0.2 stays -0.2. HealthChanged comes even when the value is
// the same.
TEST_F(GameModelTest, HealthAssignmentRaisesDamageBeforeStoringAndCapsAtOne) {
    for (const HealthCase& c : HEALTH_CASES) {
        SCOPED_TRACE(c.name);
        GameModel::SetHealth(c.before);
        EventLog log;

        GameModel::SetHealth(c.assigned);

        EXPECT_FLOAT_EQ(GameModel::Health(), c.stored);
        // The pairs compare floats exactly, so the model must keep an assigned value as it is,
        // without arithmetic on it.
        EXPECT_EQ(log.NamesWithHealth(), c.raised);
    }
}

struct RaiseCase {
    const char* operation;
    std::function<void()> raise;
    const char* event;
};

// Each operation gets its own log, so an event that sets off another one would show up as a second
// name. Health is set once before the loop and must still be 0.6 after each raise.
TEST_F(GameModelTest, EachRaisingOperationRaisesOnlyItsOwnEventOnce) {
    const std::vector<RaiseCase> cases = {
        {"CollectWeaponInvoke", [] { GameModel::CollectWeaponInvoke(WeaponTypes::Uzi); },
         "CollectWeapon"},
        {"OnHealthChangedInvoke", GameModel::OnHealthChangedInvoke, "HealthChanged"},
        {"OnGetDamageInvoke", GameModel::OnGetDamageInvoke, "GetDamage"},
        {"OnKillEnemyInvoke", GameModel::OnKillEnemyInvoke, "KillEnemy"},
        {"OnGameOverInvoke", GameModel::OnGameOverInvoke, "GameOver"},
        {"OnGameWinInvoke", GameModel::OnGameWinInvoke, "GameWin"},
        {"OnGrenadeCountChangedInvoke", GameModel::OnGrenadeCountChangedInvoke,
         "GrenadeCountChanged"},
    };
    GameModel::SetHealth(0.6f);
    for (const RaiseCase& c : cases) {
        SCOPED_TRACE(c.operation);
        EventLog log;

        c.raise();

        EXPECT_EQ(log.Names(), std::vector<std::string>{c.event});
        // Raising a damage or health event by hand changes no health.
        EXPECT_FLOAT_EQ(GameModel::Health(), 0.6f);
    }
}

TEST_F(GameModelTest, RaisingWithNoHandlerDoesNothing) {
    GameModel::SetHealth(0.4f);
    GameModel::Kills = 0;
    GameModel::OnHealthChangedInvoke();
    GameModel::OnGetDamageInvoke();
    GameModel::OnGameOverInvoke();
    GameModel::OnGameWinInvoke();
    GameModel::OnGrenadeCountChangedInvoke();
    EXPECT_FLOAT_EQ(GameModel::Health(), 0.4f);
    EXPECT_EQ(GameModel::Kills, 0);
}

// The count belongs to the raising call itself and not to a subscriber: 4 and two kills make 6
// with no handler attached.
TEST_F(GameModelTest, KillIsCountedWithNobodyListening) {
    GameModel::Kills = 4;

    GameModel::OnKillEnemyInvoke();
    GameModel::OnKillEnemyInvoke();

    EXPECT_EQ(GameModel::Kills, 6);
}

TEST_F(GameModelTest, KillHandlersSeeTheKillAlreadyCounted) {
    GameModel::Kills = 2;
    EventLog log;

    GameModel::OnKillEnemyInvoke();

    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0].kills, 3);
}

struct AmmoCase {
    WeaponTypes weapon;
    float ammo;
};

// The handlers run first and still read the old ammo and weapon; only then is the ammo replaced by
// the catalogue's amount, not added to it. With 17 left, an Uzi gives 250 and not 267. Weapons
// listed with 0, such as the pistols, also overwrite what was left.
TEST_F(GameModelTest, CollectingAWeaponFillsAmmoFromTheCatalogueAfterTheHandlers) {
    const std::vector<AmmoCase> cases = {
        {WeaponTypes::None, 0.0f},
        {WeaponTypes::Pistol1, 0.0f},
        {WeaponTypes::Pistol2, 0.0f},
        {WeaponTypes::MachineGun, 350.0f},
        {WeaponTypes::Sniper, 0.0f},
        {WeaponTypes::Shotgun, 40.0f},
        {WeaponTypes::Ak47, 300.0f},
        {WeaponTypes::Uzi, 250.0f},
        {WeaponTypes::M16, 400.0f},
        {WeaponTypes::Watergun, 2500.0f},
        {WeaponTypes::Flamethrower, 2500.0f},
    };
    for (const AmmoCase& c : cases) {
        SCOPED_TRACE(ToString(c.weapon));
        GameModel::ActiveWeapon = WeaponTypes::M16;
        // No weapon in the table fills to 17, so this value tells the old ammo from the new in
        // each case.
        GameModel::Ammo = 17.0f;
        EventLog log;

        GameModel::CollectWeaponInvoke(c.weapon);

        EXPECT_FLOAT_EQ(GameModel::Ammo, c.ammo);
        // The pick-up assigns the weapon itself after this call.
        EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::M16);
        ASSERT_EQ(log.seen.size(), 1u);
        EXPECT_EQ(log.seen[0].argument, c.weapon);
        EXPECT_EQ(log.seen[0].activeWeapon, WeaponTypes::M16);
        EXPECT_FLOAT_EQ(log.seen[0].ammo, 17.0f);
    }
}

// The first group of values is put back for a new match. Ammo, the chosen levels, the last stars,
// the enemy list and the coins have to survive the call, so each is given a value that differs
// from its reset state or is compared with what was there before.
TEST_F(GameModelTest, StartGameResetsTheMatchOnly) {
    GameModel::ActiveWeapon = WeaponTypes::Ak47;
    GameModel::SetHealth(0.25f);
    GameModel::TimeSurvived = 93.5f;
    GameModel::Kills = 12;
    GameModel::NewHighScore = true;
    GameModel::GrenadeCount = 3;
    GameModel::Ammo = 120.0f;
    GameModel::LevelIndex = 7;
    GameModel::LevelIndexOld = 6;
    GameModel::LevelIndexSurvival = 2;
    GameModel::SurvivalStarsCurrent = 2;
    GameModel::ClearEnemiesStats();
    // Keeps hold of the list itself, so the later comparison shows that it is the same list and
    // not just an equal one.
    const auto enemies = GameModel::EnemiesList;
    GameModel::SetCoins(250);
    EventLog log;

    GameModel::StartGame();

    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::None);
    EXPECT_FLOAT_EQ(GameModel::Health(), 1.0f);
    EXPECT_FLOAT_EQ(GameModel::TimeSurvived, 0.0f);
    EXPECT_EQ(GameModel::Kills, 0);
    EXPECT_FALSE(GameModel::NewHighScore);
    EXPECT_EQ(GameModel::GrenadeCount, 0);

    EXPECT_FLOAT_EQ(GameModel::Ammo, 120.0f);
    EXPECT_EQ(GameModel::LevelIndex, 7);
    EXPECT_EQ(GameModel::LevelIndexOld, 6);
    EXPECT_EQ(GameModel::LevelIndexSurvival, 2);
    EXPECT_EQ(GameModel::SurvivalStarsCurrent, 2);
    EXPECT_EQ(GameModel::EnemiesList, enemies);
    EXPECT_EQ(GameModel::Coins(), 250);

    // Healing to full is never damage, and the grenade count is announced by the controller.
    ASSERT_EQ(log.Names(), std::vector<std::string>{"HealthChanged"});
    // The weapon is dropped before the health bar hears of the new match; the kills are not
    // reset yet at that moment.
    EXPECT_EQ(log.seen[0].activeWeapon, WeaponTypes::None);
    EXPECT_EQ(log.seen[0].kills, 12);
}

// Level 1 is unlocked from the beginning, while coins, times and stars read as 0 when their keys
// are missing.
TEST_F(GameModelTest, FreshInstallHasDefaultProgress) {
    EXPECT_EQ(GameModel::LevelUnlocked(), 1);
    EXPECT_EQ(GameModel::Coins(), 0);
    for (int32_t location = 0; location <= 5; ++location) {
        SCOPED_TRACE(location);
        GameModel::LevelIndexSurvival = location;
        EXPECT_FLOAT_EQ(GameModel::HighScore(), 0.0f);
        EXPECT_EQ(GameModel::GetStarsSurvivalLevel(location), 0);
    }
}

// Checks both directions: the setters write under these keys, and a value written straight to the
// store is what the getters return next, so the model may not keep a copy of its own. Renaming a
// key would lose the progress players have saved.
TEST_F(GameModelTest, CoinsAndUnlockedLevelLiveUnderTheirKeys) {
    GameModel::SetCoins(1234);
    GameModel::SetLevelUnlocked(8);
    EXPECT_EQ(Store().GetInt("COINS", -1), 1234);
    EXPECT_EQ(Store().GetInt("LEVEL_UNLOCKED", -1), 8);

    Store().SetInt("COINS", 40);
    Store().SetInt("LEVEL_UNLOCKED", 20);
    EXPECT_EQ(GameModel::Coins(), 40);
    EXPECT_EQ(GameModel::LevelUnlocked(), 20);
}

// The stored number is limited to 1 to 20 on reading: 0 and -7 read as 1, 21 and 1 << 30 read as
// 20, and 13 passes unchanged. The store keeps the odd value.
TEST_F(GameModelTest, AStoredUnlockedLevelOutOfRangeReadsAsTheNearestLevel) {
    for (const auto& [stored, read] :
         {std::pair{0, 1}, {-7, 1}, {21, 20}, {1 << 30, 20}, {13, 13}}) {
        SCOPED_TRACE(stored);
        Store().SetInt("LEVEL_UNLOCKED", stored);
        EXPECT_EQ(GameModel::LevelUnlocked(), read);
        EXPECT_EQ(Store().GetInt("LEVEL_UNLOCKED", 0), stored) << "reading repairs nothing";
    }
}

// Each location gets its own values, such as 13.5 s and 4 stars for location 3, and they are read
// back only after all are written. A key shared by two locations would show the later one's
// values.
TEST_F(GameModelTest, EveryLocationKeepsItsOwnBestTimeAndStars) {
    for (int32_t location = 0; location <= 5; ++location) {
        GameModel::LevelIndexSurvival = location;
        GameModel::SetHighScore(10.5f + static_cast<float>(location));
        GameModel::SetStarsSurvivalLevel(location, location + 1);
    }
    for (int32_t location = 0; location <= 5; ++location) {
        SCOPED_TRACE(location);
        const std::string digits = std::to_string(location);
        EXPECT_FLOAT_EQ(Store().GetFloat("HIGH_SCORE" + digits, -1.0f),
                        10.5f + static_cast<float>(location));
        EXPECT_EQ(Store().GetInt("SurvivalStars" + digits, -1), location + 1);
        EXPECT_EQ(GameModel::GetStarsSurvivalLevel(location), location + 1);
    }
    // Near misses of the real names: without the number, with a leading zero, and in another
    // spelling. None of them may be written.
    for (const char* wrong : {"HIGH_SCORE", "SurvivalStars", "HIGH_SCORE03", "SURVIVAL_STARS0"}) {
        EXPECT_FALSE(Store().HasKey(wrong)) << wrong;
    }
}

// The key is built from LevelIndexSurvival at the time of each call, so changing the location is
// enough to switch the best time read and written.
TEST_F(GameModelTest, BestTimeFollowsTheSelectedLocationAtEachCall) {
    Store().SetFloat("HIGH_SCORE2", 61.0f);
    Store().SetFloat("HIGH_SCORE5", 33.0f);
    GameModel::LevelIndexSurvival = 2;
    EXPECT_FLOAT_EQ(GameModel::HighScore(), 61.0f);

    GameModel::LevelIndexSurvival = 5;
    EXPECT_FLOAT_EQ(GameModel::HighScore(), 33.0f);
    GameModel::SetHighScore(70.25f);

    EXPECT_FLOAT_EQ(Store().GetFloat("HIGH_SCORE5", -1.0f), 70.25f);
    EXPECT_FLOAT_EQ(Store().GetFloat("HIGH_SCORE2", -1.0f), 61.0f);
}

// Another copy of the game on the same data folder stored a better result after this copy
// read the store; recording ours must not replace it.
TEST_F(GameModelTest, RecordingABestKeepsABetterOneFromAnotherCopy) {
    const ink::test::TempFolder folder;
    const std::string path = folder.File("settings.sqlite3");
    // The test needs a store in a file, because a second store has to open the same data.
    ink::Settings::SetCurrent(ink::Settings::Open(path));
    GameModel::LevelIndexSurvival = 4;
    ASSERT_TRUE(GameModel::RecordHighScore(8.2f));
    GameModel::RecordStarsSurvivalLevel(4, 1);
    {
        // Plays the other copy: it writes through its own store and is closed at the end of the
        // block, while the current store stays open.
        std::unique_ptr<ink::Settings> other = ink::Settings::Open(path);
        ASSERT_TRUE(other->SetFloat("HIGH_SCORE4", 27.25f));
        ASSERT_TRUE(other->SetInt("SurvivalStars4", 3));
    }
    // 10 s beats the 8.2 s this copy wrote but not the 27.25 s now in the file, so the comparison
    // has to use the stored value at the time of recording. The result says whether a new best was
    // kept.
    EXPECT_FALSE(GameModel::RecordHighScore(10.0f));
    EXPECT_FLOAT_EQ(GameModel::HighScore(), 27.25f);
    GameModel::RecordStarsSurvivalLevel(4, 2);
    EXPECT_EQ(GameModel::GetStarsSurvivalLevel(4), 3);
    EXPECT_TRUE(GameModel::RecordHighScore(30.0f));
    EXPECT_FLOAT_EQ(GameModel::HighScore(), 30.0f);

    // The store is let go before the temporary folder goes out of scope, so its file is not still
    // in use then.
    ink::Settings::SetCurrent(nullptr);
}

// A level's best time is its shortest win: a slower win, here or in another copy of the game,
// never replaces a faster one, and a damaged value reads as a level not won yet.
TEST_F(GameModelTest, ALevelKeepsItsShortestWinningTime) {
    const ink::test::TempFolder folder;
    const std::string path = folder.File("settings.sqlite3");
    ink::Settings::SetCurrent(ink::Settings::Open(path));
    // A best time of 0 means not won yet, so the first win is always a record although 95.5 is
    // larger than 0.
    EXPECT_EQ(GameModel::LevelBestTime(3), 0.0f);
    EXPECT_TRUE(GameModel::RecordLevelBestTime(3, 95.5f));
    EXPECT_FALSE(GameModel::RecordLevelBestTime(3, 120.0f));
    EXPECT_FLOAT_EQ(GameModel::LevelBestTime(3), 95.5f);
    EXPECT_EQ(GameModel::LevelBestTime(4), 0.0f) << "each level keeps its own";
    {
        std::unique_ptr<ink::Settings> other = ink::Settings::Open(path);
        ASSERT_TRUE(other->SetFloat("LEVEL_BEST_TIME3", 61.0f));
        ASSERT_TRUE(other->SetFloat("LEVEL_BEST_TIME5", -4.0f));
    }
    // 70 s would beat the 95.5 s written here, but the other copy has stored 61 s since, and the
    // shorter time stays.
    EXPECT_FALSE(GameModel::RecordLevelBestTime(3, 70.0f));
    EXPECT_FLOAT_EQ(GameModel::LevelBestTime(3), 61.0f);
    // The stored -4 must not count as the fastest win, or no real time could ever beat it.
    EXPECT_EQ(GameModel::LevelBestTime(5), 0.0f);
    EXPECT_TRUE(GameModel::RecordLevelBestTime(3, 42.25f));
    EXPECT_FLOAT_EQ(GameModel::LevelBestTime(3), 42.25f);

    ink::Settings::SetCurrent(nullptr);
}

// The setter overwrites without comparing. Keeping the better result is the job of
// RecordStarsSurvivalLevel.
TEST_F(GameModelTest, StarsAreStoredEvenWhenLower) {
    GameModel::SetStarsSurvivalLevel(3, 5);
    GameModel::SetStarsSurvivalLevel(3, 1);
    EXPECT_EQ(GameModel::GetStarsSurvivalLevel(3), 1);
}

TEST_F(GameModelTest, GameVersionNamesStoreAndAdvertSwitch) {
    struct Case {
        bool isAmazon;
        bool noAds;
        const char* text;
    };
    for (const Case& c : {Case{false, false, "v 1.08  GooglePlay, nds = False"},
                          Case{true, false, "v 1.08  Amazon, nds = False"},
                          Case{false, true, "v 1.08  GooglePlay, nds = True"},
                          Case{true, true, "v 1.08  Amazon, nds = True"}}) {
        GameModel::IsAmazon = c.isAmazon;
        GameModel::NoAds = c.noAds;
        EXPECT_EQ(GameModel::GameVersion(), c.text);
    }
    // Both switches are static and not part of the test's store, so they are put back by hand for
    // the tests that follow.
    GameModel::IsAmazon = false;
    GameModel::NoAds = false;
}

// Enemies and spawn points register real entities, so these tests make some in a world.
class EnemiesListTest : public testing::Test {
protected:
    // Gives each test a new, empty list, which also makes List() valid, since it dereferences the
    // pointer without a check.
    void SetUp() override {
        _a = _world.CreateEntity("EnemyA");
        _b = _world.CreateEntity("EnemyB");
        _c = _world.CreateEntity("SpawnPointC");
        GameModel::ClearEnemiesStats();
    }
    static const GameModel::EnemyList& List() { return *GameModel::EnemiesList; }

    ink::World _world;
    ink::Entity* _a = nullptr;
    ink::Entity* _b = nullptr;
    ink::Entity* _c = nullptr;
};

TEST(GameModelAtStart, FirstAddedEnemyCreatesTheList) {
    EXPECT_IN_FRESH_PROCESS([](FreshChecks& c) {
        ink::World world;
        ink::Entity* enemy = world.CreateEntity("Enemy");
        FRESH_CHECK(c, GameModel::EnemiesList == nullptr);
        // Removing before the list exists has to be harmless and must not create one; adding is
        // what creates it.
        GameModel::RemoveEnemy(enemy);
        FRESH_CHECK(c, GameModel::EnemiesList == nullptr);
        GameModel::AddEnemy(enemy);
        FRESH_CHECK(c, GameModel::EnemiesList != nullptr);
        // A failed check does not stop the child process, so the pointer is tested again before
        // its size is read.
        FRESH_CHECK(c, GameModel::EnemiesList && GameModel::EnemiesList->size() == 1);
    });
}

// Removal takes the first matching entry and keeps the order of the rest: A, B, A becomes B, A and
// then B. An enemy added twice therefore needs two removals.
TEST_F(EnemiesListTest, SameEnemyCanBeAddedTwiceAndIsRemovedOnceAtATime) {
    GameModel::AddEnemy(_a);
    GameModel::AddEnemy(_b);
    GameModel::AddEnemy(_a);

    GameModel::RemoveEnemy(_a);
    EXPECT_EQ(List(), (GameModel::EnemyList{_b, _a}));

    GameModel::RemoveEnemy(_a);
    EXPECT_EQ(List(), (GameModel::EnemyList{_b}));
}

TEST_F(EnemiesListTest, RemovingAnAbsentEntryChangesNothing) {
    GameModel::AddEnemy(_a);
    GameModel::AddEnemy(_b);

    GameModel::RemoveEnemy(_c);

    EXPECT_EQ(List(), (GameModel::EnemyList{_a, _b}));
}

// Whoever still holds the old list keeps its entries, here A and B, while the model goes on with a
// separate empty one. Emptying the list in place would change it under those holders.
TEST_F(EnemiesListTest, ClearReplacesTheListInsteadOfEmptyingIt) {
    GameModel::AddEnemy(_a);
    GameModel::AddEnemy(_b);
    const auto old = GameModel::EnemiesList;

    GameModel::ClearEnemiesStats();

    ASSERT_NE(GameModel::EnemiesList, nullptr);
    EXPECT_NE(GameModel::EnemiesList, old);
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(*old, (GameModel::EnemyList{_a, _b}));
}

TEST_F(EnemiesListTest, EnemyOfTheOldListRemovingItselfLeavesTheNewListAlone) {
    GameModel::AddEnemy(_a);
    GameModel::ClearEnemiesStats();
    GameModel::AddEnemy(_c);

    // A is only in the replaced list, so this late removal finds nothing to take out and C stays.
    GameModel::RemoveEnemy(_a);

    EXPECT_EQ(List(), (GameModel::EnemyList{_c}));
}

TEST_F(EnemiesListTest, DestroyedEnemyCanStillRemoveItsEntry) {
    GameModel::AddEnemy(_a);
    GameModel::AddEnemy(_b);
    const ink::Handle<ink::Entity> gone = _a;
    _world.Destroy(_a);
    _world.Frame(0.02f);
    ASSERT_FALSE(gone);

    // The handle already tests as false, yet it still has to match its own entry and not B's, so
    // that an enemy can sign off after its entity is gone.
    GameModel::RemoveEnemy(gone);

    EXPECT_EQ(List(), (GameModel::EnemyList{_b}));
}

}  // namespace
