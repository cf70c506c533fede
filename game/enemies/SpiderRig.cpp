/*
 * Lays out the spider's skeleton as a flat list of bones, each naming its parent, and has the rig
 * built from it when the component wakes. The list is made once, on the first call, and shared by
 * later ones. Parents stand before their children in it.
 */
#include "game/enemies/SpiderRig.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/TypeRegistry.h"

using ink::BoneShape;
using ink::RigBone;

const std::vector<RigBone::Layout>& SpiderRig::Bones() {
    // Leg angles from the side towards the front, front pair first.
    static constexpr std::array<float, 4> LEG_ANGLES = {55.0f, 20.0f, -15.0f, -50.0f};
    static constexpr float HIP_RADIUS = 0.22f;
    static constexpr float UPPER_LENGTH = 0.7f;
    static constexpr float LOWER_LENGTH = 1.0f;
    // The upper leg rises 40 degrees to the knee; the lower leg falls steeply to the ground.
    static const glm::vec3 UPPER_AXIS{std::cos(glm::radians(40.0f)), std::sin(glm::radians(40.0f)),
                                      0.0f};
    // The knee sits at 0.55 + 0.7 * sin 40 = 1.0 above the ground, and this leg drops 0.94 from
    // there, ending about 0.06 up, close to its own radius of 0.05. Changing a length or an angle
    // alone lifts the feet or sinks them.
    static const glm::vec3 LOWER_AXIS = glm::normalize(glm::vec3(0.34f, -0.94f, 0.0f));
    static const std::vector<RigBone::Layout> bones = [] {
        std::vector<RigBone::Layout> out = {
            {"Body", "", {0, 0.55f, 0}, {0, 0, 0}, BoneShape::Sphere, {0, 1, 0}, 0.0f, 0.32f},
            {"Abdomen",
             "Body",
             {0, 0.12f, -0.72f},
             {0, 0, 0},
             BoneShape::Sphere,
             {0, 1, 0},
             0.0f,
             0.48f},
        };
        for (const char* side : {"L", "R"}) {
            const bool left = side[0] == 'L';
            for (size_t i = 0; i < LEG_ANGLES.size(); ++i) {
                const float a = glm::radians(LEG_ANGLES[i]);
                const glm::vec3 out2d{left ? -std::cos(a) : std::cos(a), 0.0f, std::sin(a)};
                // Yaw that turns +X onto the leg's outward direction.
                const float yaw = left ? 180.0f + LEG_ANGLES[i] : -LEG_ANGLES[i];
                const std::string n = side + std::to_string(i + 1);
                const std::string upper = "UpperLeg" + n;
                out.push_back({upper,
                               "Body",
                               out2d * HIP_RADIUS,
                               {0, yaw, 0},
                               BoneShape::Capsule,
                               UPPER_AXIS,
                               UPPER_LENGTH,
                               0.06f});
                // Needs no yaw of its own: its offset is the far end of the upper leg, given in
                // that bone's already turned frame.
                out.push_back({"LowerLeg" + n,
                               upper,
                               UPPER_AXIS * UPPER_LENGTH,
                               {0, 0, 0},
                               BoneShape::Capsule,
                               LOWER_AXIS,
                               LOWER_LENGTH,
                               0.05f});
            }
        }
        return out;
    }();
    return bones;
}

void SpiderRig::Awake() {
    RigBone::BuildRig(GetEntity(), Bones());
}

void SpiderRig::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<SpiderRig>("SpiderRig");
}
