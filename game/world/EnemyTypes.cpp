/*
 * Maps each enemy kind to its enumerator's text.
 */
#include "game/world/EnemyTypes.h"

// The switch has no default label, which lets compilers warn when a new enumerator lacks a case.
std::string ToString(EnemyTypes value) {
    switch (value) {
        case EnemyTypes::StickmanWaterGun:
            return "StickmanWaterGun";
        case EnemyTypes::StickmanGun:
            return "StickmanGun";
        case EnemyTypes::StickmanMelee:
            return "StickmanMelee";
        case EnemyTypes::Spider:
            return "Spider";
    }
    return std::to_string(static_cast<int32_t>(value));
}
