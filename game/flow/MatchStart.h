#pragma once

#include <cstdint>
#include <string>

#include "engine/input/Replay.h"

namespace ink {
class World;
}

// Where a match begins, in a run of the menu and in the playback of its replay alike: what the
// match takes over from what ran before it (the menu, an earlier match) is kept in its replay,
// and everything else starts as in a fresh world.
struct MatchStart {
    // How the match about to load began, as a replay keeps it ("survival N", "level N"), or
    // empty when the scene `scene` is no match.
    static std::string Of(const std::string& scene);
    // What the match takes over and that changes how it plays out.
    static ink::Replay::Settings Carried();
    // Starts the game over for a match: the generator on `seed`, the world's clock and effect
    // seeds as a fresh world's, the model as at launch, and `carried` taken up again.
    static void Begin(ink::World& world, uint32_t seed, const ink::Replay::Settings& carried);
};
