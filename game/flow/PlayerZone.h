#pragma once

#include <string_view>

#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"

// Zones react to the player only: any collider whose object carries the player's tag.
inline bool IsPlayerCollider(const ink::Collider& other) {
    constexpr std::string_view PLAYER_TAG = "Player";
    return other.GetEntity().CompareTag(PLAYER_TAG);
}
