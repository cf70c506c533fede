#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

// A world whose content is a throw-away folder: each test writes the few templates it needs,
// so a fixture shows exactly the objects a behaviour depends on.
class ContentFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        _root = std::filesystem::temp_directory_path() /
                ("inkfire-player-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        _previousRoot = ink::Resources::Root();
        ink::Resources::SetRoot(_root);
        world.SetContent(&loader);
    }
    void TearDown() override {
        ink::Resources::SetRoot(_previousRoot);
        std::filesystem::remove_all(_root);
    }

    // `path` is a resource path ("Game/Grenade"); the file gets the .json ending.
    void Write(const std::string& path, const std::string& json) {
        const std::filesystem::path file = _root / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
        loader.ClearCache();
    }
    ink::Entity* Make(const std::string& path, const std::string& json) {
        Write(path, json);
        ink::Entity* e = world.Instantiate(path);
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

    ink::ContentLoader loader{ink::TypeRegistry::Instance()};
    ink::World world;

private:
    std::filesystem::path _root;
    std::filesystem::path _previousRoot;
};
