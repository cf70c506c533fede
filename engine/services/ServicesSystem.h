#pragma once

#include "engine/core/WorldSystem.h"

namespace ink {

// Gives the installed services their share of each frame's real time, so a load in progress
// moves on while the game is paused by its time scale.
class ServicesSystem final : public WorldSystem {
public:
    void BeginFrame(World& world) override;
};

}  // namespace ink
