#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/platform/StandardWorld.h"
#include "tests/support/TempContent.h"

namespace ink::test {

// A standard world with the engine systems a test chooses, whose content is a throw-away
// folder: each test writes the few templates it needs, so it shows exactly the objects a
// behaviour depends on.
class WorldFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    explicit WorldFixture(const WorldSystems& systems) : engine(systems) {}

    // `path` is a resource path ("Game/Grenade"); the file gets the .json ending.
    void Write(const std::string& path, const std::string& json) {
        content.Write(path + ".json", json);
        loader.ClearCache();
    }
    // Writes the template and makes an instance of it.
    Entity* Make(const std::string& path, const std::string& json) {
        Write(path, json);
        Entity* e = world.Instantiate(path);
        EXPECT_TRUE(e) << (loader.LastError() ? loader.LastError()->Text() : "");
        return e;
    }
    // Whole frames only, so a run of 4.9 s at 0.02 s is 245 frames whatever the rounding.
    void Run(float seconds, float frame = FRAME) {
        const long frames = std::lround(seconds / frame);
        for (long i = 0; i < frames; ++i) {
            world.Frame(frame);
        }
    }

    TempContent content;  // before the world, so it outlives it
    StandardWorld engine;
    World& world = engine.GetWorld();
    ContentLoader& loader = engine.Content();
};

}  // namespace ink::test
