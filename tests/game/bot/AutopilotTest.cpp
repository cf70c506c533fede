/*
 * Runs the autopilot in a small physics world and judges it by what a player would notice: shots
 * fired, health lost, things picked up, ground covered. A case that plays builds an Arena, adds
 * walls, bakes the navmesh, then adds player, enemies and pick-ups and hands the controls to the
 * bot. From there the world is stepped in fixed frames while a callback watches the input system
 * or the model after each one. The match state is in static GameModel members shared by the cases,
 * so an Arena resets it when it is built and again when it goes.
 */
#include "game/bot/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/StandardWorld.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyBase.h"
#include "game/model/GameModel.h"
#include "game/player/StickmanController.h"
#include "game/world/GateActivator.h"
#include "game/world/HealthPickup.h"
#include "game/world/SceneButton.h"

namespace {

// The fixed step. Code that counts frames relies on it: sixty recorded positions make one second.
constexpr float FRAME = 1.0f / 60.0f;
constexpr float DUMMY_HEALTH = 1000.0f;

// An enemy that stands still and does not die in a test: what the bot's shots did reads from
// its health.
class Dummy : public EnemyBase {
public:
    // Set in the constructor, so a test may read Health() before any frame has run.
    Dummy() { _health = DUMMY_HEALTH; }
};

// A floor with the game's own player, pick-up and enemy templates, and the autopilot driving
// the player through the input system. One per case, so every case starts from nothing.
class Arena {
public:
    // The bot takes the world by reference in the initialiser list, which works because the engine
    // and the world are declared above it.
    explicit Arena(uint32_t seed = 7, const BotSkill& skill = BotSkill::Expert())
        : bot(world, seed, skill) {
        ResetModel();
        Box("Floor", {0, -0.5f, 0}, {80, 1, 80});
    }
    // Takes the bot out of the input system while both still exist: members go in reverse order,
    // so the bot is destroyed before the engine that was given its address.
    ~Arena() {
        if (driving) {
            input->RemoveSource(&bot);
        }
        ResetModel();
    }

    // Static because it is called from the initialiser of the engine member, before the Arena is
    // complete. It starts from no systems and switches on just those listed.
    static ink::WorldSystems Systems() {
        ink::WorldSystems systems = ink::WorldSystems::None();
        systems.input = systems.navigation = systems.physics = true;
        systems.animation = systems.audio = true;
        return systems;
    }
    // The assignments after StartGame are there so that the cases start from these values whatever
    // StartGame sets.
    static void ResetModel() {
        GameModel::Player = nullptr;
        GameModel::StartGame();
        GameModel::ClearEnemiesStats();
        // With no ammo to begin with, the 300 rounds the wall test reads later come from Arm
        // alone.
        GameModel::Ammo = 0.0f;
        GameModel::GodMode = true;  // the tests watch the bot, not the enemies
        GameModel::GrenadeCount = 0;
    }

