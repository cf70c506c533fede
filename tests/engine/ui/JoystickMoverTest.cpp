#include "UITestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/JoystickMover.h"
#include "engine/ui/TouchJoystick.h"

namespace ink::test {
namespace {

// A capsule standing on a wide floor, walked by a JoystickMover, and an on-screen joystick of
// 200 x 200 pixels in the bottom-left corner.
class JoystickMoverTest : public UIFixture {
protected:
    JoystickMoverTest() : UIFixture(WithPhysics()) {}
    static WorldSystems WithPhysics() {
        WorldSystems systems = Systems();
        systems.physics = true;
        return systems;
    }

    void SetUp() override {
        UIFixture::SetUp();
        ASSERT_TRUE(Load(R"([{"name": "Stick", "components": [{"type": "UIRect",
            "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [300, 300]},
            {"type": "TouchJoystick", "deadZone": 0}]}])"))
            << LastError();
        Entity* floor = world.CreateEntity("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        player = world.CreateEntity("Player");
        auto* capsule = player->AddComponent<CharacterMover>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        mover = capsule;
        walker = player->AddComponent<JoystickMover>();
        Run(0.5f);  // settle on the floor
    }
    void Run(float seconds) { WorldFixture::Run(seconds, World::FIXED_STEP); }
    glm::vec3 Feet() const { return player->GetTransform().Position(); }

    Entity* player = nullptr;
    CharacterMover* mover = nullptr;
    JoystickMover* walker = nullptr;
};

TEST_F(JoystickMoverTest, VerticalDrivesForwardAndHorizontalTurns) {
    ASSERT_TRUE(mover->IsGrounded());
    source.next.SetAxis("Vertical", 1.0f);
    Run(1.0f);
    EXPECT_NEAR(Feet().z, 5.0f, 0.15f) << "5 m/s forward";
    EXPECT_NEAR(Feet().x, 0.0f, 0.01f);
    source.next.SetAxis("Vertical", 0.0f);
    source.next.SetAxis("Horizontal", 1.0f);
    Run(0.5f);
    EXPECT_NEAR(player->GetTransform().EulerAngles().y, 90.0f, 2.0f) << "180 degrees/s";
    source.next.SetAxis("Horizontal", 0.0f);
    source.next.SetAxis("Vertical", 1.0f);
    const glm::vec3 before = Feet();
    Run(0.4f);
    EXPECT_NEAR(Feet().x - before.x, 2.0f, 0.15f) << "forward is now +X";
    EXPECT_TRUE(mover->IsGrounded());
}

// The player's jump is one upward move of 6 m/s for a frame; the walker carries it on under
// its gravity (20 m/s² by default): up 0.9 m, down again after 0.6 s. Jump buttons are not its
// business, and a ceiling ends the rise at once.
TEST_F(JoystickMoverTest, ALiftFromOutsideCarriesOnUnderGravity) {
    struct Case {
        const char* what;
        float ceiling;  // height of a ceiling's underside above the head, 0 for none
        float peak;
        float airTime;
    };
    const Case cases[] = {
        {"open sky", 0.0f, 0.9f, 0.6f},
        {"a ceiling half a metre above the head", 0.5f, 0.5f, 0.32f},
    };
    source.next.ButtonDown("Jump");
    Run(0.1f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.05f) << "no jump of its own";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entity* ceiling = nullptr;
        if (c.ceiling > 0.0f) {
            ceiling = world.CreateEntity("Ceiling");
            ceiling->GetTransform().SetPosition({0, 1.8f + c.ceiling + 0.5f, 0});
            ceiling->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
            Run(World::FIXED_STEP);
        }
        mover->Move({0, 6.0f * World::FIXED_STEP, 0});
        float peak = 0.0f;
        float air = 0.0f;
        while (!mover->IsGrounded() && air < 2.0f) {
            world.Frame(World::FIXED_STEP);
            air += World::FIXED_STEP;
            peak = std::max(peak, Feet().y);
        }
        EXPECT_NEAR(peak, c.peak, 0.06f);
        EXPECT_NEAR(air, c.airTime, 0.05f);
        EXPECT_TRUE(mover->IsGrounded());
        EXPECT_NEAR(Feet().y, 0.0f, 0.05f);
        if (ceiling) {
            world.Destroy(ceiling);
        }
        Run(0.2f);
    }
}

TEST_F(JoystickMoverTest, TheOnScreenJoystickSteersItAndADisabledMoverStandsStill) {
    source.next.TouchBegin(0, Normalized({100, 100}));
    world.Frame(World::FIXED_STEP);
    source.next.TouchMove(0, Normalized({100, 200}));  // pushed fully up
    Run(0.5f);
    EXPECT_NEAR(Feet().z, 2.5f, 0.2f);

    walker->SetEnabled(false);
    const glm::vec3 stopped = Feet();
    Run(0.5f);
    EXPECT_NEAR(glm::distance(Feet(), stopped), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace ink::test
