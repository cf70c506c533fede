#pragma once

#include <cstdint>
#include <string>

// The kinds of enemy a spawner can be asked for. Content names them by value name.
enum class EnemyTypes : int32_t {
    StickmanWaterGun = 0,
    StickmanGun = 1,
    StickmanMelee = 2,
    Spider = 3,
};

// The value's name ("StickmanGun"); a value outside the enumeration gives its decimal number.
std::string ToString(EnemyTypes value);
