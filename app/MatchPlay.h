#pragma once

#include <optional>
#include <string>

#include "game/bot/BotSkill.h"

// One match played headless from its start to its outcome, the way `inkfire --headless --level N`
// (or `--survival N`) plays it: by the autopilot at a skill, or by a player who never touches the
// controls. Shared by the campaign's scenario tests and the benchmarks' reports.
struct MatchPlay {
    enum class Outcome { Won, Lost, Playing };

    Outcome outcome = Outcome::Playing;  // a survival match is never won, only lost
    float seconds = 0.0f;                // the match clock when it was decided (or the limit)
    float health = 0.0f;                 // the player's health then
    int kills = 0;
    // What took the last health of a lost play: "gunman", "brawler", "spider" (lava balls) or
    // "ground" (burning ground, blasts, falls); empty unless lost. A gunman's or brawler's hit
    // names its enemy; health lost otherwise goes to a spider within throwing range, else to
    // the ground.
    std::string killedBy;
    // The most health one enemy took within any three seconds, and what kind it was: the
    // measure of a spike no player sees coming. Each hit counts for the enemy that landed it.
    float worstBurst = 0.0f;
    std::string worstBurstBy;
    // Sampled once a simulated second while the match is undecided: live enemies on average,
    // and the share of the seconds with none.
    float meanEnemiesAlive = 0.0f;
    float shareWithoutEnemy = 0.0f;
    // How near to the player the closest enemy appeared, among those that came after the
    // match's first second (a spawner's or spawn point's, not one placed in the scene), and how
    // many appeared within `CLOSE_ARRIVAL` of it; -1 when none came.
    float nearestArrival = -1.0f;
    int closeArrivals = 0;
    // A survival location's first objective, from its scene (0 when it has none).
    int objectiveSeconds = 0;
    int objectiveKills = 0;
    std::string error;  // why the match could not be played at all

    static constexpr float BURST_SECONDS = 3.0f;
    static constexpr float CLOSE_ARRIVAL = 10.0f;

    // `bot` empty: nobody plays.
    static MatchPlay Level(int level, unsigned seed, float seconds,
                           const std::optional<BotSkill>& bot);
    static MatchPlay Survival(int location, unsigned seed, float seconds,
                              const std::optional<BotSkill>& bot);
};
