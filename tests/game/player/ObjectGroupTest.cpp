/*
 * Checks how ObjectGroupController switches named groups of objects on and off. A small template
 * with three weapon groups is instantiated, one frame lets the groups take their defaults, and
 * SetObjectActive then picks a group by name. The result is read from the active flag of the model
 * child each group controls. Variants built on the same template change single settings, namely
 * whether other groups are hidden and whether the choice is logged.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/model/ModelTypes.h"
#include "game/stickman/ObjectGroupController.h"
#include "game/stickman/StickmanTypes.h"
#include "tests/support/WorldFixture.h"

namespace {

// Three weapon groups, each hiding a model child; "Uzi" starts shown.
constexpr const char* WEAPONS = R"({
  "name": "Weapons",
  "components": [{"type": "ObjectGroupController", "_enableOnlyOne": true,
                  "_objects": ["@Ak47:ObjectGroup", "@Uzi:ObjectGroup", "@Ak47Spare:ObjectGroup"]}],
  "children": [
    {"name": "Ak47", "components": [{"type": "ObjectGroup", "_objects": ["@Ak47/Model"]}],
     "children": [{"name": "Model"}]},
    {"name": "Uzi", "components": [{"type": "ObjectGroup", "_onByDefault": true,
                                    "_objects": ["@Uzi/Model"]}],
     "children": [{"name": "Model"}]},
    {"name": "Ak47Spare", "components": [{"type": "ObjectGroup", "_objects": ["@Ak47Spare/Model"]}],
     "children": [{"name": "Model"}]}
  ]})";

class ObjectGroupTest : public ink::test::WorldFixture {
protected:
    // No engine systems are switched on, since showing and hiding objects needs nothing but the
    // world.
    ObjectGroupTest() : WorldFixture(ink::WorldSystems::None()) {}

    void SetUp() override {
        // The component types must be known before Make, because the template names them as text.
        RegisterModelTypes(ink::TypeRegistry::Instance());
        RegisterStickmanTypes(ink::TypeRegistry::Instance());
        root = Make("Test/Weapons", WEAPONS);
        world.Frame(FRAME);  // the groups start and take their defaults
    }
    // Reads the child's own flag. The group entity itself is not what gets hidden, so asking it
    // would tell nothing.
    bool Shown(const char* group) const {
        return root->Find(std::string(group) + "/Model")->ActiveSelf();
    }
    ObjectGroupController& Controller() const {
        return *root->GetComponent<ObjectGroupController>();
    }

    ink::Entity* root = nullptr;
};

TEST_F(ObjectGroupTest, GroupsStartAsTheirDefaultSays) {
    EXPECT_FALSE(Shown("Ak47"));
    EXPECT_TRUE(Shown("Uzi"));
    EXPECT_TRUE(root->Find("Uzi")->GetComponent<ObjectGroup>()->IsGroupEnabled());
}

TEST_F(ObjectGroupTest, SelectingANameShowsOnlyThatGroup) {
    Controller().SetObjectActive("Ak47");
    EXPECT_TRUE(Shown("Ak47"));
    EXPECT_FALSE(Shown("Uzi"));
    EXPECT_FALSE(Shown("Ak47Spare"));  // exact names only, no prefix match
    // The component's own state must follow the models, for the chosen group and for the one
    // switched off.
    EXPECT_TRUE(root->Find("Ak47")->GetComponent<ObjectGroup>()->IsGroupEnabled());
    EXPECT_FALSE(root->Find("Uzi")->GetComponent<ObjectGroup>()->IsGroupEnabled());
}

// The three flags are the expected visibility after the call, not the state before it.
struct NameCase {
    const char* name;
    bool enableOnlyOne;
    bool ak47, uzi, spare;
};

TEST_F(ObjectGroupTest, UnknownNamesHideAllUnlessOthersAreKept) {
    // Each case starts with just Uzi shown. With only one allowed, an unknown name hides it too,
    // and ak47 is unknown because of its case. With others kept, Ak47 joins Uzi, and None changes
    // nothing.
    for (const NameCase& c :
         {NameCase{"None", true, false, false, false}, NameCase{"ak47", true, false, false, false},
          NameCase{"Ak47", false, true, true, false},
          NameCase{"None", false, false, true, false}}) {
        // Builds on the weapons template and replaces one setting of its controller, so the groups
        // stay the same in each case.
        Write("Test/Switch", std::string(R"({"template": "Test/Weapons", "components": [
            {"type": "ObjectGroupController", "_enableOnlyOne": )") +
                                 (c.enableOnlyOne ? "true" : "false") + "}]}");
        ink::Entity* e = world.Instantiate("Test/Switch");
        ASSERT_TRUE(e);
        // The groups take their defaults in this frame. Selecting earlier could be overwritten by
        // them.
        world.Frame(FRAME);
        e->GetComponent<ObjectGroupController>()->SetObjectActive(c.name);
        const std::string what = std::string(c.name) + (c.enableOnlyOne ? " only one" : " keep");
        EXPECT_EQ(e->Find("Ak47/Model")->ActiveSelf(), c.ak47) << what;
        EXPECT_EQ(e->Find("Uzi/Model")->ActiveSelf(), c.uzi) << what;
        EXPECT_EQ(e->Find("Ak47Spare/Model")->ActiveSelf(), c.spare) << what;
        world.Destroy(e);
        world.Frame(FRAME);
    }
}

TEST_F(ObjectGroupTest, DebugSwitchLogsTheRequestAndEachFoundGroup) {
    Write("Test/Debug", R"({"template": "Test/Weapons", "components": [
        {"type": "ObjectGroupController", "_debug": true}]})");
    ink::Entity* e = world.Instantiate("Test/Debug");
    ASSERT_TRUE(e);
    // Set after the ASSERT, which would otherwise leave the function with the log still quiet. The
    // last line can be read while quiet.
    ink::Log::SetQuiet(true);
    e->GetComponent<ObjectGroupController>()->SetObjectActive("Ak47");
    // A found group is logged after the request, so its line is the last one. The two spaces after
    // the equals sign are part of the text.
    EXPECT_EQ(ink::Log::LastLine(), "found with name =  Ak47");
    e->GetComponent<ObjectGroupController>()->SetObjectActive("Nothing");
    // No group matches, so the request's own line stays last, which shows that it is logged even
    // when nothing is found.
    EXPECT_EQ(ink::Log::LastLine(), "SetObjectActive Nothing");
    ink::Log::SetQuiet(false);
}

}  // namespace
