/*
 * Builds the stick figure and the spider without playing a clip and measures their bones in world
 * space: height, ground contact, sides and aim. A rig creates its bones as soon as it is added, so
 * the tests find them by name at once, without running a frame. One test instead instantiates a
 * figure from JSON that already holds part of the skeleton, and checks how the rig merges with it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/RigBone.h"
#include "engine/content/ContentLoader.h"
#include "game/enemies/SpiderRig.h"
#include "game/stickman/StickFigureRig.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace ink::test {
namespace {

class RigTest : public AnimTest {
protected:
    // The content loader finds component types by name in the registry, and the JSON figure below
    // names StickFigureRig. The spider is added from code only and needs no entry.
    RigTest() { StickFigureRig::RegisterType(TypeRegistry::Instance()); }

    // Lowest and highest world points of every drawn bone.
    static std::pair<float, float> VerticalExtent(const Entity& root) {
        // Start values beyond any real point. A rig with no drawn bone returns them unchanged and
        // fails the height checks.
        float low = 1e9f;
        float high = -1e9f;
        for (RigBone* bone : root.GetComponentsInChildren<RigBone>()) {
            if (bone->Shape() == BoneShape::None) {
                continue;
            }
            // Both ends count with the radius around them, which is exact for capsules and
            // spheres. An end at y 1.7 with radius 0.1 reaches 1.8.
            for (const glm::vec3& p : {bone->WorldStart(), bone->WorldEnd()}) {
                low = std::min(low, p.y - bone->WorldRadius());
                high = std::max(high, p.y + bone->WorldRadius());
            }
        }
        return {low, high};
    }
};

TEST_F(RigTest, StickFigureStandsOnTheGroundAboutOnePointEightTall) {
    Entity* figure = world.CreateEntity("Figure");
    // Away from the origin, so the side check on the shin below also shows that world points
    // include the position of the root.
    figure->GetTransform().SetPosition({5, 0, 0});
    figure->AddComponent<StickFigureRig>();
    for (const RigBone::Layout& spec : StickFigureRig::Bones()) {
        Entity* bone = AnimationTargets::FindTarget(*figure, spec.name);
        ASSERT_TRUE(bone) << spec.name;
        EXPECT_TRUE(bone->GetComponent<RigBone>()) << spec.name;
    }
    const auto [low, high] = VerticalExtent(*figure);
    EXPECT_NEAR(low, 0.0f, 0.01f);
    EXPECT_NEAR(high, 1.8f, 0.02f);
    RigBone* head = AnimationTargets::FindTarget(*figure, "Head")->GetComponent<RigBone>();
    EXPECT_EQ(head->Shape(), BoneShape::Sphere);
    // A sphere bone has both ends in one point, so its size comes from the radius alone.
    EXPECT_NEAR(glm::distance(head->WorldStart(), head->WorldEnd()), 0.0f, 1e-6f);
    RigBone* shin = AnimationTargets::FindTarget(*figure, "LowerLegR")->GetComponent<RigBone>();
    EXPECT_EQ(shin->Shape(), BoneShape::Capsule);
    // Length is in local units and matches the world distance only while the figure has scale 1,
    // so this comes before the scaling.
    EXPECT_NEAR(glm::distance(shin->WorldStart(), shin->WorldEnd()), shin->Length(), 1e-5f);
    EXPECT_GT(shin->WorldStart().x, 5.0f);  // the right leg is on the +X side

    // The feet are at the height of the root, so doubling the scale leaves them there and moves
    // the top from 1.8 to 3.6. The tolerance doubles too.
    figure->GetTransform().SetLocalScale({2, 2, 2});
    EXPECT_NEAR(shin->WorldRadius(), 2.0f * shin->Radius(), 1e-6f);
    EXPECT_NEAR(VerticalExtent(*figure).second, 3.6f, 0.04f);
}

TEST_F(RigTest, AWeaponInTheSocketAimsWhereTheForearmPoints) {
    Entity* figure = world.CreateEntity("Figure");
    figure->AddComponent<StickFigureRig>();
    Entity* socket = AnimationTargets::FindTarget(*figure, "WeaponSocket");
    Entity* forearm = AnimationTargets::FindTarget(*figure, "LowerArmR");
    Entity* shoulder = AnimationTargets::FindTarget(*figure, "UpperArmR");
    const glm::vec3 along = glm::normalize(forearm->GetComponent<RigBone>()->WorldEnd() -
                                           forearm->GetComponent<RigBone>()->WorldStart());
    // A cosine of 0.999 allows under 3 degrees between the weapon and the forearm.
    EXPECT_GT(glm::dot(socket->GetTransform().Forward(), along), 0.999f);
    // With the arm raised straight forward (pitch -90), the weapon points forward, top up.
    shoulder->GetTransform().SetLocalEulerAngles({-90, 0, 0});
    // Only the shoulder was turned; the socket follows through the chain of parents.
    EXPECT_GT(glm::dot(socket->GetTransform().Forward(), glm::vec3(0, 0, 1)), 0.99f);
    // Forward alone would not notice a weapon rolled about its own barrel.
    EXPECT_GT(glm::dot(socket->GetTransform().Up(), glm::vec3(0, 1, 0)), 0.99f);
}

TEST_F(RigTest, ContentBonesKeepTheirChildrenAndTakeTheRigsPlace) {
    TempContent content;
    // Only the right arm chain is given, with a weapon in the socket, and the hips sit at a height
    // of 5 that the rig must replace.
    content.Write("Figure.json", R"({ "name": "Figure",
        "components": [ { "type": "StickFigureRig" } ],
        "children": [ { "name": "Hips", "position": [0, 5, 0], "children": [
            { "name": "Spine", "children": [ { "name": "UpperArmR", "children": [
                { "name": "LowerArmR", "children": [ { "name": "HandR", "children": [
                    { "name": "WeaponSocket", "children": [ { "name": "Pistol1" } ] } ] } ] }
            ] } ] } ] } ] })");
    ContentLoader loader(TypeRegistry::Instance());
    world.SetContent(&loader);
    Entity* figure = world.Instantiate("Figure");
    ASSERT_TRUE(figure);
    EXPECT_TRUE(figure->Find("Hips/Spine/UpperArmR/LowerArmR/HandR/WeaponSocket/Pistol1"));
    EXPECT_EQ(figure->Children().size(), 1u);  // no second Hips
    // The rig's own 0.92 wins over the 5 from the content.
    EXPECT_NEAR(figure->Find("Hips")->GetTransform().LocalPosition().y, 0.92f, 1e-6f);
    // The JSON has no legs, so the rig must have added the missing bones beside the given ones.
    EXPECT_TRUE(AnimationTargets::FindTarget(*figure, "LowerLegL"));
}

TEST_F(RigTest, SpiderFeetRestOnTheGroundAroundTheBody) {
    Entity* spider = world.CreateEntity("Spider");
    spider->AddComponent<SpiderRig>();
    int feet = 0;
    for (const char* side : {"L", "R"}) {
        for (int i = 1; i <= 4; ++i) {
            const std::string name = "LowerLeg" + std::string(side) + std::to_string(i);
            Entity* lower = AnimationTargets::FindTarget(*spider, name);
            ASSERT_TRUE(lower) << name;
            RigBone* bone = lower->GetComponent<RigBone>();
            const glm::vec3 foot = bone->WorldEnd();
            EXPECT_NEAR(foot.y - bone->WorldRadius(), 0.0f, 0.03f) << name;
            // Distance from the body's axis along the ground, with height left out: the feet stand
            // around the body, not under it.
            EXPECT_GT(glm::length(glm::vec2(foot.x, foot.z)), 0.9f) << name;
            // One comparison covers both sides: left feet need a negative x, right feet must not
            // have one.
            EXPECT_EQ(foot.x < 0.0f, side[0] == 'L') << name;
            ++feet;
        }
    }
    EXPECT_EQ(feet, 8);
    // Front legs reach forward, back legs backward.
    EXPECT_GT(
        AnimationTargets::FindTarget(*spider, "LowerLegR1")->GetComponent<RigBone>()->WorldEnd().z,
        0.5f);
    EXPECT_LT(
        AnimationTargets::FindTarget(*spider, "LowerLegL4")->GetComponent<RigBone>()->WorldEnd().z,
        -0.5f);
}

}  // namespace
}  // namespace ink::test
