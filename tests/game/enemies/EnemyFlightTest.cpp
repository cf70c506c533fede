/*
 * Checks that a hit makes a stickman flee when it is set to, for how long, and that it then
 * returns to the fight. Each test builds a stickman facing a nearby player, hits it lightly and
 * steps the world frame by frame, asking the row's own function whether it still flees. Flight
 * lengths are random up to a factor, so tests either check that upper limit or reseed to draw the
 * same length twice.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/ClipAnimation.h"
#include "game/enemies/EnemyStickman.h"
#include "game/enemies/EnemyStickmanMelee.h"
#include "tests/game/enemies/CombatFixture.h"
#include "tests/game/enemies/EnemyTemplates.h"

namespace {

// Both stickman kinds flee the same way when they are set to; each row says how to tell.
struct Kind {
    const char* name;
    const char* stickman;
    // Goes into the JSON as a component type, so it must match the one the row's template uses.
    const char* component;
    // The component that plays "Run" while it flees.
    const char* runningPart;
    std::function<bool(ink::Entity&)> isRunningAway;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.name;
}

const Kind KINDS[] = {
    {"gunman", GUNMAN, "EnemyStickman", "Legs",
     [](ink::Entity& e) { return e.GetComponent<EnemyStickman>()->IsRunningAway(); }},
    {"brawler", BRAWLER, "EnemyStickmanMelee", ".",
     [](ink::Entity& e) { return e.GetComponent<EnemyStickmanMelee>()->IsRunningAway(); }},
};

class EnemyFlightTest : public CombatFixture, public ::testing::WithParamInterface<Kind> {
protected:
    // A stickman of the row's kind whose flights last at most `factor` seconds, with the player
    // six units in front of it: close enough for a gunman to stand and shoot.
    ink::Entity* MakeStickman(bool runsAway, float factor = 5.0f) {
        Write("Test/Kind", GetParam().stickman);
        // Builds on the row's template and changes one field of its component; a factor of 2 is
        // written as 2.000000.
        Write("Test/Stickman",
              std::string(R"({"template": "Test/Kind", "components": [{"type": ")") +
                  GetParam().component + R"(", "_runAwayTimerFactor": )" + std::to_string(factor) +
                  "}]}");
        MakePlayer(glm::vec3(0, 0, 6));
        ink::Entity* e = Make("Test/Stickman", glm::vec3(0.0f));
        e->GetComponent<EnemyBase>()->SetRunsAway(runsAway);
        // Gives it time to start and take up the fight before the test hits it.
        Run(0.5f);
        return e;
    }
    bool Fleeing(ink::Entity& e) const { return GetParam().isRunningAway(e); }
    // Seconds of flight after a hit; `hitsOnTheWay` adds a hit every tenth of a second.
    float FlightAfterHit(ink::Entity& e, bool hitsOnTheWay) {
        EnemyBase& enemy = *e.GetComponent<EnemyBase>();
        // Seeding right before the hit makes every call draw the same flight length, which is what
        // lets two flights be compared.
        ink::Random::Seed(3);
        enemy.GetDamage(0.01f);
        EXPECT_TRUE(Fleeing(e));
        float t = 0.0f;
        // The time limit ends the loop even if the flight never does.
        for (int frame = 1; Fleeing(e) && t < 10.0f; ++frame) {
            world.Frame(FRAME);
            t += FRAME;
            if (hitsOnTheWay && frame % 6 == 0) {
                enemy.GetDamage(0.01f);
            }
        }
        return t;
    }
};

TEST_P(EnemyFlightTest, AHitSendsItRunningWithoutFightingThenItComesBack) {
    ink::Entity* e = MakeStickman(true, 2.0f);
    ASSERT_TRUE(e);
    ASSERT_FALSE(Fleeing(*e));
    e->GetComponent<EnemyBase>()->GetDamage(0.01f);
    ASSERT_TRUE(Fleeing(*e));
    ink::ClipAnimation& running =
        *e->Find(GetParam().runningPart)->GetComponent<ink::ClipAnimation>();
    // Taken here and not assumed to be 1, because the player may have been hurt in the half second
    // before the flight.
    const float health = GameModel::Health();
    float fled = 0.0f;
    // Runs past the longest allowed flight of 2 seconds, so one that lasts too long fails the
    // check below instead of looping forever.
    for (; Fleeing(*e) && fled < 3.0f; fled += FRAME) {
        world.Frame(FRAME);
        // The flight may end within this very frame, and then another clip may already be playing.
        EXPECT_TRUE(!Fleeing(*e) || running.IsPlaying("Run"));
    }
    // Time is counted in whole frames, so a flight ending between two frames reads up to one frame
    // long.
    EXPECT_LE(fled, 2.0f + FRAME) << "no flight outlasts its factor";
    EXPECT_FLOAT_EQ(GameModel::Health(), health) << "nobody fights while running";
    EXPECT_FALSE(Fleeing(*e));
}

TEST_P(EnemyFlightTest, AHitWhileFleeingDoesNotMakeTheFlightLonger) {
    ink::Entity* e = MakeStickman(true);
    ASSERT_TRUE(e);
    const float once = FlightAfterHit(*e, false);
    Run(0.5f);
    const float hitAgain = FlightAfterHit(*e, true);
    EXPECT_GT(once, 0.3f) << "the seed should draw a flight long enough to be hit in";
    // Both times are sums of whole frames, so half a frame of tolerance lets not even one extra
    // frame through.
    EXPECT_NEAR(hitAgain, once, FRAME / 2);
}

TEST_P(EnemyFlightTest, WithoutFlightOrWithAZeroLengthOneItStaysInTheFight) {
    // The factor is the default 5 here, so only the switched-off flag keeps it from fleeing.
    ink::Entity* steady = MakeStickman(false);
    ASSERT_TRUE(steady);
    steady->GetComponent<EnemyBase>()->GetDamage(0.01f);
    EXPECT_FALSE(Fleeing(*steady));
    world.Destroy(steady);

    ink::Entity* brief = MakeStickman(true, 0.0f);
    ASSERT_TRUE(brief);
    brief->GetComponent<EnemyBase>()->GetDamage(0.01f);
    world.Frame(FRAME);
    EXPECT_FALSE(Fleeing(*brief)) << "a flight of length 0 ends on its first frame";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyFlightTest, ::testing::ValuesIn(KINDS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
