#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ink::test {
namespace {

using RaycastTest = PhysicsFixture;

TEST_F(RaycastTest, ReturnsTheFirstHitWithPointNormalAndDistance) {
    BoxCollider* near = Box("Near", {0, 0, 5});
    Box("Far", {0, 0, 10});

    RaycastHit hit;
    // The direction has length 2, yet the distance is expected in world units: the near face of a
    // unit box at z = 5 is at 4.5, not 2.25. No frame has run, so a new collider must be visible
    // to rays at once.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.entity, &near->GetEntity());
    EXPECT_EQ(hit.rigidbodyEntity, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // A limit of 4 ends the ray before the face at 4.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    // A direction of zero length is a miss, not an error.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
}

TEST_F(RaycastTest, LayerMaskSkipsLayersAndTheIgnoreLayerIsOutOfTheDefault) {
    Box("OnEight", {0, 0, 3}, glm::vec3(1), false, 8);
    Box("OnTwo", {0, 0, 6}, glm::vec3(1), false, PhysicsWorld::IGNORE_RAYCAST_LAYER);
    Box("OnZero", {0, 0, 9}, glm::vec3(1), false, 0);

    struct Case {
        uint32_t mask;
        const char* expected;
    };
    // The boxes stand in a row at z = 3, 6 and 9, so the name that is hit shows which layers were
    // passed over. Without layer 8, the default mask skips OnTwo as well and reaches OnZero, while
    // ALL_LAYERS stops at OnTwo. A null name means that nothing may be hit.
    const Case cases[] = {
        {PhysicsWorld::DEFAULT_RAYCAST_LAYERS, "OnEight"},
        {PhysicsWorld::DEFAULT_RAYCAST_LAYERS & ~(1u << 8), "OnZero"},
        {PhysicsWorld::ALL_LAYERS & ~(1u << 8), "OnTwo"},
        {1u << 0, "OnZero"},
        {1u << 5, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(found) << "mask " << c.mask;
        } else {
            ASSERT_TRUE(found) << "mask " << c.mask;
            EXPECT_EQ(hit.entity->Name(), c.expected) << "mask " << c.mask;
        }
    }
}

TEST_F(RaycastTest, RayStartingInsideAColliderPassesThroughIt) {
    Entity* sphere = Make("Sphere", {0, 0, 0});
    sphere->AddComponent<SphereCollider>()->SetRadius(1.0f);
    Entity* capsule = Make("Capsule", {0, 0, 20});
    capsule->AddComponent<CapsuleCollider>()->SetHeight(3.0f);
    Box("Box", {0, 0, 40}, glm::vec3(2));
    Box("Wall", {0, 0, 60}, glm::vec3(4));

    // From inside each shape, the next one along is the first hit.
    const std::pair<glm::vec3, const char*> cases[] = {
        {{0, 0.5f, 0.2f}, "Capsule"},
        {{0, 0.8f, 20.1f}, "Box"},
        {{0.9f, 0.9f, 40.5f}, "Wall"},
    };
    for (const auto& [origin, expected] : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, {0, 0, 1}, hit)) << expected;
        EXPECT_EQ(hit.entity->Name(), expected);
    }
    // A ray from just outside still hits.
    RaycastHit hit;
    // The start is 1.5 from the centre of a sphere of radius 1, so its surface lies 0.5 ahead.
    ASSERT_TRUE(Physics::Raycast({0, 0, -1.5f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.entity, sphere);
}

TEST_F(RaycastTest, TriggersAreNeverHit) {
    Box("Trigger", {0, 0, 3}, glm::vec3(2), true);
    Box("Solid", {0, 0, 8});
    RaycastHit hit;
    // ALL_LAYERS rules out the mask as the reason for passing the trigger, whose front at z = 2 is
    // nearer than the solid box.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, PhysicsWorld::ALL_LAYERS));
    EXPECT_EQ(hit.entity->Name(), "Solid");
}

TEST_F(RaycastTest, HitOnAPartOfABodyNamesTheBodysEntity) {
    Entity* body = Make("Body", {0, 0, 5});
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    Entity* part = Make("Arm", {0, 0, 5}, 0, body);
    // The local position replaces the world position given to Make and puts the arm at (2, 0, 5),
    // so its near face is again at z = 4.5.
    part->GetTransform().SetLocalPosition({2, 0, 0});
    part->AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.entity, part);
    // A hit names two entities: the one that carries the collider, and the one whose Rigidbody the
    // collider belongs to.
    EXPECT_EQ(hit.rigidbodyEntity, body);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The body itself has no collider where its origin is.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// A figure like an enemy: a capsule on the root, a hit box on a child, a rigid-body prop on a
// grandchild, and a wall behind it. A ray cast for the figure goes through all of its own parts
// but still meets everything else, and keeps its length limit.
TEST_F(RaycastTest, ARayCastForABodyPassesThroughEveryColliderOfItsTree) {
    Entity* figure = Make("Figure", {0, 0, 5});
    auto* capsule = figure->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2.0f);
    Entity* zone = Make("HitZone", {0, 0, 5}, 0, figure);
    // The zone's front is at z = 4.25, ahead of the capsule's at 4.5, so an unfiltered ray meets
    // the child before the root.
    zone->AddComponent<BoxCollider>()->SetSize({1.5f, 1.5f, 1.5f});
    Entity* prop = Make("Prop", {0, 0, 6}, 0, zone);
    // The prop is a body of its own, so passing it shows that the skip follows the entity tree and
    // not the Rigidbody a collider belongs to.
    prop->AddComponent<Rigidbody>()->SetUseGravity(false);
    prop->AddComponent<BoxCollider>();
    Box("Wall", {0, 0, 10});
    Step();

    struct Case {
        const char* what;
        glm::vec3 origin;
        const Entity* skip;
        float maxDistance;
        const char* expected;
    };
    // Skipping the zone also passes the prop below it, but not its parent, so the root's capsule
    // is hit. In the last case the wall's face at z = 9.5 is beyond the limit of 9, so skipping
    // the figure leaves nothing to hit.
    const Case cases[] = {
        {"without a body its nearest part is hit", {0, 0, 0}, nullptr, 100.0f, "HitZone"},
        {"the figure's whole tree is passed", {0, 0, 0}, figure, 100.0f, "Wall"},
        {"from inside its own capsule too", {0, 0.3f, 5}, figure, 100.0f, "Wall"},
        {"a part of the tree skips only what is below it", {0, 0, 0}, zone, 100.0f, "Figure"},
        {"the length still limits the ray", {0, 0, 0}, figure, 9.0f, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, {0, 0, 1}, hit, c.maxDistance,
                                            PhysicsWorld::DEFAULT_RAYCAST_LAYERS, c.skip);
        if (!c.expected) {
            EXPECT_FALSE(found) << c.what;
        } else {
            ASSERT_TRUE(found) << c.what;
            EXPECT_EQ(hit.entity->Name(), c.expected) << c.what;
        }
    }
}

// One body carries three parts in a row along the ray, at world z = 0, 5 and 8. Each part has to
// be accepted or passed over by itself, since ruling on the body as a whole would lose the parts
// behind the first.
TEST_F(RaycastTest, BodyPartsOnMaskedLayersOrAroundTheOriginAreSkipped) {
    Entity* body = Make("Body", {0, 0, 5});
    body->AddComponent<Rigidbody>()->SetKinematic(true);
    Entity* shell = Make("Shell", {0, 0, 0}, 0, body);
    // Local -5 under a body at z = 5 puts the shell at the world's origin, where its radius of 1
    // surrounds the start of the rays.
    shell->GetTransform().SetLocalPosition({0, 0, -5});
    shell->AddComponent<SphereCollider>()->SetRadius(1.0f);
    Entity* masked = Make("Masked", {0, 0, 0}, 8, body);
    masked->GetTransform().SetLocalPosition({0, 0, 0});
    masked->AddComponent<BoxCollider>();
    Entity* back = Make("Back", {0, 0, 0}, 0, body);
    back->GetTransform().SetLocalPosition({0, 0, 3});
    back->AddComponent<BoxCollider>();
    Step();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.entity, masked);
    // With layer 8 masked out as well, the ray goes on to the back part, whose near face is at 8 -
    // 0.5 = 7.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f,
                                 PhysicsWorld::DEFAULT_RAYCAST_LAYERS & ~(1u << 8)));
    EXPECT_EQ(hit.entity, back);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
}

