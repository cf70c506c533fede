/*
 * Holds the figure's skeleton as a table and hands it to RigBone when the component wakes. The
 * bone lists for the legs and the upper body name rows of that table, so a renamed bone must be
 * changed in both places. Each table is built on first use and then shared by all callers.
 */
#include "game/stickman/StickFigureRig.h"

#include "engine/core/TypeRegistry.h"

using ink::BoneShape;
using ink::RigBone;

namespace {

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 DOWN{0.0f, -1.0f, 0.0f};
constexpr glm::vec3 NONE{0.0f};

}  // namespace

// A position is relative to the parent named in the same row, and parents stand before their
// children. The head's top comes from 0.92 + 0.50 + 0.23 + 0.15 = 1.80. The arms' -8 and 8 degrees
// about Z swing the left one towards -X and the right one towards +X; the weapon socket's 90 about
// X turns its +Z down the forearm.
const std::vector<RigBone::Layout>& StickFigureRig::Bones() {
    // Feet touch the ground (0.92 - 0.02 - 0.43 - 0.41 = one leg radius) and the head's top is at
    // 1.8 m. The arms hang 8 degrees out from the body so the silhouette reads at rest.
    static const std::vector<RigBone::Layout> bones = {
        {"Hips", "", {0, 0.92f, 0}, NONE, BoneShape::None, UP, 0.0f, 0.0f},
        {"Spine", "Hips", {0, 0, 0}, NONE, BoneShape::Capsule, UP, 0.50f, 0.075f},
        {"Neck", "Spine", {0, 0.50f, 0}, NONE, BoneShape::Capsule, UP, 0.08f, 0.045f},
        {"Head", "Neck", {0, 0.23f, 0}, NONE, BoneShape::Sphere, UP, 0.0f, 0.15f},
        {"HatSocket", "Head", {0, 0.14f, 0}, NONE, BoneShape::None, UP, 0.0f, 0.0f},
        {"UpperArmL",
         "Spine",
         {-0.13f, 0.46f, 0},
         {0, 0, -8},
         BoneShape::Capsule,
         DOWN,
         0.30f,
         0.055f},
        {"LowerArmL", "UpperArmL", {0, -0.30f, 0}, NONE, BoneShape::Capsule, DOWN, 0.27f, 0.05f},
        {"HandL", "LowerArmL", {0, -0.30f, 0}, NONE, BoneShape::Sphere, DOWN, 0.0f, 0.06f},
        {"UpperArmR",
         "Spine",
         {0.13f, 0.46f, 0},
         {0, 0, 8},
         BoneShape::Capsule,
         DOWN,
         0.30f,
         0.055f},
        {"LowerArmR", "UpperArmR", {0, -0.30f, 0}, NONE, BoneShape::Capsule, DOWN, 0.27f, 0.05f},
        {"HandR", "LowerArmR", {0, -0.30f, 0}, NONE, BoneShape::Sphere, DOWN, 0.0f, 0.06f},
        {"WeaponSocket", "HandR", {0, 0, 0}, {90, 0, 0}, BoneShape::None, UP, 0.0f, 0.0f},
        {"UpperLegL", "Hips", {-0.085f, -0.02f, 0}, NONE, BoneShape::Capsule, DOWN, 0.43f, 0.065f},
        {"LowerLegL", "UpperLegL", {0, -0.43f, 0}, NONE, BoneShape::Capsule, DOWN, 0.41f, 0.06f},
        {"UpperLegR", "Hips", {0.085f, -0.02f, 0}, NONE, BoneShape::Capsule, DOWN, 0.43f, 0.065f},
        {"LowerLegR", "UpperLegR", {0, -0.43f, 0}, NONE, BoneShape::Capsule, DOWN, 0.41f, 0.06f},
    };
    return bones;
}

// The hips belong here and not to the upper body, so the two lists share no bone and clips driving
// one set leave the other alone.
const std::vector<std::string>& StickFigureRig::LegBones() {
    static const std::vector<std::string> bones = {"Hips", "UpperLegL", "LowerLegL", "UpperLegR",
                                                   "LowerLegR"};
    return bones;
}

// The two sockets are in neither list; they move with their parents, Head and HandR.
const std::vector<std::string>& StickFigureRig::UpperBodyBones() {
    static const std::vector<std::string> bones = {"Spine",     "Neck",      "Head",
                                                   "UpperArmL", "LowerArmL", "HandL",
                                                   "UpperArmR", "LowerArmR", "HandR"};
    return bones;
}

void StickFigureRig::Awake() {
    RigBone::BuildRig(GetEntity(), Bones());
}

void StickFigureRig::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<StickFigureRig>("StickFigureRig");
}