    // The position is the centre and the size is the full extent: the floor at y -0.5 with height
    // 1 has its top at y 0, and a wall at y 1.5 with height 3 stands on it.
    void Box(const std::string& name, const glm::vec3& at, const glm::vec3& size) {
        ink::Entity* box = world.CreateEntity(name);
        box->GetTransform().SetPosition(at);
        box->AddComponent<ink::BoxCollider>()->SetSize(size);
    }
    // The navmesh covers what stands at the time: walls first, then this.
    bool BuildNavMesh() {
        // One frame passes before the build, so boxes added since the last frame have been through
        // an update when the mesh is made.
        world.Frame(FRAME);
        return nav->Build(world);
    }
    // Yaw is in degrees. A template that fails to load marks the test as failed with the loader's
    // message, but the null still goes back to the caller.
    ink::Entity* Make(const std::string& path, const glm::vec3& at, float yaw = 0.0f) {
        ink::Entity* e = world.Instantiate(path, at, ink::Transform::EulerToQuat({0, yaw, 0}));
        EXPECT_TRUE(e) << path << ": " << (loader.LastError() ? loader.LastError()->Text() : "");
        return e;
    }
    // The player stands at the origin facing +Z, so positions in the case tables read as offsets
    // from it: positive z is ahead, positive x is to its right.
    ink::Entity* MakePlayer() {
        ink::Entity* player = Make("Game/Player", {0, 0, 0});
        world.Frame(FRAME);  // starts: the game model's player from here on
        EXPECT_TRUE(GameModel::Player);
        return player;
    }
    // The position is at the feet: a box 1.8 high centred at 0.9 spans 0 to 1.8. Tag and enemy
    // list entry are both set by hand, since no template does it here.
    Dummy* MakeDummy(const glm::vec3& at) {
        ink::Entity* dummy = world.CreateEntity("Dummy");
        dummy->GetTransform().SetPosition(at);
        dummy->SetTag("Enemy");
        auto* body = dummy->AddComponent<ink::BoxCollider>();
        body->SetSize({0.7f, 1.8f, 0.7f});
        body->SetCenter({0, 0.9f, 0});
        GameModel::AddEnemy(dummy);
        return dummy->AddComponent<Dummy>();
    }
    // The zone is a sphere of radius 0.9 centred 0.7 up, so at floor level it is only about 0.57
    // wide from its middle (the root of 0.81 - 0.49).
    ink::Entity* MakeHealthKit(const glm::vec3& at) {
        ink::Entity* kit = world.CreateEntity("HealthKit");
        kit->GetTransform().SetPosition(at);
        auto* zone = kit->AddComponent<ink::SphereCollider>();
        zone->SetTrigger(true);
        zone->SetRadius(0.9f);
        zone->SetCenter({0, 0.7f, 0});
        kit->AddComponent<HealthPickup>();
        return kit;
    }
    // Collecting comes first, then the weapon is put in the player's hands, so the bot has no need
    // to fetch one.
    void Arm(WeaponTypes weapon) {
        GameModel::CollectWeaponInvoke(weapon);
        GameModel::ActiveWeapon = weapon;
    }
    // Called once the scene is ready, because the bot plays from the next frame on. The flag tells
    // the destructor that there is a source to remove.
    void Drive() {
        input->AddSource(&bot);
        driving = true;
    }
    // Runs until `done` holds or the time is up; true when it held.
    template <class Done>
    bool RunUntil(float seconds, Done done) {
        // The time is turned into a whole number of frames up front, so no rounding error builds
        // up: 0.5 s is 30 frames and 0.05 s is 3. The condition is tested after each frame, and a
        // callback that returns false throughout gets the full run.
        for (long i = 0, n = std::lround(seconds / FRAME); i < n; ++i) {
            world.Frame(FRAME);
            if (done()) {
                return true;
            }
        }
        return false;
    }
    void Run(float seconds) {
        RunUntil(seconds, [] { return false; });
    }

