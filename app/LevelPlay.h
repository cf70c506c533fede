#pragma once

#include <optional>
#include <string>

#include "game/bot/BotSkill.h"

// One level played headless from its start to its outcome, the way `inkfire --headless --level N`
// plays it: by the autopilot at a skill, or by a player who never touches the controls. Shared by
// the campaign's scenario tests and its report.
struct LevelPlay {
    enum class Outcome { Won, Lost, Playing };

    Outcome outcome = Outcome::Playing;
    float seconds = 0.0f;  // simulated time when the match was decided (or the limit)
    float health = 0.0f;   // the player's health then
    int kills = 0;
    // What took the last health of a lost play: "gunman", "brawler", "spider" (lava balls) or
    // "ground" (burning ground, blasts, falls); empty unless lost. Judged by what stood near
    // when the health fell: an enemy in reach, else the ground.
    std::string killedBy;
    // The most health one enemy took within any three seconds, and what kind it was: the
    // measure of a spike no player sees coming.
    float worstBurst = 0.0f;
    std::string worstBurstBy;
    std::string error;  // why the level could not be played at all

    static constexpr float BURST_SECONDS = 3.0f;

    // `bot` empty: nobody plays.
    static LevelPlay Run(int level, unsigned seed, float seconds,
                         const std::optional<BotSkill>& bot);
};
