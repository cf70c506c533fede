#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/prefs/Settings.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RimLight.h"
#include "engine/ui/Image.h"
#include "game/factory/GameFactory.h"
#include "game/model/ColourPalette.h"
#include "game/model/GameModel.h"
#include "game/model/PlayerOptions.h"
#include "tests/scenarios/GameFixture.h"

namespace {

using Option = PlayerOptions::Option;
using Role = ColourPalette::Role;

class AccessibilityTest : public GameFixture {
protected:
    void StartSurvival() {
        ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
        ASSERT_TRUE(runtime->StartSurvival(0));
        Run(1.0f);
    }
};

// The colour a highlight is drawn in now: an outline's, or a glow's first colour.
glm::vec4 Highlight(const ink::Entity& e) {
    if (const auto* rim = e.GetComponent<ink::RimLight>()) {
        return rim->Color();
    }
    const auto* glow = e.GetComponent<ink::ParticleSystem>();
    return glow ? glow->StartColor() : glm::vec4(-1.0f);
}

// COLOUR-BLIND SAFE reaches every highlight the player reads by colour, the enemies' outlines and
// the pick-ups' glows, and the damage tint: at once, both ways, on things made before the switch
// and after it.
TEST_F(AccessibilityTest, TheColourChoiceReachesTheHighlightsAndTheDamageTintLive) {
    ASSERT_NO_FATAL_FAILURE(StartSurvival());
    struct Case {
        const char* path;
        const char* highlight;  // the entity in it that carries the colour
        Role role;
    };
    const Case cases[] = {
        {"Game/Enemy", "", Role::Enemy},
        {"Game/EnemyMelee", "", Role::Enemy},
        {"Game/Spider", "", Role::Enemy},
        {"Game/HealthKit", "Glow", Role::HealthPickup},
        {"Game/WeaponPickups/PickupAk47", "Glow", Role::WeaponPickup},
        {"Game/WeaponPickups/PickupGrenade", "Glow", Role::WeaponPickup},
        {"Game/WeaponPickups/PickupWaterGun", "Glow", Role::WeaponPickup},
    };
    struct Made {
        const Case* c;
        ink::Entity* highlight;
        glm::vec4 art;  // as the content colours it
    };
    std::vector<Made> made;
    auto make = [&](const Case& c, float x) {
        ink::Entity* root = GameFactory::CreateGameObject(c.path, {x, 0.0f, 60.0f});
        ASSERT_TRUE(root) << c.path;
        ink::Entity* e = *c.highlight ? root->Find(c.highlight) : root;
        ASSERT_TRUE(e) << c.path;
        made.push_back({&c, e, Highlight(*e)});
    };
    for (const Case& c : cases) {
        make(c, 2.0f * float(&c - cases));
    }
    ASSERT_TRUE(PlayerOptions::Set(Option::ColourBlindSafe, 1.0f));
    // One made while the safe set is on still knows the art's colour to go back to.
    make(cases[3], -4.0f);
    made.back().art = made[3].art;
    Frame();
    for (const Made& m : made) {
        EXPECT_EQ(Highlight(*m.highlight), glm::vec4(ColourPalette::Safe(m.c->role), m.art.a))
            << m.c->path << " in the safe set, its strength kept";
    }
    ASSERT_TRUE(PlayerOptions::Set(Option::ColourBlindSafe, 0.0f));
    for (const Made& m : made) {
        EXPECT_EQ(Highlight(*m.highlight), m.art) << m.c->path << " back in the art's colour";
    }

    // The damage tint: the art's red, then the safe orange while a hit still shows; a water
    // level keeps its blue either way.
    const ink::Image& blood = *Hud("Blood")->GetComponent<ink::Image>();
    GameModel::WaterLevel = false;
    GameModel::OnGetDamageInvoke();
    Frame();
    const glm::vec3 red(blood.Color());
    EXPECT_GT(blood.Color().a, 0.0f);
    ASSERT_TRUE(PlayerOptions::Set(Option::ColourBlindSafe, 1.0f));
    Frame();
    EXPECT_EQ(glm::vec3(blood.Color()), ColourPalette::Safe(Role::Damage));
    EXPECT_NE(red, ColourPalette::Safe(Role::Damage));
    GameModel::WaterLevel = true;
    GameModel::OnGetDamageInvoke();
    Frame();
    const glm::vec3 water(blood.Color());
    ASSERT_TRUE(PlayerOptions::Set(Option::ColourBlindSafe, 0.0f));
    Frame();
    EXPECT_EQ(glm::vec3(blood.Color()), water) << "the water tint is no colour-blind problem";
    GameModel::WaterLevel = false;
}

}  // namespace
