#include <gtest/gtest.h>

#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ink::test {
namespace {

class RigidbodyTest : public PhysicsFixture {
protected:
    // A floating unit box body of `mass` with no drag.
    Rigidbody* FloatingBox(const std::string& name, const glm::vec3& position, float mass = 2.0f) {
        Entity* e = Box(name, position)->GetEntity().Root();
        auto* body = e->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetUseGravity(false);
        body->SetDrag(0.0f);
        body->SetAngularDrag(0.0f);
        return body;
    }
};

TEST_F(RigidbodyTest, AForceActsOverTheNextStepOnly) {
    Rigidbody* body = FloatingBox("Crate", {0, 5, 0});
    body->AddForce({10, 0, 0});
    Step();
    // velocity change = force x step / mass
    EXPECT_NEAR(body->Velocity().x, 10.0f * 0.02f / 2.0f, 1e-5f);
    Step();
    EXPECT_NEAR(body->Velocity().x, 0.1f, 1e-5f);
    // The pose is written back to the entity: two steps at 0.1 m/s.
    EXPECT_NEAR(body->GetTransform().Position().x, 0.1f * 0.02f * 2.0f, 1e-5f);
    EXPECT_NEAR(body->GetTransform().Position().y, 5.0f, 1e-5f);
}

TEST_F(RigidbodyTest, RelativeForceFollowsTheBodysAxes) {
    Rigidbody* body = FloatingBox("Crate", {0, 5, 0});
    body->GetTransform().SetEulerAngles({0, 90, 0});  // forward is now +X
    body->AddRelativeForce({0, 0, 100});
    Step();
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().z, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ATorqueSpinsTheBodyAboutItsAxis) {
    Rigidbody* body = FloatingBox("Crate", {0, 5, 0});
    body->AddTorque({0, 5, 0});
    Step();
    const glm::vec3 spin = body->AngularVelocity();
    // A 2 kg unit box has I = m (1 + 1) / 12 about each axis: spin change = torque x step / I.
    EXPECT_NEAR(spin.y, 5.0f * 0.02f / (2.0f * 2.0f / 12.0f), 1e-4f);
    EXPECT_NEAR(spin.x, 0.0f, 1e-4f);
    EXPECT_NEAR(spin.z, 0.0f, 1e-4f);
    Step(10);
    // Turning about +Y carries forward towards +X.
    EXPECT_GT(body->GetTransform().Forward().x, 0.05f);
    EXPECT_NEAR(body->GetTransform().Position().x, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, SpinNeverPassesTheCap) {
    Rigidbody* body = FloatingBox("Grenade", {0, 5, 0}, 0.2f);
    body->SetMaxAngularVelocity(7.0f);
    body->AddTorque({1000, 1000, 1000});
    Step();
    EXPECT_NEAR(glm::length(body->AngularVelocity()), 7.0f, 1e-3f);
    body->SetAngularVelocity({0, 50, 0});
    EXPECT_NEAR(body->AngularVelocity().y, 7.0f, 1e-4f);
    body->SetMaxAngularVelocity(2.0f);
    EXPECT_NEAR(body->AngularVelocity().y, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, GravityDropsABodyOntoTheFloor) {
    Floor();
    Entity* crate = Box("Crate", {0, 3, 0})->GetEntity().Root();
    crate->AddComponent<Rigidbody>();
    Step(150);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);
}

// A ragdoll is placed and scaled to its figure in the frame it is made; its shapes must come
// with it, not stay where the body was before.
TEST_F(RigidbodyTest, ABodyMovedAndScaledInOneFrameRestsOnTheFloor) {
    Floor();
    Entity* crate = Box("Crate", {0, 3, 0})->GetEntity().Root();
    crate->AddComponent<Rigidbody>();
    Step();
    crate->GetTransform().SetPosition({4, 2, 0});
    crate->GetTransform().SetLocalScale(glm::vec3(0.6f));
    Step(150);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.3f, 0.05f);
    EXPECT_NEAR(crate->GetTransform().Position().x, 4.0f, 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirEntityAndPushDynamicOnes) {
    Floor();
    BoxCollider* pusher = Box("Pusher", {-2, 0.5f, 0});
    pusher->GetEntity().AddComponent<Rigidbody>()->SetKinematic(true);
    Entity* crate = Box("Crate", {0, 0.5f, 0})->GetEntity().Root();
    crate->AddComponent<Rigidbody>();
    Step(5);
    for (int i = 0; i < 50; ++i) {
        Transform& t = pusher->GetEntity().GetTransform();
        t.SetPosition(t.Position() + glm::vec3(0.04f, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher->GetEntity().GetTransform().Position().x, 0.0f, 1e-4f);
    EXPECT_GT(crate->GetTransform().Position().x, 0.8f);
}

// Kinematic bodies are only placed again when they moved; a body moved in steps too small to
// count on their own, or moved and put back, must still be found where it stands.
TEST_F(RigidbodyTest, RaysFindAKinematicBodyWhereverItWasMovedHoweverLittle) {
    BoxCollider* box = Box("Door", {0, 0.5f, 0});
    box->GetEntity().AddComponent<Rigidbody>()->SetKinematic(true);
    Transform& t = box->GetEntity().GetTransform();
    Step();
    const auto faceAt = [&]() {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({-5, 0.5f, 0}, {1, 0, 0}, hit));
        return hit.point.x;
    };
    EXPECT_NEAR(faceAt(), -0.5f, 1e-4f);
    for (int i = 0; i < 2000; ++i) {
        t.SetPosition(t.Position() + glm::vec3(5e-7f, 0, 0));
        Step();
    }
    EXPECT_NEAR(faceAt(), t.Position().x - 0.5f, 1e-5f);
    EXPECT_GT(faceAt(), -0.4995f);

    t.SetPosition({2, 0.5f, 0});
    Step();
    EXPECT_NEAR(faceAt(), 1.5f, 1e-4f);
    t.SetPosition({2, 0.5f, 0});  // placed where it already is
    Step();
    EXPECT_NEAR(faceAt(), 1.5f, 1e-4f);
}

TEST_F(RigidbodyTest, JointsHoldBodiesTogetherAndGoWithThem) {
    // A chain hanging from a fixed point: a hinge to the world, a cone twist between links.
    Rigidbody* upper = FloatingBox("Upper", {0, 10, 0}, 1.0f);
    upper->SetUseGravity(true);
    auto* hinge = upper->GetEntity().AddComponent<HingeJoint>();
    hinge->SetAnchor({0, 0.5f, 0});
    Rigidbody* lower = FloatingBox("Lower", {0, 9, 0}, 1.0f);
    lower->SetUseGravity(true);
    auto* cone = lower->GetEntity().AddComponent<ConeTwistJoint>();
    cone->SetConnectedBody(upper);
    cone->SetAnchor({0, 0.5f, 0});
    upper->AddForce({0, 0, 300});

    Step(100);
    EXPECT_EQ(physics.ConstraintCount(), 2);
    const glm::vec3 top = upper->GetTransform().TransformPoint({0, 0.5f, 0});
    EXPECT_NEAR(glm::distance(top, glm::vec3(0, 10.5f, 0)), 0.0f, 0.05f);
    const glm::vec3 joint = lower->GetTransform().TransformPoint({0, 0.5f, 0});
    const glm::vec3 bottom = upper->GetTransform().TransformPoint({0, -0.5f, 0});
    EXPECT_NEAR(glm::distance(joint, bottom), 0.0f, 0.05f);
    // The hinge lets the chain swing only about X.
    EXPECT_NEAR(upper->GetTransform().Position().x, 0.0f, 0.01f);

    world.Destroy(&upper->GetEntity());
    Step();
    EXPECT_EQ(physics.ConstraintCount(), 0);
    Step(10);
}

TEST_F(RigidbodyTest, CollidersAddedAtRunTimeJoinTheWorldAtOnce) {
    Entity* e = Make("Late", {0, 0, 5});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    e->AddComponent<BoxCollider>();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.entity, e);
}

TEST_F(RigidbodyTest, DeactivatingRemovesBulletObjectsAtOnceAndDestroyingAtFrameEnd) {
    Floor();
    const int before = physics.ObjectCount();
    // A body with a collider on a child, a trigger riding on it, and a joint to the world.
    Entity* crate = Make("Crate", {0, 3, 0});
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<HingeJoint>();
    Entity* lid = Make("Lid", {0, 3.5f, 0}, 0, crate);
    lid->AddComponent<BoxCollider>();
    auto* sensor = crate->AddComponent<SphereCollider>();
    sensor->SetTrigger(true);
    Step();
    EXPECT_EQ(physics.ObjectCount(), before + 2);
    EXPECT_EQ(physics.ConstraintCount(), 1);

    crate->SetActive(false);
    EXPECT_EQ(physics.ObjectCount(), before);
    EXPECT_EQ(physics.ConstraintCount(), 0);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 3.5f, -5}, {0, 0, 1}, hit));
    crate->SetActive(true);
    EXPECT_EQ(physics.ObjectCount(), before + 2);

    // Destroyed in the middle of the frame: still there until the frame ends.
    world.Destroy(crate);
    EXPECT_EQ(physics.ObjectCount(), before + 2);
    Step();
    EXPECT_EQ(physics.ObjectCount(), before);
    EXPECT_EQ(physics.ConstraintCount(), 0);
    EXPECT_FALSE(Physics::Raycast({0, 3.5f, -5}, {0, 0, 1}, hit));
    Step(5);

    // Only the child goes: the body loses that part and lives on.
    Entity* box = Make("Box", {0, 3, 0});
    auto* body = box->AddComponent<Rigidbody>();
    Entity* part = Make("Part", {0, 3, 0}, 0, box);
    part->AddComponent<BoxCollider>();
    Step();
    world.Destroy(part);
    Step();
    EXPECT_TRUE(body->IsInWorld());
    EXPECT_FALSE(Physics::Raycast({0, box->GetTransform().Position().y, -5}, {0, 0, 1}, hit));
}

}  // namespace
}  // namespace ink::test
