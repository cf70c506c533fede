#include "engine/physics/CameraArm.h"

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ink::test {
namespace {

// A figure at the origin facing +Z with its camera up and behind it, as the player's is.
class CameraArmTest : public PhysicsFixture {
protected:
    CameraArmTest() {
        Floor();
        subject = Mover("Subject", {0, 0, 0});
        camera = Make("Camera", {0, 0, 0}, 0, &subject->GetEntity());
        // Make has set a world position, so the resting place is given afterwards as a local one,
        // behind and above the subject. REST lies sqrt(0.8² + 1.1² + 3.9²), about 4.13, from
        // PIVOT.
        camera->GetTransform().SetLocalPosition(REST);
        arm = camera->AddComponent<CameraArm>();
    }

    glm::vec3 Pivot() const { return subject->GetEntity().GetTransform().TransformPoint(PIVOT); }
    // Nothing solid but the subject between the camera and the pivot.
    bool SeesTheSubject() const {
        const glm::vec3 from = camera->GetTransform().Position();
        RaycastHit hit;
        // A ray that meets nothing before the pivot counts as a clear view, and so does one that
        // stops at the subject, whose own capsule surrounds the pivot.
        return !physics.Raycast(from, Pivot() - from, hit, glm::distance(from, Pivot())) ||
               hit.entity == &subject->GetEntity();
    }

    static constexpr glm::vec3 REST{0.8f, 2.6f, -3.9f};
    static constexpr glm::vec3 PIVOT{0.0f, 1.5f, 0.0f};  // the arm's default
    CharacterMover* subject = nullptr;
    Entity* camera = nullptr;
    CameraArm* arm = nullptr;
};

TEST_F(CameraArmTest, AWallBehindTheFigureSwingsTheCameraUpOrInAndClearingItEasesBack) {
    struct Case {
        const char* what;
        glm::vec3 centre, size, tilt;  // tilt: degrees about x, y, z
        bool over;                     // the camera can swing up over it
        bool roof = false;             // a low roof over the figure as well
    };
    const Case walls[] = {
        {"a wall across the arm", {0, 2, -2.0f}, {8, 4, 0.3f}, {0, 0, 0}, true},
        {"a wall turned about the vertical", {0, 2, -2.5f}, {8, 4, 0.3f}, {0, 30, 0}, true},
        {"a leaning slab", {0, 2, -2.2f}, {8, 4, 0.3f}, {25, 0, 10}, true},
        {"a pillar in line", {0.3f, 2, -2.0f}, {0.6f, 4, 0.6f}, {0, 0, 0}, true},
        {"a cliff just behind", {0, 10, -1.0f}, {8, 20, 0.3f}, {0, 0, 0}, true},
        {"a wall under a low roof", {0, 2, -2.0f}, {8, 4, 0.3f}, {0, 0, 0}, false, true},
    };
    for (const Case& c : walls) {
        SCOPED_TRACE(c.what);
        BoxCollider* wall = Box("Wall", c.centre, c.size);
        wall->GetEntity().GetTransform().SetRotation(glm::quat(glm::radians(c.tilt)));
        BoxCollider* roof = c.roof ? Box("Roof", {0, 3.4f, 0}, {8, 0.3f, 12}) : nullptr;
        // From the first frame on, and while it swings and settles, the camera sees the subject.
        for (int i = 0; i < 200; ++i) {
            Step();
            ASSERT_TRUE(SeesTheSubject()) << "step " << i;
        }
        const glm::vec3 held = camera->GetTransform().Position();
        if (c.over) {
            EXPECT_GT(held.y, REST.y + 0.5f) << "it looks over the wall";
        } else {
            EXPECT_LT(arm->Distance(), arm->FullDistance() - 0.5f) << "it comes in";
        }
        // Held still against the wall, the camera stays put: no jitter.
        for (int i = 0; i < 30; ++i) {
            Step();
            ASSERT_LT(glm::distance(camera->GetTransform().Position(), held), 1e-3f);
        }

        world.Destroy(&wall->GetEntity());
        if (roof) {
            world.Destroy(&roof->GetEntity());
        }
        Step();
        const glm::vec3 from = camera->GetTransform().Position();
        Step();
        EXPECT_GT(glm::distance(camera->GetTransform().Position(), from), 0.0f);
        EXPECT_LT(glm::distance(camera->GetTransform().Position(), from), 0.5f)
            << "it eases back, it does not jump";
        float last = arm->Distance();
        for (int i = 0; i < 150; ++i) {
            Step();
            ASSERT_GE(arm->Distance(), last - 1e-5f) << "easing out never goes back in";
            last = arm->Distance();
        }
        EXPECT_NEAR(arm->Distance(), arm->FullDistance(), 0.05f);
        EXPECT_LT(glm::distance(camera->GetTransform().LocalPosition(), REST), 0.05f);
    }
}

TEST_F(CameraArmTest, FiguresPropsInFlightAndTriggersDoNotPullTheCameraIn) {
    // At z = -2 the line from the pivot to REST passes near (0.41, 2.06), so it runs through the
    // crate and the trigger zone.
    Mover("Enemy", {0.4f, 0, -2.0f});
    Box("Crate", {0.4f, 2.0f, -2.0f}, glm::vec3(0.8f))->GetEntity().AddComponent<Rigidbody>();
    Box("Zone", {0, 2, -2.0f}, {8, 4, 1}, true);
    Step();
    EXPECT_NEAR(arm->Distance(), arm->FullDistance(), 1e-4f);
    EXPECT_NEAR(glm::distance(camera->GetTransform().LocalPosition(), REST), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace ink::test