// Rays against the parts of a body must meet the parts where they really are: the first point
// along the ray inside a part, found here by marching, whatever the turn and scale of the body
// and of its parts, and after a part has moved within its body.
TEST_F(RaycastTest, BodyPartsAreHitWhereTheyReallyAre) {
    struct Case {
        const char* name;
        glm::vec3 bodyScale;
        glm::vec3 partAngles;  // degrees, the part's own turn within the body
        glm::vec3 moveBy;      // how far the part moves within the body after the first frame
    };
    // The scale that differs by axis is used for a box only. The spheres and capsules get uniform
    // scales, under which they keep their shape.
    const Case cases[] = {
        {"box", {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
        {"box", {1.5f, 0.7f, 1.2f}, {20, 35, -10}, {0, 0, 0}},
        {"box", {1, 1, 1}, {0, 50, 15}, {0.3f, -0.4f, 0.2f}},
        {"sphere", {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
        {"sphere", {0.6f, 0.6f, 0.6f}, {0, 0, 0}, {-0.3f, 0.2f, 0.1f}},
        {"capsule", {1, 1, 1}, {70, 0, 20}, {0, 0, 0}},
        {"capsule", {1.3f, 1.3f, 1.3f}, {0, 0, 90}, {0.2f, 0.3f, -0.4f}},
    };
    constexpr float STEP = 0.001f;
    // Rays start 3 from the part's centre, so a reach of 6 takes them right past it.
    constexpr float REACH = 6.0f;
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto randomVector = [&] { return glm::vec3(unit(random), unit(random), unit(random)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " moved by " + std::to_string(glm::length(c.moveBy)));
        // Each case gets a world of its own, so nothing is left over from the last one. The
        // fixture's physics world exists alongside it, which is why the rays below are cast
        // through localPhysics directly.
        World local;
        PhysicsWorld& localPhysics = local.AddSystem(std::make_unique<PhysicsWorld>());
        Entity* body = local.CreateEntity("Body");
        body->GetTransform().SetPosition({3, 1, -2});
        body->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(10, 40, -15))));
        body->GetTransform().SetLocalScale(c.bodyScale);
        // Kinematic, so that gravity does not move the body between placing it and casting at it.
        body->AddComponent<Rigidbody>()->SetKinematic(true);
        Entity* part = local.CreateEntity("Part", body);
        part->GetTransform().SetLocalPosition({0.4f, 0.2f, -0.3f});
        part->GetTransform().SetLocalRotation(glm::quat(glm::radians(c.partAngles)));
        Collider* collider = nullptr;
        if (std::string(c.name) == "box") {
            auto* box = part->AddComponent<BoxCollider>();
            box->SetSize({0.4f, 1.2f, 0.6f});
            collider = box;
        } else if (std::string(c.name) == "sphere") {
            auto* sphere = part->AddComponent<SphereCollider>();
            sphere->SetRadius(0.45f);
            collider = sphere;
        } else {
            auto* capsule = part->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.2f);
            capsule->SetHeight(1.4f);
            collider = capsule;
        }
        collider->SetCenter({0, 0.1f, 0.05f});
        // A second part keeps the body a compound of several parts, as the fighters' are.
        Entity* other = local.CreateEntity("Other", body);
        other->GetTransform().SetLocalPosition({0, -3, 0});
        other->AddComponent<SphereCollider>()->SetRadius(0.1f);
        // The first frame puts the body together with the part in its first place. The move then
        // comes after that, so the second frame has to shift a part inside a body that already
        // exists.
        local.Frame(World::FIXED_STEP);
        if (c.moveBy != glm::vec3(0.0f)) {
            part->GetTransform().SetLocalPosition(part->GetTransform().LocalPosition() + c.moveBy);
            local.Frame(World::FIXED_STEP);
        }

        // Read after the last frame, so that the rays are aimed at the part where it ended up.
        const glm::vec3 centre = collider->WorldCenter();
        for (int i = 0; i < 200; ++i) {
            const glm::vec3 origin = centre + glm::normalize(randomVector()) * 3.0f;
            // Each axis of the aim is off by up to 0.6, so the ray can point as much as 1.04 from
            // the centre. Some rays hit and others miss, and both branches below get used.
            const glm::vec3 direction = glm::normalize(centre + randomVector() * 0.6f - origin);
            float truth = -1.0f;
            for (float t = 0.0f; t < REACH; t += STEP) {
                // The first sample inside the part lies at most one STEP past the true point of
                // entry. That, with some room for rounding, is why the distance is allowed to
                // differ by 2 * STEP.
                if (collider->ContainsPoint(origin + direction * t)) {
                    truth = t;
                    break;
                }
            }
            RaycastHit hit;
            // A hit on the body's other part does not count as hitting this one.
            const bool hitPart =
                localPhysics.Raycast(origin, direction, hit, REACH) && hit.collider == collider;
            if (truth < 0.0f) {
                EXPECT_FALSE(hitPart) << "ray " << i << " met the part at " << hit.distance;
            } else {
                ASSERT_TRUE(hitPart) << "ray " << i << " missed the part entered at " << truth;
                EXPECT_NEAR(hit.distance, truth, 2.0f * STEP) << "ray " << i;
            }
        }
    }
}

