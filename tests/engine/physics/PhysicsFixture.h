#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace ink::test {

// A world with physics that steps one fixed step per frame.
class PhysicsFixture : public ::testing::Test {
public:
    PhysicsFixture() : physics(world.AddSystem(std::make_unique<PhysicsWorld>())) {}

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Frame(World::FIXED_STEP);
        }
    }

    Entity* Make(const std::string& name, const glm::vec3& position, int layer = 0,
                 Entity* parent = nullptr) {
        Entity* e = world.CreateEntity(name, parent);
        e->SetLayer(layer);
        e->GetTransform().SetPosition(position);
        return e;
    }

    // A box of `size` centred on `position`.
    BoxCollider* Box(const std::string& name, const glm::vec3& position,
                     const glm::vec3& size = glm::vec3(1.0f), bool trigger = false, int layer = 0) {
        Entity* e = Make(name, position, layer);
        auto* box = e->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return box;
    }

    // A floor whose top is at y = 0.
    BoxCollider* Floor(float extent = 40.0f) {
        return Box("Floor", {0, -0.5f, 0}, {extent, 1, extent});
    }

    // A mover of radius 0.4 and height 1.8 with its origin at the feet.
    CharacterMover* Mover(const std::string& name, const glm::vec3& feet) {
        Entity* e = Make(name, feet);
        auto* mover = e->AddComponent<CharacterMover>();
        mover->SetRadius(0.4f);
        mover->SetHeight(1.8f);
        mover->SetCenter({0, 0.9f, 0});
        return mover;
    }

    // Moves a mover under gravity for `frames` fixed steps, `walk` per step horizontally.
    void Walk(CharacterMover& mover, const glm::vec3& walk, int frames) {
        for (int i = 0; i < frames; ++i) {
            _fallSpeed = mover.IsGrounded() ? 1.0f : _fallSpeed + 9.8f * World::FIXED_STEP;
            mover.Move(walk + glm::vec3(0, -_fallSpeed * World::FIXED_STEP, 0));
            Step();
        }
    }

    World world;
    PhysicsWorld& physics;

private:
    float _fallSpeed = 0.0f;
};

}  // namespace ink::test
