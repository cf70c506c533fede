#include "game/model/ColourPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Role = ColourPalette::Role;

// How a colour looks with each kind of full dichromacy, by the simulation matrices of Machado,
// Oliveira and Fernandes (2009, severity 1), applied in linear light.
struct Sight {
    const char* name;
    float m[3][3];
};
constexpr Sight SIGHTS[] = {
    {"protanopia",
     {{0.152286f, 1.052583f, -0.204868f},
      {0.114503f, 0.786281f, 0.099216f},
      {-0.003882f, -0.048116f, 1.051998f}}},
    {"deuteranopia",
     {{0.367322f, 0.860646f, -0.227968f},
      {0.280085f, 0.672501f, 0.047413f},
      {-0.011820f, 0.042940f, 0.968881f}}},
    {"tritanopia",
     {{1.255528f, -0.076749f, -0.178779f},
      {-0.078411f, 0.930809f, 0.147602f},
      {0.004733f, 0.691367f, 0.303900f}}},
};

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Gamma(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}
glm::vec3 Seen(const Sight& sight, const glm::vec3& colour) {
    const glm::vec3 l(Linear(colour.r), Linear(colour.g), Linear(colour.b));
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        out[i] = Gamma(sight.m[i][0] * l.r + sight.m[i][1] * l.g + sight.m[i][2] * l.b);
    }
    return out;
}

// The least difference, under any of the three sights, between any two of the things the player
// tells apart by colour: enemies, health and weapons.
float LeastDifference(const glm::vec3& enemy, const glm::vec3& health, const glm::vec3& weapon,
                      std::string& where) {
    const struct {
        const char* what;
        glm::vec3 a, b;
    } pairs[] = {{"enemy and health", enemy, health},
                 {"enemy and weapon", enemy, weapon},
                 {"health and weapon", health, weapon}};
    float least = 10.0f;
    for (const Sight& sight : SIGHTS) {
        for (const auto& p : pairs) {
            const float d = glm::distance(Seen(sight, p.a), Seen(sight, p.b));
            if (d < least) {
                least = d;
                where = std::string(p.what) + " with " + sight.name;
            }
        }
    }
    return least;
}

// Half the distance from black to white on one channel: two colours nearer than this under a
// sight are easy to take for each other at a glance.
constexpr float APART = 0.5f;

TEST(ColourPalette, TheSafeSetStaysApartForEveryKindOfColourBlindnessAndTheArtsDoesNot) {
    std::string where;
    EXPECT_GE(
        LeastDifference(ColourPalette::Safe(Role::Enemy), ColourPalette::Safe(Role::HealthPickup),
                        ColourPalette::Safe(Role::WeaponPickup), where),
        APART)
        << where;
    // The art's own (red outlines, green health, golden weapons) fails the same measure: the
    // reason the choice exists.
    EXPECT_LT(LeastDifference({1.0f, 0.35f, 0.2f}, {0.5f, 1.0f, 0.5f}, {1.0f, 0.85f, 0.35f}, where),
              APART);
    EXPECT_EQ(where, "health and weapon with deuteranopia");
    // The damage tint stays apart from the water levels' blue for every sight, and from black.
    for (const Sight& sight : SIGHTS) {
        const glm::vec3 damage = Seen(sight, ColourPalette::Safe(Role::Damage));
        EXPECT_GE(glm::distance(damage, Seen(sight, {0.35f, 0.65f, 1.0f})), APART) << sight.name;
        EXPECT_GE(glm::length(damage), APART) << sight.name;
    }
}

}  // namespace