    // The order of these members matters. Those below use the engine or the world in their
    // initialisers, and the bot needs the world too.
    ink::StandardWorld engine{Systems(), RegisterGameTypes};
    ink::World& world = engine.GetWorld();
    ink::ContentLoader& loader = engine.Content();
    ink::InputSystem* input = engine.Input();
    ink::NavWorld* nav = world.GetSystem<ink::NavWorld>();
    Autopilot bot;
    bool driving = false;
};

// Compares headings on the ground plane only, where 0 is +Z, and gives 0 to 180 degrees. The
// remainder takes the short way round: headings of 170 and -170 differ by 340, which becomes -20
// and so 20.
float FacingError(const ink::Entity& player, const glm::vec3& at) {
    const glm::vec3 f = player.GetTransform().Forward();
    const glm::vec3 to = at - player.GetTransform().Position();
    const float d = glm::degrees(std::atan2(to.x, to.z) - std::atan2(f.x, f.z));
    return std::abs(std::remainder(d, 360.0f));
}

class AutopilotTest : public ::testing::Test {};

struct SightCase {
    const char* name;
    glm::vec3 enemy;
    WeaponTypes weapon;
};

TEST_F(AutopilotTest, TurnsToTheEnemyInSightAndShootsIt) {
    for (const SightCase& c : {SightCase{"ahead", {0, 0, 12}, WeaponTypes::Ak47},
                               SightCase{"right", {10, 0, 1}, WeaponTypes::Ak47},
                               SightCase{"left", {-8, 0, -2}, WeaponTypes::Pistol1},
                               SightCase{"behind", {1, 0, -14}, WeaponTypes::Shotgun},
                               SightCase{"far", {-20, 0, 25}, WeaponTypes::M16}}) {
        SCOPED_TRACE(c.name);
        Arena a;
        ASSERT_TRUE(a.BuildNavMesh());
        ink::Entity* player = a.MakePlayer();
        Dummy* dummy = a.MakeDummy(c.enemy);
        a.Arm(c.weapon);
        a.Drive();
        bool fired = false;
        const bool hit = a.RunUntil(3.0f, [&] {
            // Latched, because the button may already be up again in the frame where the damage
            // shows. Keeping it apart from the hit tells a bot that never fired from one that
            // missed.
            fired |= a.input->GetButton(Autopilot::FIRE_BUTTON);
            return dummy->Health() < DUMMY_HEALTH;
        });
        EXPECT_TRUE(fired);
        EXPECT_TRUE(hit);
        // Measured in the frame of the first hit, since RunUntil stops there.
        EXPECT_LT(FacingError(*player, dummy->GetTransform().Position()), 5.0f);
    }
}

TEST_F(AutopilotTest, DoesNotShootThroughAWallButGoesRoundItToTheEnemy) {
    Arena a;
    // Covers x -5 to 5 and z 5.5 to 6.5, squarely across the line from the player to the enemy at
    // z 12.
    a.Box("Wall", {0, 1.5f, 6}, {10, 3, 1});
    ASSERT_TRUE(a.BuildNavMesh());
    a.MakePlayer();
    a.Arm(WeaponTypes::Ak47);
    Dummy* dummy = a.MakeDummy({0, 0, 12});
    a.Drive();
    bool firedEarly = false;
    a.RunUntil(0.5f, [&] {
        firedEarly |= a.input->GetButton(Autopilot::FIRE_BUTTON);
        return false;
    });
    EXPECT_FALSE(firedEarly);
    // A second witness beside the button: no round has left the magazine either.
    EXPECT_EQ(GameModel::Ammo, 300.0f);
    EXPECT_TRUE(a.RunUntil(10.0f, [&] { return dummy->Health() < DUMMY_HEALTH; }));
}

struct FetchCase {
    const char* name;
    const char* pickup;
    glm::vec3 at;
    bool wall;  // between the player and the pick-up
};

TEST_F(AutopilotTest, FetchesAWeaponOrGrenadesItHasNot) {
    for (const FetchCase& c :
         {FetchCase{"weapon behind it", "Game/WeaponPickups/PickupAk47", {5, 0, -6}, false},
          FetchCase{"weapon past a wall", "Game/WeaponPickups/PickupM16", {0, 0, 10}, true},
          FetchCase{"grenades", "Game/WeaponPickups/PickupGrenade", {-7, 0, 4}, false}}) {
        SCOPED_TRACE(c.name);
        Arena a;
        if (c.wall) {
            a.Box("Wall", {0, 1.5f, 5}, {8, 3, 1});
        }
        ASSERT_TRUE(a.BuildNavMesh());
        a.MakePlayer();
        a.Make(c.pickup, c.at);
        a.Drive();
        EXPECT_TRUE(a.RunUntil(10.0f, [&] {
            // One condition serves both kinds of pick-up. It means something only because the case
            // starts with no active weapon and no grenades.
            return GameModel::ActiveWeapon != WeaponTypes::None || GameModel::GrenadeCount > 0;
        }));
    }
}

struct HealthCase {
    const char* name;
    float health;
    bool takes;
};

TEST_F(AutopilotTest, TakesHealthOnlyWhenHurt) {
    for (const HealthCase& c : {HealthCase{"hurt", 0.3f, true}, HealthCase{"well", 0.9f, false}}) {
        SCOPED_TRACE(c.name);
        Arena a;
        ASSERT_TRUE(a.BuildNavMesh());
        a.MakePlayer();
        a.Arm(WeaponTypes::Ak47);
        GameModel::SetHealth(c.health);
        // A kit close by to one side, and an enemy ahead to keep a well bot busy.
        ink::Handle<ink::Entity> kit(a.MakeHealthKit({3, 0, -1.5f}));
        a.MakeDummy({0, 0, 12});
        a.Drive();
        // A taken kit is switched off, not destroyed, so its active flag tells. For the well bot
        // the expected false means that all 240 frames passed with the kit untouched.
        EXPECT_EQ(a.RunUntil(4.0f, [&] { return !kit->ActiveSelf(); }), c.takes);
        EXPECT_EQ(GameModel::Health() > c.health, c.takes);
    }
}

TEST_F(AutopilotTest, GoesForAWeaponBeforeTheEnemy) {
    Arena a;
    ASSERT_TRUE(a.BuildNavMesh());
    a.MakePlayer();
    a.Make("Game/WeaponPickups/PickupUzi", {-6, 0, -3});
    Dummy* dummy = a.MakeDummy({2, 0, 12});
    a.Drive();
    ASSERT_TRUE(a.RunUntil(8.0f, [] { return GameModel::ActiveWeapon == WeaponTypes::Uzi; }));
    // The enemy still has full health when the gun is in hand, which shows the order of the two;
    // the next check shows that the bot then turns to fighting.
    EXPECT_EQ(dummy->Health(), DUMMY_HEALTH);
    EXPECT_TRUE(a.RunUntil(4.0f, [&] { return dummy->Health() < DUMMY_HEALTH; }));
}

TEST_F(AutopilotTest, GivesUpAWeaponItCannotReachAndKeepsMoving) {
    Arena a;
    // A closed pen round the gun.
    a.Box("PenN", {10, 1.5f, 14}, {6, 3, 0.5f});
    // The four walls overlap at the corners: this one spans x 7 to 13, and the side walls are
    // centred on x 7 and 13. The gun lies in the middle at (10, 11).
    a.Box("PenS", {10, 1.5f, 8}, {6, 3, 0.5f});
    a.Box("PenE", {13, 1.5f, 11}, {0.5f, 3, 6});
    a.Box("PenW", {7, 1.5f, 11}, {0.5f, 3, 6});
    ASSERT_TRUE(a.BuildNavMesh());
    ink::Entity* player = a.MakePlayer();
    a.Make("Game/WeaponPickups/PickupAk47", {10, 0, 11});
    a.Drive();
    std::vector<glm::vec3> seen;
    a.RunUntil(8.0f, [&] {
        seen.push_back(player->GetTransform().Position());
        return false;
    });
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::None);
    // It never stands: in every second of the run it has walked somewhere.
    for (size_t i = 60; i < seen.size(); i += 60) {
        // Compares the two ends of a second, not the distance walked, so pacing on the spot would
        // fail. Eight seconds give 480 samples and seven such checks.
        EXPECT_GT(glm::distance(seen[i], seen[i - 60]), 0.5f) << "second " << i / 60;
    }
}