// A crowd of walls, crates and moving figures, some settled into the broadphase's tree of
// things that stay put and some moving in the other: whatever the order the trees hand them
// over, a ray meets the nearest of them where a march along it first enters one, and a sweep
// stops at the nearest of the places it would stop for each of them alone (each collider has a
// layer of its own, so a query masked to one layer sees that collider only).
TEST_F(RaycastTest, TheNearestOfACrowdIsMetWhereverItStandsInTheBroadphase) {
    // Each index serves as a layer and so as one bit of a mask. Every third one is a figure, with
    // a crate and a ball between.
    constexpr int COUNT = 30;  // layers 0..29
    constexpr float REACH = 30.0f;
    constexpr float STEP = 0.01f;
    std::mt19937 random(23);
    std::uniform_real_distribution<float> spread(-12.0f, 12.0f);
    std::uniform_real_distribution<float> size(0.3f, 2.5f);
    std::vector<Entity*> figures;
    std::vector<Collider*> colliders;
    for (int layer = 0; layer < COUNT; ++layer) {
        // Heights are squeezed to within 2.4 of zero while the ground plan spans 12 each way.
        // Together with the shallow rays below, this makes hits common.
        const glm::vec3 at(spread(random), spread(random) * 0.2f, spread(random));
        if (layer % 3 == 0) {
            Entity* figure = Make("Figure" + std::to_string(layer), at, layer);
            figure->AddComponent<Rigidbody>()->SetKinematic(true);
            auto* capsule = figure->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.35f);
            capsule->SetHeight(1.8f);
            Entity* zone = Make("Zone", at + glm::vec3(0, 0.3f, 0), layer, figure);
            auto* box = zone->AddComponent<BoxCollider>();
            // The box is wider than the capsule across x, 0.475 against 0.35, but thinner along z,
            // 0.25 against 0.35. Which of the two a ray meets first depends on its direction.
            box->SetSize({0.95f, 0.8f, 0.5f});
            figures.push_back(figure);
            // Both colliders of a figure share its layer, so a sweep masked to that layer gives
            // the nearer of the two. The minimum taken over the layers is the same either way.
            colliders.push_back(capsule);
            colliders.push_back(box);
        } else if (layer % 3 == 1) {
            colliders.push_back(Box("Crate" + std::to_string(layer), at,
                                    glm::vec3(size(random), size(random), size(random)), false,
                                    layer));
        } else {
            auto* ball =
                Make("Ball" + std::to_string(layer), at, layer)->AddComponent<SphereCollider>();
            ball->SetRadius(size(random) * 0.5f);
            colliders.push_back(ball);
        }
    }
    // Long enough for what stays put to settle into its own tree; the figures keep moving.
    for (int frame = 0; frame < 10; ++frame) {
        // Each figure moves 0.5 along x and 0.2 along z in total over the ten frames, and its zone
        // goes with it as a child.
        for (Entity* figure : figures) {
            figure->GetTransform().SetPosition(figure->GetTransform().Position() +
                                               glm::vec3(0.05f, 0, 0.02f));
        }
        Step();
    }

    for (int i = 0; i < 100; ++i) {
        const glm::vec3 origin(spread(random), spread(random) * 0.2f, spread(random));
        const glm::vec3 direction =
            glm::normalize(glm::vec3(spread(random), spread(random) * 0.1f, spread(random)));
        SCOPED_TRACE("ray " + std::to_string(i));
        const Collider* entered = nullptr;
        float truth = 0.0f;
        // Stops at the first sample that lies in any collider the ray did not start in. If two are
        // entered within the same STEP, the first in the list is taken. Their distances differ by
        // less than a step, so only the distance is compared and not the collider.
        for (float t = 0.0f; t < REACH && !entered; t += STEP) {
            for (const Collider* c : colliders) {
                // The ray passes through whatever it starts in.
                if (c->ContainsPoint(origin + direction * t) && !c->ContainsPoint(origin)) {
                    entered = c;
                    truth = t;
                    break;
                }
            }
        }
        RaycastHit hit;
        // ALL_LAYERS is needed because the default mask leaves a layer out, while the march looks
        // at the colliders of every layer.
        const bool found = physics.Raycast(origin, direction, hit, REACH, PhysicsWorld::ALL_LAYERS);
        ASSERT_EQ(found, entered != nullptr) << "met at " << hit.distance;
        if (found) {
            EXPECT_NEAR(hit.distance, truth, 2.0f * STEP);
        }

        // 1e9 stands for no hit. It is far beyond REACH, so no real sweep distance can be mistaken
        // for it.
        float nearestSweep = 1e9f;
        for (int layer = 0; layer < COUNT; ++layer) {
            // Sweeping one layer at a time gives the answer for each thing alone, free of whatever
            // order the full sweep visits them in.
            if (physics.SphereCast(origin, direction, 0.2f, hit, REACH, 1u << layer)) {
                nearestSweep = std::min(nearestSweep, hit.distance);
            }
        }
        const bool swept =
            physics.SphereCast(origin, direction, 0.2f, hit, REACH, PhysicsWorld::ALL_LAYERS);
        ASSERT_EQ(swept, nearestSweep < 1e9f);
        if (swept) {
            // Compared almost exactly, unlike the ray: both distances come from the same kind of
            // sweep against the same collider, so the march's step plays no part.
            EXPECT_FLOAT_EQ(hit.distance, nearestSweep);
        }
    }
}

