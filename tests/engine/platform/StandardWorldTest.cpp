#include "engine/platform/StandardWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UIHandler.h"
#include "tests/support/TempContent.h"

namespace ink::test {
namespace {

// What a by-name call reaches, and a component that makes one, as a widget does.
class OwnRecorder : public Component {
public:
    void Hit() { ++hits; }
    int hits = 0;
};
class OwnCaller : public Component {
public:
    UIHandlerList onCall;
};

void AddOwnTypes(TypeRegistry& registry) {
    registry.Add<OwnRecorder>("OwnRecorder").Method("Hit", &OwnRecorder::Hit);
    registry.Add<OwnCaller>("OwnCaller").Field("onCall", &OwnCaller::onCall);
}

// A world given a registration function has a registry of its own: its content, its components
// and their by-name calls use that one, and nothing lands in the process-wide registry.
TEST(StandardWorldTest, AWorldWithItsOwnRegistryReadsAndCallsThroughItAlone) {
    TempContent content;
    content.Write("Box.json", R"({"name": "Box", "components": [
        {"type": "OwnRecorder"}, {"type": "OwnCaller", "onCall": "OwnRecorder.Hit"}]})");
    StandardWorld engine(WorldSystems::None(), AddOwnTypes);
    EXPECT_TRUE(engine.Types().Find("Button")) << "every engine type is registered too";

    Entity* box = engine.GetWorld().Instantiate("Box");
    ASSERT_TRUE(box) << (engine.Content().LastError() ? engine.Content().LastError()->Text() : "");
    const OwnCaller* caller = box->GetComponent<OwnCaller>();
    caller->onCall.Invoke(*caller);
    EXPECT_EQ(box->GetComponent<OwnRecorder>()->hits, 1);

    EXPECT_FALSE(TypeRegistry::Instance().Find("OwnRecorder"));
    EXPECT_FALSE(TypeRegistry::Instance().Find("OwnCaller"));
}

}  // namespace
}  // namespace ink::test