struct GrenadeCase {
    const char* name;
    std::vector<glm::vec3> enemies;
    bool throws;
};

TEST_F(AutopilotTest, ThrowsAGrenadeIntoAGroupOnly) {
    for (const GrenadeCase& c :
         {GrenadeCase{"a group at ten", {{0, 0, 10}, {1.5f, 0, 11}, {-1.5f, 0, 11.5f}}, true},
          GrenadeCase{"one at ten", {{0, 0, 10}}, false},
          GrenadeCase{"a group too close", {{0, 0, 4}, {1.5f, 0, 4.5f}}, false},
          GrenadeCase{"a group too far", {{0, 0, 30}, {1.5f, 0, 31}}, false}}) {
        SCOPED_TRACE(c.name);
        Arena a;
        ASSERT_TRUE(a.BuildNavMesh());
        a.MakePlayer();
        a.Arm(WeaponTypes::Ak47);
        GameModel::GrenadeCount = 2;
        for (const glm::vec3& at : c.enemies) {
            a.MakeDummy(at);
        }
        a.Drive();
        // The short limit matters where no throw is expected: given longer, the bot could walk
        // until the group is at another distance than the case names.
        EXPECT_EQ(a.RunUntil(1.0f, [] { return GameModel::GrenadeCount < 2; }), c.throws);
    }
}

