#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace ink::test {
namespace {

using CameraTest = RenderFixture;

// The main camera is where the animation system measures figures from: a figure 40 m ahead is
// posed every few frames only while a camera tagged so is on.
TEST_F(CameraTest, TheMainCameraIsTheAnimationViewpointWhileItIsOn) {
    AnimationSystem& animation = world.AddSystem(std::make_unique<AnimationSystem>());
    const glm::vec3 far{0, 0, 40};
    Entity* other = world.CreateEntity("Other camera");
    other->AddComponent<Camera>();
    world.Frame(0.1f);
    EXPECT_EQ(animation.FramesPerPose(far), 1) << "an untagged camera is no viewpoint";

    Entity* main = world.CreateEntity("Main camera");
    main->SetTag(Camera::MAIN_TAG);
    Camera* camera = main->AddComponent<Camera>();
    world.Frame(0.1f);
    EXPECT_EQ(animation.FramesPerPose(far), AnimationSystem::POSE_FRAMES_MOST);
    main->GetTransform().SetPosition({0, 0, 38});
    world.Frame(0.1f);
    EXPECT_EQ(animation.FramesPerPose(far), 1) << "it follows the camera";

    camera->SetEnabled(false);
    world.Frame(0.1f);
    EXPECT_EQ(animation.FramesPerPose(far), 1);
}

}  // namespace
}  // namespace ink::test
