/*
 * Gives each lighting preset its log name; a number cast from elsewhere, such as 7, matches no
 * case and comes out as "7".
 */
#include "game/flow/LevelLightingStyle.h"

std::string ToString(LevelLightingStyle value) {
    switch (value) {
        case LevelLightingStyle::Default:
            return "Default";
        case LevelLightingStyle::FogFar:
            return "FogFar";
        case LevelLightingStyle::FogMedium:
            return "FogMedium";
    }
    return std::to_string(static_cast<int32_t>(value));
}