// A crowd looking at one point, as enemies look at the player: each ray aimed at the point is
// answered as Raycast answers it (the same collider at the same distance, or nothing), from
// every side and height, for rays that stop short of the point or run past it, for a body's own
// ray, and after the crowd moves, a crate goes within the frame, and the point moves.
TEST_F(RaycastTest, RaysTowardOnePointAreAnsweredAsRaycastAnswersThem) {
    std::mt19937 random(31);
    std::uniform_real_distribution<float> spread(-15.0f, 15.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Floor(60.0f);
    Box("Wall", {4, 1, -6}, {12, 2, 0.5f});
    std::vector<Entity*> figures;
    for (int i = 0; i < 40; ++i) {
        Entity* figure = Make("Figure", {spread(random), 0.9f, spread(random)});
        figure->AddComponent<Rigidbody>()->SetKinematic(true);
        auto* capsule = figure->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.8f);
        Entity* zone =
            Make("Zone", figure->GetTransform().Position() + glm::vec3(0, 0.4f, 0), 0, figure);
        zone->AddComponent<BoxCollider>()->SetSize({0.9f, 0.6f, 0.4f});
        figures.push_back(figure);
    }
    std::vector<BoxCollider*> crates;
    for (int i = 0; i < 12; ++i) {
        crates.push_back(
            Box("Crate", {spread(random), 0.5f, spread(random)}, glm::vec3(0.5f + unit(random))));
        Make("Ball", {spread(random), 1.5f, spread(random)})
            ->AddComponent<SphereCollider>()
            ->SetRadius(0.3f + unit(random));
    }
    Step(3);

    int met = 0;
    const auto lookAt = [&](const glm::vec3& target) {
        for (int i = 0; i < 150; ++i) {
            SCOPED_TRACE("ray " + std::to_string(i));
            glm::vec3 origin(spread(random), 3.0f * unit(random), spread(random));
            const Entity* self = nullptr;
            if (i % 5 == 0) {
                // A figure's own ray, from its eyes.
                self = figures[size_t(i / 5) % figures.size()];
                origin = self->GetTransform().Position() + glm::vec3(0, 1.1f, 0);
            } else if (i % 7 == 0) {
                origin = target + glm::vec3(0.01f, 4.0f, 0);  // right above it
            } else if (i % 4 == 0) {
                // Behind a crate, which stands in the way while it is there.
                const glm::vec3 crate = crates[size_t(i / 4) % crates.size()]->WorldCenter();
                origin = crate + 3.0f * glm::normalize(crate - target);
            }
            const float length = glm::distance(origin, target);
            const float reaches[] = {length + 0.5f, 0.6f * length, length + 3.0f};
            for (float reach : reaches) {
                RaycastHit along;
                RaycastHit toward;
                const bool found = physics.Raycast(origin, target - origin, along, reach,
                                                   PhysicsWorld::DEFAULT_RAYCAST_LAYERS, self);
                ASSERT_EQ(physics.RaycastToward(origin, target, toward, reach,
                                                PhysicsWorld::DEFAULT_RAYCAST_LAYERS, self),
                          found)
                    << "reach " << reach;
                if (found) {
                    ++met;
                    EXPECT_EQ(toward.collider, along.collider) << "reach " << reach;
                    EXPECT_FLOAT_EQ(toward.distance, along.distance) << "reach " << reach;
                }
            }
        }
    };
    const glm::vec3 player(1.0f, 1.0f, 2.0f);
    lookAt(player);
    for (Entity* figure : figures) {
        figure->GetTransform().SetPosition(
            glm::mix(figure->GetTransform().Position(), player, 0.4f));
    }
    Step();
    lookAt(player);
    // Gone at once, between two looks of one frame.
    for (BoxCollider* crate : crates) {
        crate->SetEnabled(false);
    }
    lookAt(player);
    lookAt(glm::vec3(-5.0f, 0.5f, 7.0f));
    EXPECT_GT(met, 500) << "the crowd stands in the way of many rays";
}

TEST_F(RaycastTest, MeshCollidersAreHitFromTheFrontOnly) {
    Entity* e = Make("Ground", {0, 0, 0});
    // The winding decides the front. Triangle 0, 2, 1 has edges (10, 0, 10) and (10, 0, 0), whose
    // cross product is (0, 100, 0), so it faces up.
    auto* mesh = e->AddComponent<MeshCollider>();
    // One upward-facing quad at y = 0.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 3, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // From below, the same quad shows its back and the ray goes through.
    EXPECT_FALSE(Physics::Raycast({1, -3, 1}, {0, 1, 0}, hit));
}

TEST_F(RaycastTest, CollidersFollowTheirEntityAndScale) {
    BoxCollider* box = Box("Mover", {0, 0, 5});
    Entity& e = box->GetEntity();
    e.GetTransform().SetPosition({10, 0, 5});
    e.GetTransform().SetLocalScale({1, 1, 4});
    // The move and the scale are made on the transform alone, and the frame carries them over to
    // the collider.
    Step();

    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, hit));
    // A scale of 4 along z turns the half size of 0.5 into 2, so the near face moves from 4.5 to 5
    // - 2 = 3.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

}  // namespace
}  // namespace ink::test