TEST_F(AutopilotTest, KeepsOutOfABrawlersReach) {
    Arena a;
    ASSERT_TRUE(a.BuildNavMesh());
    ink::Entity* player = a.MakePlayer();
    a.Arm(WeaponTypes::Ak47);
    // A handle, because the brawler may die during the run; the callback tests it before using it.
    ink::Handle<ink::Entity> brawler(a.Make("Game/EnemyMelee", {0, 0, 7}, 180.0f));
    a.Run(0.05f);  // it sets its own health when it starts; then it gets a lot more
    // Negative damage adds health, here 1000, so that the brawler outlasts five seconds of fire.
    brawler->GetComponent<EnemyBase>()->GetDamage(-DUMMY_HEALTH);
    a.Drive();
    float closest = 1e9f;
    const bool gone = a.RunUntil(5.0f, [&] {
        if (!brawler) {
            return true;
        }
        closest = std::min(closest, glm::distance(player->GetTransform().Position(),
                                                  brawler->GetTransform().Position()));
        return false;
    });
    // If the brawler had died, the closest distance would cover only part of the run and prove
    // little.
    ASSERT_FALSE(gone) << "kills " << GameModel::Kills;
    // Its blows reach two units.
    EXPECT_GT(closest, 2.5f);
}

// A finish behind a shut gate: the way in is through the gate, which its floor button off to
// the side opens. The gate is no obstacle to the navmesh, so walking straight for the finish
// would end against the door.
TEST_F(AutopilotTest, PressesTheFloorButtonThatOpensTheWayToTheFinish) {
    Arena a;
    // The two front pieces cover x -10 to -2 and 2 to 10, leaving a gap four units wide at z 10
    // where the gate stands.
    a.Box("YardFrontL", {-6, 1.5f, 10}, {8, 3, 1});
    a.Box("YardFrontR", {6, 1.5f, 10}, {8, 3, 1});
    a.Box("YardSideL", {-10, 1.5f, 15}, {1, 3, 10});
    a.Box("YardSideR", {10, 1.5f, 15}, {1, 3, 10});
    a.Box("YardBack", {0, 1.5f, 20}, {20, 3, 1});
    a.Make("Game/Level/Gate", {0, 0, 10});
    ink::Entity* button = a.Make("Game/Level/FloorButton", {8, 0, 3});
    ASSERT_TRUE(button);
    // The link from button to gate is made by hand here, with the gate looked up by name, so both
    // have to exist by now.
    button->GetComponent<SceneButton>()->SetActivator(
        a.world.Find("Gate")->GetComponent<GateActivator>());
    a.Make("Game/Level/Finish", {0, 0, 15});
    ASSERT_TRUE(a.BuildNavMesh());
    ink::Entity* player = a.MakePlayer();
    a.Arm(WeaponTypes::Ak47);
    a.Drive();
    // The front wall ends at z 10.5, so z 13 is well inside the yard, though still short of the
    // finish at 15.
    EXPECT_TRUE(a.RunUntil(20.0f, [&] { return player->GetTransform().Position().z > 13.0f; }))
        << "stopped at " << player->GetTransform().Position().x << " "
        << player->GetTransform().Position().z;
}

TEST_F(AutopilotTest, SendsNothingWithoutAPlayer) {
    Arena a;
    ASSERT_TRUE(a.BuildNavMesh());
    a.MakeDummy({0, 0, 8});
    a.Make("Game/WeaponPickups/PickupAk47", {2, 0, 2});
    // This one is never added as an input source. The test polls it by hand into its own queue,
    // which is not emptied between frames, so a single event in the sixty would show at the end.
    Autopilot watcher(a.world, 3);
    ink::InputEventQueue sent;
    for (int i = 0; i < 60; ++i) {
        a.world.Frame(FRAME);
        watcher.Poll(a.world.Time().time, sent);
    }
    EXPECT_TRUE(sent.Empty());
}

TEST_F(AutopilotTest, LetsGoOfEverythingWhenThePlayerDies) {
    Arena a;
    ASSERT_TRUE(a.BuildNavMesh());
    ink::Handle<ink::Entity> player(a.MakePlayer());
    // With god mode on the player would outlive the health set below.
    GameModel::GodMode = false;
    a.Arm(WeaponTypes::Ak47);
    a.MakeDummy({3, 0, 10});
    a.Drive();
    // The button has to be down before the death, or finding it up afterwards would prove nothing.
    ASSERT_TRUE(a.RunUntil(2.0f, [&] { return a.input->GetButton(Autopilot::FIRE_BUTTON); }));
    GameModel::SetHealth(-0.1f);
    GameModel::SetHealth(-0.2f);
    a.Run(0.1f);
    // The handle comes up empty once the player is gone, which the checks after it depend on.
    ASSERT_FALSE(player);
    EXPECT_FALSE(a.input->GetButton(Autopilot::FIRE_BUTTON));
    EXPECT_EQ(a.input->GetAxis(Autopilot::TURN_AXIS), 0.0f);
    EXPECT_EQ(a.input->GetAxis(Autopilot::WALK_AXIS), 0.0f);
    a.Run(1.0f);  // and stays quiet with the enemy still about
    EXPECT_FALSE(a.input->GetButton(Autopilot::FIRE_BUTTON));
}

