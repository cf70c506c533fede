#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "engine/core/Entity.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SceneryProbe.h"
#include "engine/prefs/Settings.h"
#include "engine/render/Camera.h"
#include "game/model/GameModel.h"
#include "game/player/StickmanController.h"
#include "tests/scenarios/GameFixture.h"

namespace {

struct Place {
    bool survival;
    int index;
};

constexpr int DIRECTIONS = 8;
// The most of the picture the figure may take, as the share of the screen its box covers.
constexpr float MAX_COVER = 0.3f;

// The player walked along the walls of every place, with its back to each wall and along it:
// the camera always shows the player, in the picture, with nothing drawn or solid in between,
// and not so close that the figure fills the screen.
class CameraViewTest : public GameFixture {
protected:
    void Start(const Place& place) {
        ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
        ASSERT_TRUE(place.survival ? runtime->StartSurvival(place.index)
                                   : runtime->StartLevel(place.index));
        Run(1.0f);
        ASSERT_TRUE(GameModel::Player);
    }

    // Stands the player at `at` facing `facing` (horizontal) and lets the camera settle.
    void Stand(const glm::vec3& at, const glm::vec3& facing) {
        ink::Transform& t = GameModel::Player->GetEntity().GetTransform();
        t.SetPosition(at);
        t.SetRotation(glm::quatLookAt(-glm::normalize(facing), glm::vec3(0, 1, 0)));
        Run(0.6f);
    }

    void CheckView(const std::string& where) {
        SCOPED_TRACE(where);
        const ink::Entity& player = GameModel::Player->GetEntity();
        const ink::Camera* camera = ink::Camera::Main();
        ASSERT_TRUE(camera);
        const glm::vec3 eye = camera->GetTransform().Position();
        const glm::vec3 chest = player.GetTransform().TransformPoint({0.0f, 1.2f, 0.0f});
        const glm::vec3 seen = camera->WorldToViewportPoint(chest);
        EXPECT_TRUE(seen.z > 0.0f && seen.x > 0.05f && seen.x < 0.95f && seen.y > 0.05f &&
                    seen.y < 0.95f)
            << "the player is off the picture: " << seen.x << ", " << seen.y << ", " << seen.z;

        const glm::vec3 way = chest - eye;
        const float length = glm::length(way);
        ink::RaycastHit hit;
        const auto* physics = World().GetSystem<ink::PhysicsWorld>();
        EXPECT_FALSE(physics->Raycast(eye, way / length, hit, length - 0.3f,
                                      ink::PhysicsWorld::DEFAULT_RAYCAST_LAYERS, &player))
            << "behind " << (hit.entity ? hit.entity->Name() : "?");
        // Looked for as the camera's arm looks, from the figure out: what the figure stands in
        // (the box round a ramp under its feet) is not between.
        const auto drawn =
            ink::SceneryProbe::Cast(World(), player, chest, -way / length, length - 0.3f, 0.0f);
        EXPECT_FALSE(drawn) << "behind scenery " << (drawn ? *drawn : 0.0f) << " m out";

        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) ? 0.35f : -0.35f, (corner & 2) ? 1.8f : 0.0f,
                                  (corner & 4) ? 0.3f : -0.3f);
            const glm::vec3 v =
                camera->WorldToViewportPoint(player.GetTransform().TransformPoint(local));
            lo = glm::min(lo, glm::vec2(v));
            hi = glm::max(hi, glm::vec2(v));
        }
        const glm::vec2 size = glm::clamp(hi, 0.0f, 1.0f) - glm::clamp(lo, 0.0f, 1.0f);
        EXPECT_LE(size.x * size.y, MAX_COVER) << "the figure fills the picture";
    }
};

TEST_F(CameraViewTest, ThePlayerStaysInSightAlongEveryWallOfEveryPlace) {
    GameModel::GodMode = true;
    std::vector<Place> places;
    for (int location = 0; location < 6; ++location) {
        places.push_back({true, location});
    }
    for (int level = 1; level <= GameModel::LevelIndexMax; ++level) {
        places.push_back({false, level});
    }
    for (const Place& place : places) {
        const std::string name =
            (place.survival ? "survival " : "level ") + std::to_string(place.index);
        Start(place);
        const glm::vec3 centre = GameModel::Player->GetEntity().GetTransform().Position();
        const auto* physics = World().GetSystem<ink::PhysicsWorld>();
        for (int i = 0; i < DIRECTIONS; ++i) {
            const float angle = glm::two_pi<float>() * float(i) / DIRECTIONS;
            const glm::vec3 out(std::sin(angle), 0.0f, std::cos(angle));
            ink::RaycastHit wall;
            if (!physics->Raycast(centre + glm::vec3(0, 1.0f, 0), out, wall, 80.0f,
                                  ink::PhysicsWorld::DEFAULT_RAYCAST_LAYERS,
                                  &GameModel::Player->GetEntity())) {
                continue;
            }
            glm::vec3 normal(wall.normal.x, 0.0f, wall.normal.z);
            if (glm::length(normal) < 0.3f) {
                continue;
            }
            normal = glm::normalize(normal);
            glm::vec3 spot = wall.point + normal * 0.7f;
            ink::RaycastHit ground;
            if (!physics->Raycast(spot + glm::vec3(0, 2.0f, 0), {0, -1, 0}, ground, 6.0f)) {
                continue;
            }
            spot.y = ground.point.y + 0.05f;
            const std::string where = name + ", wall " + std::to_string(i) + " (" +
                                      (wall.entity ? wall.entity->Name() : "?") + ")";
            Stand(spot, normal);  // its back to the wall
            CheckView(where + ", back to it");
            Stand(spot, glm::cross(normal, glm::vec3(0, 1, 0)));  // along it
            CheckView(where + ", along it");
        }
    }
}

TEST_F(CameraViewTest, ThePlayerStaysInSightInTightSpots) {
    GameModel::GodMode = true;
    struct Spot {
        const char* what;
        Place place;
        glm::vec3 at, facing;
    };
    const Spot spots[] = {
        // Walked through the gate's glowing mouth, a hand's width behind it, facing the cliff.
        {"behind the hell gate's mouth", {true, 3}, {34.63f, 0.02f, -3.96f}, {1, 0, 0}},
    };
    for (const Spot& spot : spots) {
        Start(spot.place);
        Stand(spot.at, spot.facing);
        CheckView(spot.what);
    }
}

}  // namespace
