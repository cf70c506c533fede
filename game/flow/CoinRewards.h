#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What a match pays in coins, the moment it is decided: a survival match by its kills, a level
// for its first win (more the further into the campaign) and a little for a win replayed. Tuned
// on the autopilot: a survival match kills about a dozen, so the first paid colour (100) comes
// within a few matches, and the twenty first wins with the survival played on the way come to
// the 6,000 of the dearest items.
class CoinRewards {
public:
    CoinRewards() = delete;

    static constexpr int32_t PER_KILL = 4;
    static constexpr int32_t FIRST_WIN = 60;            // and per level number:
    static constexpr int32_t FIRST_WIN_PER_LEVEL = 22;  // level 1 pays 82, level 20 pays 500
    static constexpr int32_t REPLAYED_WIN = 10;
    // Followed by the level number: the level has been won (1) and paid its first win.
    static constexpr std::string_view LEVEL_WON = "LEVEL_WON";

    static int32_t ForSurvival(int32_t kills);
    static int32_t ForLevelWin(int32_t level, bool firstWin);
    // Pays the match's kills. False when the store did not take it.
    static bool PaySurvival(int32_t kills);
    // Pays a win of `level`: a first win once, saved with its mark in one write; a level below
    // the highest unlocked one was won before marks were kept.
    static bool PayLevelWin(int32_t level);
    static bool IsLevelWon(int32_t level);

private:
    static std::string LevelWonKey(int32_t level);
};
