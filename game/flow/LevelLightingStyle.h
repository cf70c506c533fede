#pragma once

#include <cstdint>
#include <string>

// Camera range and fog preset of a level. The value names are logged, so they stay as they are.
enum class LevelLightingStyle : int32_t {
    Default = 0,
    FogFar = 1,
    FogMedium = 2,
};

// The value's name ("FogFar"); a value outside the enumeration gives its decimal number.
std::string ToString(LevelLightingStyle value);