// The bot's own draws (weave steps, burst lengths, roaming goals) come from its seed alone.
std::vector<glm::vec3> Walk(uint32_t seed, const BotSkill& skill) {
    // A fresh Arena per walk gives two calls the same start, leaving the seed and the skill as the
    // only differences. The path holds one position per frame, 300 in all.
    Arena a(seed, skill);
    EXPECT_TRUE(a.BuildNavMesh());
    ink::Entity* player = a.MakePlayer();
    a.Make("Game/WeaponPickups/PickupAk47", {-4, 0, 6});
    a.MakeDummy({6, 0, 14});
    a.MakeDummy({-9, 0, 16});
    a.Drive();
    std::vector<glm::vec3> path;
    a.RunUntil(5.0f, [&] {
        path.push_back(player->GetTransform().Position());
        return false;
    });
    return path;
}

TEST_F(AutopilotTest, ASeedRepeatsTheGame) {
    for (const BotSkill& skill : {BotSkill::Expert(), BotSkill::Casual()}) {
        const std::vector<glm::vec3> first = Walk(5, skill);
        // Compared exactly, without a tolerance: one position that differs in any frame fails it.
        // The check after it makes sure that the seed has an effect at all.
        EXPECT_EQ(Walk(5, skill), first);
        EXPECT_NE(Walk(6, skill), first);
    }
}

// Each match starts the world's clock over; what the bot meant to do "in a moment" must not
// turn into a wait as long as the match before.
TEST_F(AutopilotTest, KeepsPlayingWhenTheWorldsClockStartsOver) {
    Arena a;
    ASSERT_TRUE(a.BuildNavMesh());
    ink::Entity* player = a.MakePlayer();
    a.Arm(WeaponTypes::Ak47);
    a.Drive();
    a.Run(20.0f);  // nothing to fight: it roams
    const glm::vec3 at = player->GetTransform().Position();
    // The height is taken out before normalising, so the enemies are placed ten units off along
    // the ground.
    const glm::vec3 ahead = glm::normalize(player->GetTransform().Forward() * glm::vec3(1, 0, 1));
    // At right angles to the heading: (0, 0, 1) gives (1, 0, 0). The loop puts a row of three
    // enemies there, 1.5 units apart, as a group worth a grenade.
    const glm::vec3 side(ahead.z, 0, -ahead.x);
    for (const float offset : {-1.5f, 0.0f, 1.5f}) {
        a.MakeDummy(at + ahead * 10.0f + side * offset);
    }
    GameModel::GrenadeCount = 1;
    // This first throw starts the cooldown on the old clock, more than 20 s in.
    ASSERT_TRUE(a.RunUntil(3.0f, [] { return GameModel::GrenadeCount < 1; }));

    GameModel::GrenadeCount = 1;
    // A next-throw time kept from the old clock would now lie some 20 s ahead, far past the 3 s
    // allowed below.
    a.world.BeginAgain();
    EXPECT_TRUE(a.RunUntil(3.0f, [] { return GameModel::GrenadeCount < 1; }))
        << "it should throw again once its own cooldown is over";
}

// A casual player is slower to see and to fire, sees only what is in front of it, and its thumb
// turns the stick gently; the expert is today's autopilot.
struct SkillCase {
    const char* name;
    BotSkill skill;
    glm::vec3 enemy;
    float firstShotAfter;  // seconds; a bound, or the limit when it should not fire at all
    bool fires;
};

