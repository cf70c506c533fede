/*
 * Checks how a level's content and settings reach the running game: which scenes are loaded for an
 * index, and how the location's settings change the camera, fog and model values. The settings are
 * applied a little over half a second after the load, so tests either run past that point or look
 * on both sides of it. Render settings and GameModel are global and outlive a scene change, which
 * is why several checks depend on what an earlier step left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/factory/GameFactory.h"
#include "game/flow/ApplyLevelSettings.h"
#include "game/flow/LevelLightingStyle.h"
#include "game/flow/SceneLoader.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using LevelSetupTest = FlowFixture;

// Fetched anew each time, as loading a scene replaces the camera. The scene must contain an entity
// named Camera.
ink::Camera* GameplayCamera(ink::World& world) {
    return world.Find("Camera")->GetComponent<ink::Camera>();
}

TEST_F(LevelSetupTest, AFogLocationReachesTheCameraTheFogAndTheModel) {
    // Starts at false, unlike the fixture's default, so that the true expected later must come
    // from the location.
    GameModel::WaterLevel = false;
    GameModel::LevelIndexSurvival = 3;
    ASSERT_TRUE(world.LoadSceneNow("Survival"));
    // Until the settings are applied the previous level's values stand.
    Run(0.5f);
    EXPECT_FALSE(GameModel::WaterLevel);
    EXPECT_FALSE(ink::RenderSettings::Fog());
    EXPECT_FLOAT_EQ(GameplayCamera(world)->FarClipPlane(), 500.0f);

    // Brings the total to 0.6 s, just past the moment the settings are applied; StartSurvival runs
    // for the same length.
    Run(0.1f);
    EXPECT_FLOAT_EQ(GameplayCamera(world)->FarClipPlane(), 200.0f);
    EXPECT_TRUE(ink::RenderSettings::Fog());
    EXPECT_EQ(ink::RenderSettings::GetFogMode(), ink::FogMode::Linear);
    EXPECT_FLOAT_EQ(ink::RenderSettings::FogStartDistance(), 45.0f);
    EXPECT_FLOAT_EQ(ink::RenderSettings::FogEndDistance(), 100.0f);
    EXPECT_TRUE(GameModel::WaterLevel);
    EXPECT_FLOAT_EQ(GameModel::DamageToPlayerFactor, 0.5f);

    // A location without settings clears all of it again.
    SceneLoader::LoadSurvival(0);
    Run(0.6f);
    EXPECT_EQ(world.LoadedSceneNames(), (std::vector<std::string>{"Survival", "SurvivalLevel0"}));
    EXPECT_FLOAT_EQ(GameplayCamera(world)->FarClipPlane(), 1000.0f);
    EXPECT_FALSE(ink::RenderSettings::Fog());
    EXPECT_FALSE(GameModel::WaterLevel);
    EXPECT_FLOAT_EQ(GameModel::DamageToPlayerFactor, 1.0f);
}

struct LightingCase {
    LevelLightingStyle style;
    float farClip;
    bool fog;
    float fogStart;
    float fogEnd;
};

// The rows share one state and must stay in order. The unknown style 7 expects the 200, 45 and 100
// that FogMedium left, and the closing Default resets the range and turns fog off but keeps 45 and
// 100.
TEST_F(LevelSetupTest, EachLightingPresetSetsItsRangeAndFog) {
    StartSurvival(0);
    ApplyLevelSettings* apply = world.FindObjectOfType<ApplyLevelSettings>();
    // Starting values that none of the fog presets use, so a preset that failed to write one would
    // be noticed.
    ink::RenderSettings::SetFogMode(ink::FogMode::Exponential);
    ink::RenderSettings::SetFogStartDistance(1.0f);
    ink::RenderSettings::SetFogEndDistance(2.0f);
    const LightingCase cases[] = {
        // Default leaves mode and distances as they were.
        {LevelLightingStyle::Default, 1000.0f, false, 1.0f, 2.0f},
        {LevelLightingStyle::FogFar, 200.0f, true, 75.0f, 170.0f},
        {LevelLightingStyle::FogMedium, 200.0f, true, 45.0f, 100.0f},
        // Not a preset: nothing changes after the log line.
        {static_cast<LevelLightingStyle>(7), 200.0f, true, 45.0f, 100.0f},
        {LevelLightingStyle::Default, 1000.0f, false, 45.0f, 100.0f},
    };
    for (const LightingCase& c : cases) {
        SCOPED_TRACE(ToString(c.style));
        apply->SetLighting(c.style);
        // Even a value that is no preset is logged, as its plain number.
        EXPECT_EQ(ink::Log::LastLine(), "SetLighting = " + ToString(c.style));
        EXPECT_FLOAT_EQ(GameplayCamera(world)->FarClipPlane(), c.farClip);
        EXPECT_EQ(ink::RenderSettings::Fog(), c.fog);
        EXPECT_FLOAT_EQ(ink::RenderSettings::FogStartDistance(), c.fogStart);
        EXPECT_FLOAT_EQ(ink::RenderSettings::FogEndDistance(), c.fogEnd);
    }
    EXPECT_EQ(ToString(static_cast<LevelLightingStyle>(7)), "7");
    EXPECT_EQ(ink::RenderSettings::GetFogMode(), ink::FogMode::Linear);
}

struct AloneCase {
    const char* scene;
    const char* host;
    std::vector<std::string> loadedAfter;
    // Points at the GameModel index that the scene's number should end up in, so one loop can
    // check either kind of level.
    int32_t* index;
    int32_t expectIndex;
};

TEST_F(LevelSetupTest, AContentSceneOpenedOnItsOwnLoadsItsHostWithItsIndex) {
    for (const AloneCase& c :
         {AloneCase{"SurvivalLevel3",
                    "Survival",
                    {"Survival", "SurvivalLevel3"},
                    &GameModel::LevelIndexSurvival,
                    3},
          AloneCase{"Level7", "GameLevels", {"GameLevels"}, &GameModel::LevelIndex, 7}}) {
        SCOPED_TRACE(c.scene);
        // Both indices start away from the expected 3 and 7, so those numbers have to come from
        // the scene that was opened.
        GameModel::LevelIndexSurvival = 0;
        GameModel::LevelIndex = 1;
        ASSERT_TRUE(world.LoadSceneNow(c.scene));
        Run(1.0f);
        EXPECT_EQ(world.ActiveSceneName(), c.host);
        EXPECT_EQ(world.LoadedSceneNames(), c.loadedAfter);
        EXPECT_EQ(*c.index, c.expectIndex);
    }
}

TEST_F(LevelSetupTest, LoadSurvivalPicksTheLocationAndReplacesTheScene) {
    ASSERT_TRUE(world.LoadSceneNow("Menu"));
    SceneLoader::LoadSurvival(3);
    EXPECT_EQ(GameModel::LevelIndexSurvival, 3);
    // The index changes at once, but the scene is replaced during the following frames.
    Frames(2);
    EXPECT_EQ(world.LoadedSceneNames(), (std::vector<std::string>{"Survival", "SurvivalLevel3"}));
    EXPECT_EQ(world.Find("MenuRoot"), nullptr);
}

TEST_F(LevelSetupTest, LevelContentIsNamedByItsIndexAndAddedToTheHost) {
    ASSERT_TRUE(world.LoadSceneNow("GameLevels"));
    GameModel::LevelIndex = 7;
    GameFactory::CreateLevel();
    Frames(1);
    EXPECT_EQ(world.LoadedSceneNames(), (std::vector<std::string>{"GameLevels", "Level7"}));

    ASSERT_TRUE(world.LoadSceneNow("Menu"));
    GameModel::LevelIndexSurvival = 0;
    // Run from the menu to show that the content joins whatever scene is loaded instead of
    // replacing it.
    GameFactory::CreateLevelSurvival();
    Frames(1);
    EXPECT_EQ(world.LoadedSceneNames(), (std::vector<std::string>{"Menu", "SurvivalLevel0"}));
}

}  // namespace
