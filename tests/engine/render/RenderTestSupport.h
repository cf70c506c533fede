#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/TempContent.h"

namespace ink::test {

// A world with the render types registered and a content folder of the test's own, so
// materials and scenes can be written as files.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes(TypeRegistry::Instance());
        ResourceCache::Clear();
        RenderSettings::Reset();
        world.SetContent(&loader);
    }
    void TearDown() override {
        ResourceCache::Clear();
        RenderSettings::Reset();
    }
    void Write(const std::string& relative, const std::string& text) {
        content.Write(relative, text);
        loader.ClearCache();
    }
    // Loads `{"entities": [...]}` written as `entities`; false when the load failed.
    bool LoadScene(const std::string& entities) {
        Write("scenes/Test.json", R"({"entities": )" + entities + "}");
        return world.LoadSceneNow("Test");
    }
    std::string LastError() const {
        return loader.LastError() ? loader.LastError()->Text() : std::string();
    }

    TempContent content;  // before the world, so it outlives it
    ContentLoader loader{TypeRegistry::Instance()};
    World world;
};

}  // namespace ink::test
