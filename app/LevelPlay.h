#pragma once

#include <string>

// One level played headless from its start to its outcome, the way `inkfire --headless --level N`
// plays it: by the autopilot, or by a player who never touches the controls. Shared by the
// campaign's scenario tests and its report.
struct LevelPlay {
    enum class Outcome { Won, Lost, Playing };

    Outcome outcome = Outcome::Playing;
    float seconds = 0.0f;  // simulated time when the match was decided (or the limit)
    float health = 0.0f;   // the player's health then
    int kills = 0;
    std::string error;  // why the level could not be played at all

    static LevelPlay Run(int level, unsigned seed, float seconds, bool bot);
};