TEST_F(AutopilotTest, ACasualPlayerSeesLessAndReactsLater) {
    const BotSkill casual = BotSkill::Casual();
    for (const SkillCase& c : {
             SkillCase{"expert, ahead", BotSkill::Expert(), {0, 0, 10}, 0.3f, true},
             SkillCase{"expert, behind", BotSkill::Expert(), {1, 0, -14}, 1.5f, true},
             // Noticing, then the thumb on the button: never before both delays.
             SkillCase{"casual, ahead",
                       casual,
                       {0, 0, 10},
                       casual.noticeSeconds + casual.fireDelaySeconds,
                       true},
             SkillCase{"casual, behind and far", casual, {1, 0, -14}, 3.0f, false},
         }) {
        SCOPED_TRACE(c.name);
        Arena a(7, c.skill);
        ASSERT_TRUE(a.BuildNavMesh());
        a.MakePlayer();
        a.MakeDummy(c.enemy);
        a.Arm(WeaponTypes::Ak47);
        a.Drive();
        float firedAt = -1.0f;
        float t = 0.0f;
        float lastTurn = 0.0f;
        float steepest = 0.0f;
        float widest = 0.0f;
        a.RunUntil(3.0f, [&] {
            t += FRAME;
            const float turn = a.input->GetAxis(Autopilot::TURN_AXIS);
            // Only a push further from the centre counts towards the steepest change. Going from
            // 0.5 back to 0.2 is ignored, so the stick may be let go at any speed.
            if (std::abs(turn) > std::abs(lastTurn)) {
                steepest = std::max(steepest, std::abs(turn - lastTurn));
            }
            widest = std::max(widest, std::abs(turn));
            lastTurn = turn;
            if (a.input->GetButton(Autopilot::FIRE_BUTTON) && firedAt < 0.0f) {
                firedAt = t;
            }
            // Stops at the first shot, so the turn figures cover the time up to it, or the full
            // three seconds if none comes.
            return firedAt >= 0.0f;
        });
        EXPECT_EQ(firedAt >= 0.0f, c.fires) << "first shot at " << firedAt;
        // The same field bounds opposite sides: the expert must fire no later than it, the casual
        // player no earlier. Cases that expect no shot use neither bound.
        if (c.fires && c.skill.IsExpert()) {
            EXPECT_LE(firedAt, c.firstShotAfter);
        } else if (c.fires) {
            EXPECT_GE(firedAt, c.firstShotAfter);
        }
        if (!c.skill.IsExpert()) {
            EXPECT_LE(widest, c.skill.maxTurnAxis + 1e-4f);
            // The limit is a rate per second, so one frame may add a sixtieth of it; the small
            // extra allows for float rounding.
            EXPECT_LE(steepest, c.skill.turnAxisPerSecond * FRAME + 1e-4f);
        }
    }
}

TEST_F(AutopilotTest, ACasualPlayerHurtByWhatItCannotSeeTurnsAbout) {
    Arena a(7, BotSkill::Casual());
    ASSERT_TRUE(a.BuildNavMesh());
    ink::Entity* player = a.MakePlayer();
    Dummy* dummy = a.MakeDummy({1, 0, -14});
    a.Arm(WeaponTypes::Ak47);
    a.Drive();
    GameModel::GodMode = false;
    // A gunman it has not seen keeps hitting it from behind.
    const bool hit = a.RunUntil(6.0f, [&] {
        // Takes 0.002 a frame, or 0.12 a second. The floor of 0.3 keeps the player alive: from 1.0
        // it is reached after 350 of the 360 frames. The dummy deals no damage itself, so this
        // loss is the bot's only hint of it.
        GameModel::SetHealth(std::max(0.3f, GameModel::Health() - 0.002f));
        return dummy->Health() < DUMMY_HEALTH;
    });
    GameModel::GodMode = true;
    EXPECT_TRUE(hit);
    // Wider than the 5 degrees asked of the expert, as a casual player may hit while still
    // turning.
    EXPECT_LT(FacingError(*player, dummy->GetTransform().Position()), 30.0f);
}

TEST_F(AutopilotTest, ASkillIsNamedExpertOrCasual) {
    EXPECT_TRUE(BotSkill::Named("expert")->IsExpert());
    EXPECT_FALSE(BotSkill::Named("casual")->IsExpert());
    // Names are matched by case, and an unknown one gives an empty result, so callers must test it
    // before using it.
    EXPECT_FALSE(BotSkill::Named("Casual"));
    EXPECT_FALSE(BotSkill::Named(""));
}

}  // namespace
