#pragma once

#include <glm/glm.hpp>

// The colours that tell the player what a thing is: the enemies' outline, the glow under
// health and weapon pick-ups, and the damage tint. With the player's COLOUR-BLIND SAFE option
// off they are the art's own (given by the content, passed in as `standard`); on, they come
// from one set that reads the same to every common kind of colour blindness.
//
// Why this set: protanopia and deuteranopia lose the red-green axis, tritanopia the blue-yellow
// one, and all three keep brightness. The art's red enemies, green health and yellow weapons
// lie along the red-green axis, so to most colour-blind players health and weapons are two
// shades of one yellow. The safe set keeps to blue against orange and yellow (hues of the widely
// used Okabe-Ito set), which protan and deutan eyes see as blue against yellow, and spreads them
// in brightness: weapons brightest (yellow), health middle (sky blue), enemies darkest and most
// saturated (vermilion orange), so a tritan eye, which sees the orange and the yellow as pinks
// and the blue as teal, still tells all three apart by lightness. Shape does the rest: the
// enemies' colour is an outline round a figure, the pick-ups' a rising glow under a floating
// item (a white case with a cross for health). The damage tint turns orange, bright and far
// from the water levels' blue for every eye, and keeps its dark rim, so it shows on any scene.
class ColourPalette {
public:
    ColourPalette() = delete;

    enum class Role { Enemy, HealthPickup, WeaponPickup, Damage };

    // The colour a role is drawn in now: `standard` unless the safe set is chosen.
    static glm::vec3 Of(Role role, const glm::vec3& standard);
    static glm::vec3 Safe(Role role);
};
