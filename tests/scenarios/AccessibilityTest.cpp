#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/prefs/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RimLight.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyBase.h"
#include "game/factory/GameFactory.h"
#include "game/model/ColourPalette.h"
#include "game/model/GameModel.h"
#include "game/model/PlayerOptions.h"
#include "game/model/SoundCues.h"
#include "game/player/StickmanController.h"
#include "game/ui/Captions.h"
#include "game/world/EnemySpawner.h"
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
    // No enemy but the test's: the spawner off, those it made gone.
    void Quiet() {
        for (EnemySpawner* spawner : World().FindObjectsOfType<EnemySpawner>()) {
            spawner->SetEnabled(false);
        }
        for (EnemyBase* enemy : World().FindObjectsOfType<EnemyBase>()) {
            World().Destroy(&enemy->GetEntity());
        }
        Frame();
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

// What the captions show now, top first, as the player reads them.
std::vector<std::string> Shown(ink::Entity& box) {
    std::vector<std::string> shown;
    for (const ink::Entity* line : box.Children()) {
        if (line->ActiveInHierarchy()) {
            shown.push_back(line->Find("Text")->GetComponent<ink::Text>()->GetText());
        }
    }
    return shown;
}

// A sound from an enemy the camera does not show is told with its side; one it shows is not;
// the same sound again while its line shows keeps that line up; lines fade and go; low health is
// told once as it falls; with the option off nothing shows.
TEST_F(AccessibilityTest, CaptionsTellOffScreenFireWithItsSideAndGatherRepeats) {
    ASSERT_NO_FATAL_FAILURE(StartSurvival());
    Quiet();
    ASSERT_TRUE(PlayerOptions::Set(Option::Captions, 1.0f));
    GameModel::GodMode = true;  // the health is the test's to set
    ink::Entity& box = *Hud("InGame/Captions");
    const ink::Transform& eye = ink::Camera::Main()->GetTransform();
    glm::vec3 ahead = eye.Forward(), right = eye.Right();
    ahead.y = right.y = 0.0f;
    ahead = glm::normalize(ahead);
    right = glm::normalize(right);
    const glm::vec3 ground(eye.Position().x, 0.0f, eye.Position().z);
    struct Case {
        const char* what;
        glm::vec3 at;
        SoundCue cue;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"in view", ground + 12.0f * ahead, SoundCue::Gunfire, {}},
        {"left", ground + 2.0f * ahead - 15.0f * right, SoundCue::Gunfire, {"◄ GUNFIRE"}},
        {"right", ground + 2.0f * ahead + 15.0f * right, SoundCue::SpiderLob, {"SPIDER'S LAVA ►"}},
        {"behind", ground - 15.0f * ahead, SoundCue::Gunfire, {"▼ GUNFIRE BEHIND"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundCues::Heard.Raise(c.cue, c.at);
        Frame();
        EXPECT_EQ(Shown(box), c.shown);
        Run(Captions::SHOW_SECONDS);
        EXPECT_TRUE(Shown(box).empty()) << "gone after its time";
    }

    // A burst from the left keeps one line up; a lob on the right adds a second, under it.
    for (int i = 0; i < 3; ++i) {
        SoundCues::Heard.Raise(SoundCue::Gunfire, cases[1].at);
        Frame();
    }
    SoundCues::Heard.Raise(SoundCue::SpiderLob, cases[2].at);
    Frame();
    EXPECT_EQ(Shown(box), (std::vector<std::string>{"◄ GUNFIRE", "SPIDER'S LAVA ►"}));
    // Fading out over its last moments, the newest line last.
    Run(Captions::SHOW_SECONDS - 0.5f * Captions::FADE_SECONDS);
    const float alpha = box.Find("Line0")->GetComponent<ink::CanvasGroup>()->Alpha();
    EXPECT_GT(alpha, 0.2f);
    EXPECT_LT(alpha, 0.8f);
    Run(Captions::FADE_SECONDS);
    EXPECT_TRUE(Shown(box).empty());

    // Low health: told as it falls below, once, however the hits go on.
    for (const float health : {0.5f, 0.25f, 0.2f, 0.1f}) {
        GameModel::SetHealth(health);
        Frame();
    }
    EXPECT_EQ(Shown(box), (std::vector<std::string>{"♥ LOW HEALTH"}));
    Run(Captions::SHOW_SECONDS);
    GameModel::SetHealth(0.05f);
    Frame();
    EXPECT_TRUE(Shown(box).empty()) << "told once";

    ASSERT_TRUE(PlayerOptions::Set(Option::Captions, 0.0f));
    SoundCues::Heard.Raise(SoundCue::Gunfire, cases[1].at);
    Frame();
    EXPECT_TRUE(Shown(box).empty()) << "captions off";
    GameModel::GodMode = false;
}

// A gunman's own shot from off the screen reaches the captions: the enemy says so as it fires.
TEST_F(AccessibilityTest, AGunmanFiringFromOffTheScreenIsCaptioned) {
    ASSERT_NO_FATAL_FAILURE(StartSurvival());
    Quiet();
    ASSERT_TRUE(PlayerOptions::Set(Option::Captions, 1.0f));
    GameModel::GodMode = true;
    ASSERT_TRUE(GameModel::Player);
    const ink::Transform& player = GameModel::Player->GetTransform();
    const ink::Transform& eye = ink::Camera::Main()->GetTransform();
    glm::vec3 right = eye.Right(), ahead = eye.Forward();
    right.y = ahead.y = 0.0f;
    // Beside the camera, within any gunman's range of the player: it fires where it stands.
    ASSERT_TRUE(GameFactory::CreateGameObject(
        "Game/EnemyWaterGun",
        player.Position() - 6.0f * glm::normalize(right) - 4.0f * glm::normalize(ahead)));
    ink::Entity& box = *Hud("InGame/Captions");
    bool told = false;
    for (int frame = 0; frame < 500 && !told; ++frame) {
        Frame();
        const auto shown = Shown(box);
        told = !shown.empty() && shown.front().rfind("◄ GUNFIRE", 0) == 0;
    }
    EXPECT_TRUE(told) << "no caption in ten seconds of a gunman at the player's left";
    GameModel::GodMode = false;
}

}  // namespace
