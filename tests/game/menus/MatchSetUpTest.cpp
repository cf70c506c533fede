#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "game/menus/UIMultiplayerCreateGame.h"

namespace {

struct PlayersCase {
    std::string_view text;
    std::optional<int32_t> read;
};

TEST(MatchSetUp, ThePlayersFieldReadsWholeNumbersWithBlanksAndASign) {
    const PlayersCase cases[] = {
        {"4", 4},
        {"  12 ", 12},
        {"-3", -3},
        {"+8", 8},
        {"\t7\n", 7},
        {"0", 0},
        {"2147483647", 2147483647},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"4x", std::nullopt},
        {"1 2", std::nullopt},
        {"+-3", std::nullopt},
        {"--3", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"3.5", std::nullopt},
    };
    for (const PlayersCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(UIMultiplayerCreateGame::ParsePlayers(c.text), c.read);
    }
}

}  // namespace
