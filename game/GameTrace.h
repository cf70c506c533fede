#pragma once

#include <nlohmann/json.hpp>

// What a run's trace and summary say about the game: while a survival match runs, each snapshot
// carries the location, the time survived, health, kills, the held weapon, ammunition,
// grenades, the live enemies and how the match stands ("playing", "game over").
class GameTrace {
public:
    GameTrace() = delete;

    // Makes the engine's trace ask the game for its part of every snapshot. Installing again is
    // harmless.
    static void Install();
    // Adds the match fields to `snapshot`; adds nothing when no survival match is loaded.
    static void Write(nlohmann::json& snapshot);
};
