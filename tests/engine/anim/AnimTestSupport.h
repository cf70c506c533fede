/*
 * Gives the animation tests a world that already runs the animation system, with helpers to step
 * it, build clips from JSON text and read a signed pitch. A test creates its entities in the
 * world, starts a clip and calls Step before it reads a pose.
 */
#pragma once

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/RunFor.h"
#include "tests/support/TempContent.h"

namespace ink::test {

constexpr float FRAME = 0.1f;

// A world with the animation system, stepped in whole frames.
class AnimTest : public ::testing::Test {
protected:
    AnimTest() {
        // The registry is one shared instance, while the fixture is built anew for each test, so
        // this registration repeats.
        RegisterAnimTypes(TypeRegistry::Instance());
        world.AddSystem(std::make_unique<AnimationSystem>());
    }

    void Step(float seconds, float frame = FRAME) { RunFor(world, seconds, frame); }

    // A clip from inline JSON; the test fails on a parse error.
    static AnimationClipRef Clip(const std::string& name, const std::string& json) {
        ContentError error;
        AnimationClipRef clip =
            AnimationClip::Parse(nlohmann::json::parse(json), name, "(test)", "", error);
        EXPECT_TRUE(clip) << error.Text();
        return clip;
    }

    static float PitchOf(const Entity& e) {
        const glm::vec3 euler = e.GetTransform().LocalEulerAngles();
        // Angles above 180 read as negative: 330 becomes -30.
        return euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    }

    World world;
};

}  // namespace ink::test
