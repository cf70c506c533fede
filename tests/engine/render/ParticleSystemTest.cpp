/*
 * Checks how a ParticleSystem emits, ages and ends its particles. Most tests load one effect from
 * JSON and move it on with Simulate, so the particle counts follow from rate, burst, duration and
 * lifetime; the one about the entity's end runs whole world frames instead. The last test compares
 * the bursts of separate worlds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/ParticleSystem.h"

namespace ink::test {
namespace {

class ParticleSystemTest : public RenderFixture {
protected:
    // The fields follow a comma already in the JSON, so they must not be empty or begin with a
    // comma.
    ParticleSystem* Make(const std::string& fields) {
        EXPECT_TRUE(LoadScene(R"([{"name": "Fx", "components": [{"type": "ParticleSystem", )" +
                              fields + "}]}]"))
            << LastError();
        return world.Find("Fx")->GetComponent<ParticleSystem>();
    }
    // Which ways a burst of a new effect flew.
    static std::vector<float> Burst(World& in) {
        // Made in code instead of from a scene, so it also works in a world that was given no
        // content loader.
        ParticleSystem* fx = in.CreateEntity("Fx")->AddComponent<ParticleSystem>();
        fx->Emit(4);
        std::vector<float> drawn;
        for (const Particle& p : fx->Particles()) {
            drawn.insert(drawn.end(), {p.velocity.x, p.velocity.y, p.velocity.z});
        }
        return drawn;
    }
};

TEST_F(ParticleSystemTest, RateEmissionFollowsTheEmissionSwitch) {
    ParticleSystem* fx = Make(R"("emitting": false, "rate": 10, "lifetime": 5)");
    fx->Simulate(1.0f);
    EXPECT_EQ(fx->ParticleCount(), 0u) << "emission off emits nothing";
    fx->SetEmission(true);
    // Ten a second for one second makes 10. With a lifetime of 5 s none of them dies within this
    // test.
    fx->Simulate(1.0f);
    EXPECT_EQ(fx->ParticleCount(), 10u);
    fx->SetEmission(false);
    fx->Simulate(1.0f);
    EXPECT_EQ(fx->ParticleCount(), 10u) << "live particles finish their lives";
    EXPECT_TRUE(fx->IsAlive());
}

TEST_F(ParticleSystemTest, PlayBurstsThenEmitsForItsDurationAndParticlesDieOfAge) {
    ParticleSystem* fx =
        Make(R"("emitting": false, "playOnEnable": false, "rate": 4, "burstCount": 6,
                "duration": 0.5, "lifetime": 1)");
    // The burst of 6 comes at once, before any time is simulated and although "emitting" is false.
    fx->Play();
    EXPECT_EQ(fx->ParticleCount(), 6u);
    // Four a second over the 0.5 s duration add 2 to the burst's 6.
    fx->Simulate(0.5f);
    EXPECT_EQ(fx->ParticleCount(), 8u);
    EXPECT_FALSE(fx->IsEmitting()) << "the duration is over";
    // The two particles from the rate were born after the burst, so they are still within their 1
    // s.
    fx->Simulate(0.6f);
    EXPECT_EQ(fx->ParticleCount(), 2u) << "the burst lived 1.1 s of its 1 s";
    fx->Simulate(1.0f);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleSystemTest, TheCapHoldsAndADoneEffectDestroysItsEntity) {
    ParticleSystem* fx =
        Make(R"("emitting": false, "playOnEnable": false, "burstCount": 50, "rate": 0,
                                 "maxParticles": 20, "lifetime": 0.1, "destroyWhenDone": true)");
    fx->Play();
    EXPECT_EQ(fx->ParticleCount(), 20u);
    // The handle turns false once its entity is destroyed, which the raw fx pointer cannot show;
    // fx must not be used after the loop.
    Handle<Entity> entity = world.Find("Fx");
    // At most 20 frames of 0.02 s make 0.4 s, ample for a life of 0.1 s.
    for (int i = 0; i < 20 && entity; ++i) {
        world.Frame(0.02f);
    }
    EXPECT_FALSE(entity);
}

TEST_F(ParticleSystemTest, GravityPullsDownAndColourAndSizeFollowTheLife) {
    ParticleSystem* fx = Make(R"("emitting": false, "playOnEnable": false, "rate": 0,
        "speed": 0, "gravity": 1, "lifetime": 2, "startSize": 1, "endSize": 0,
        "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 0])");
    fx->Emit(1);
    // One second is half of the 2 s life, so size, red and alpha, which all run from 1 to 0, stand
    // at 0.5.
    fx->Simulate(1.0f);
    ASSERT_EQ(fx->ParticleCount(), 1u);
    const Particle& p = fx->Particles()[0];
    // A loose bound: free fall from rest at 9.81 covers about 4.9 units in the first second.
    EXPECT_LT(p.position.y, -4.0f);
    EXPECT_NEAR(fx->SizeOf(p), 0.5f, 1e-4f);
    EXPECT_NEAR(fx->ColorOf(p).r, 0.5f, 1e-4f);
    EXPECT_NEAR(fx->ColorOf(p).a, 0.5f, 1e-4f);
}

// An effect's lifetime decides when a done effect's entity goes, so a second match in one
// process (a replay after its recording) must draw what the first one drew.
TEST_F(ParticleSystemTest, EveryWorldDrawsTheSameEffectsAndEffectsInOneWorldDiffer) {
    const std::vector<float> first = Burst(world);
    const std::vector<float> second = Burst(world);
    EXPECT_NE(first, second) << "two effects of one world would look alike";
    // A new world starts the sequence over. Its bursts must match in the same order and to the
    // last bit, so the spread may not depend on state shared between worlds.
    World fresh;
    EXPECT_EQ(Burst(fresh), first);
    EXPECT_EQ(Burst(fresh), second);
}

}  // namespace
}  // namespace ink::test
