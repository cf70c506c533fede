/*
 * Runs a real World on scenes made in memory and checks when scenes appear, what a load removes
 * and how a failed load is reported. The fixture hands FakeContent to the world, which calls back
 * into it to fill a scene with Probe entities. The probes write their callbacks into one journal,
 * so the order of teardown and wake-up can be read from positions in that list.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/ContentProvider.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "tests/engine/core/Probe.h"

namespace ink::test {
namespace {

// Scenes made in code: each scene is a list of root entity names, each carrying a Probe.
class FakeContent : public ContentProvider {
public:
    std::map<std::string, std::vector<std::string>> scenes;
    // Must be set before a scene with roots is loaded, because LoadScene dereferences it.
    std::vector<std::string>* journal = nullptr;

    // An unknown name fails before an entity is made. A known name with an empty list still counts
    // as loaded.
    bool LoadScene(World& world, const std::string& name, SceneId scene) override {
        auto it = scenes.find(name);
        if (it == scenes.end()) {
            return false;
        }
        for (const std::string& root : it->second) {
            AddProbe(*world.CreateEntity(root, nullptr, scene), *journal, root);
        }
        return true;
    }
    Entity* Instantiate(World&, const std::string&, std::optional<glm::vec3>,
                        std::optional<glm::quat>, Entity*) override {
        return nullptr;
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::Register();
        content.journal = &journal;
        content.scenes["Menu"] = {"MenuRoot"};
        content.scenes["Survival"] = {"Host"};
        content.scenes["SurvivalLevel0"] = {"Arena"};
        world.SetContent(&content);
    }
    std::vector<std::string> journal;
    FakeContent content;
    // Declared last and so destroyed first: the world keeps pointers to content and journal, which
    // must outlive it.
    World world;
};

TEST_F(SceneTest, AdditiveSceneObjectsExistFromTheNextFrame) {
    ASSERT_TRUE(world.LoadSceneNow("Survival"));
    world.Frame(1.0f / 60);
    world.LoadSceneAdditive("SurvivalLevel0");
    EXPECT_EQ(world.Find("Arena"), nullptr);
    world.Frame(1.0f / 60);  // the load happens at the very end of this frame
    Entity* arena = world.Find("Arena");
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(world.ActiveSceneName(), "Survival");
    EXPECT_EQ(world.LoadedSceneNames(), (std::vector<std::string>{"Survival", "SurvivalLevel0"}));
    EXPECT_NE(world.Find("Host"), nullptr);
}

TEST_F(SceneTest, SingleLoadReplacesEverythingButPersistentObjects) {
    ASSERT_TRUE(world.LoadSceneNow("Menu"));
    Entity* music = world.CreateEntity("Music");
    world.DontDestroyOnLoad(music);
    // A handle can be tested after its entity is destroyed, where a raw pointer would dangle.
    Handle<Entity> menuRoot(world.Find("MenuRoot"));
    // Half a second is cut to MAX_FRAME_TIME. It also leaves the clock above zero, so the later
    // check for 0 shows a reset.
    world.Frame(0.5f);
    EXPECT_NEAR(world.TimeSinceSceneLoad(), World::MAX_FRAME_TIME, 1e-5);

    world.LoadScene("Survival");
    world.Frame(1.0f / 60);
    EXPECT_FALSE(menuRoot);
    EXPECT_NE(world.Find("Music"), nullptr);
    EXPECT_NE(world.Find("Host"), nullptr);
    EXPECT_EQ(world.ActiveSceneName(), "Survival");
    EXPECT_FLOAT_EQ(world.TimeSinceSceneLoad(), 0.0f);
    // The old scene was torn down before the new one woke.
    auto destroyed = std::find(journal.begin(), journal.end(), "MenuRoot:OnDestroy");
    auto woke = std::find(journal.begin(), journal.end(), "Host:Awake");
    // If MenuRoot was not destroyed, the first iterator is end(), which is never before the
    // second, so the check fails then too.
    EXPECT_LT(destroyed, woke);
}

TEST_F(SceneTest, AMissingSceneIsAFailedLoad) {
    Log::SetQuiet(true);
    EXPECT_FALSE(world.LoadSceneNow("Nowhere"));
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace ink::test
