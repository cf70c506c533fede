/*
 * Picks a role's colour, reading the player's option afresh on each call, so a change of the
 * option shows the next time a caller asks.
 */
#include "game/model/ColourPalette.h"

#include "game/model/PlayerOptions.h"

glm::vec3 ColourPalette::Safe(Role role) {
    switch (role) {
        case Role::Enemy:
            return {0.85f, 0.4f, 0.0f};  // vermilion orange
        case Role::HealthPickup:
            return {0.34f, 0.71f, 0.95f};  // sky blue
        case Role::WeaponPickup:
            return {0.95f, 0.9f, 0.26f};  // yellow
        case Role::Damage:
            return {0.95f, 0.5f, 0.0f};  // orange
    }
    // Reached only by a value outside the four roles, which the switch covers without a default.
    return {1.0f, 1.0f, 1.0f};
}

glm::vec3 ColourPalette::Of(Role role, const glm::vec3& standard) {
    return PlayerOptions::IsOn(PlayerOptions::Option::ColourBlindSafe) ? Safe(role) : standard;
}
