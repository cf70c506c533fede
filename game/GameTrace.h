#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ink {
class StateHash;
class World;
}  // namespace ink

// What a run's trace and summary say about the game: while a match runs, each snapshot carries
// the mode ("survival" or "levels"), the location or the level, the time survived, health,
// kills, the held weapon, ammunition, grenades, the live enemies and how the match stands
// ("playing" or "game over" in survival; "playing", "won" or "lost" in a level, with the
// enemies and spawn points still to clear).
class GameTrace {
public:
    GameTrace() = delete;

    // Makes the engine's trace ask the game for its part of every snapshot. Installing again is
    // harmless.
    static void Install();
    // How the match in `world` stands, as the snapshot's "outcome" says it; empty when no match
    // is loaded.
    static std::string Outcome(const ink::World& world);
    // Adds the match fields to `snapshot`; adds nothing when no match is loaded.
    static void Write(nlohmann::json& snapshot);
    // Adds to the trace's state hash what the engine cannot see: every body's, mover's and
    // agent's velocity, every enemy's health and the player's match state.
    static void AddState(const ink::World& world, ink::StateHash& hash);
};
