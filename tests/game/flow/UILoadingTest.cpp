/*
 * Plays the cover's scene in timed steps and checks its colour, then that its entity is gone.
 */
#include "game/flow/UILoading.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using UILoadingTest = FlowFixture;

TEST_F(UILoadingTest, TheCoverStaysOpaqueForItsDelayThenFadesOutInASecondAndGoes) {
    ASSERT_TRUE(world.LoadSceneNow("LoadingCover"));
    const ink::Image* image = world.Find("Loading")->GetComponent<ink::Image>();
    Frames(1);
    EXPECT_EQ(image->Color(), glm::vec4(1.0f));
    Run(1.95f);
    EXPECT_EQ(image->Color(), glm::vec4(1.0f));
    // By now 2.45 seconds and one frame have run, so alpha may differ from one half by three
    // frames.
    Run(0.5f);
    EXPECT_NEAR(image->Color().a, 0.5f, 3 * FRAME);
    EXPECT_EQ(glm::vec3(image->Color()), glm::vec3(1.0f));
    Run(0.45f);
    ASSERT_NE(world.Find("Loading"), nullptr);
    Run(0.15f);
    EXPECT_EQ(world.Find("Loading"), nullptr);
}

}  // namespace
