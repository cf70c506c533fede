/*
 * Checks the multiplayer set-up panel in two ways: its number parser as a plain function, and a
 * live panel loaded from test content and driven through its button handlers. The second test
 * works on process-wide state, the content root and the static Info record, so it sets both before
 * loading the scene and resets them at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/content/ContentLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UITypes.h"
#include "game/menus/MenusTypes.h"
#include "game/menus/UIMultiplayerCreateGame.h"

namespace {

struct PlayersCase {
    std::string_view text;
    // No value means the text was refused, which is different from reading 0.
    std::optional<int32_t> read;
};

TEST(MatchSetUp, ThePlayersFieldReadsWholeNumbersWithBlanksAndASign) {
    // 2147483647 is the largest int32_t and is read. One more, or one below the smallest value,
    // must be refused and not wrap round.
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

// A panel whose content gives it no maps and no widgets still browses, reads and starts safely.
TEST(MatchSetUp, APanelWithoutMapsOrWidgetsKeepsItsRecord) {
    ink::TypeRegistry& registry = ink::TypeRegistry::Instance();
    ink::RegisterUITypes(registry);
    RegisterMenusTypes(registry);
    const std::filesystem::path previousRoot = ink::Resources::Root();
    ink::Resources::SetRoot(INKFIRE_MENUS_TEST_CONTENT);
    ink::ContentLoader loader(registry);
    ink::World world;
    world.SetContent(&loader);
    // The record starts at map 3 although there are no maps, so neither browse button may wrap or
    // clamp it.
    UIMultiplayerCreateGame::Info = std::make_shared<MultiplayerMatchInfo>(3, 6, false, true);
    ASSERT_TRUE(world.LoadSceneNow("SetUpWithoutMaps"));
    world.Frame(1.0f / 60.0f);
    auto* panel = world.FindObjectOfType<UIMultiplayerCreateGame>();
    ASSERT_TRUE(panel);
    panel->OnButtonNextMap();
    panel->OnButtonPreviousMap();
    panel->OnInputSettings();
    panel->OnButtonStartGame();
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(UIMultiplayerCreateGame::Info->MapIndex, 3);
    EXPECT_EQ(UIMultiplayerCreateGame::Info->MaxPlayers, 6);
    EXPECT_FALSE(UIMultiplayerCreateGame::Info->CycleMaps);
    EXPECT_TRUE(UIMultiplayerCreateGame::Info->AddBots);
    // Info is static and would otherwise carry this record into later tests.
    UIMultiplayerCreateGame::Info = nullptr;
    ink::Resources::SetRoot(previousRoot);
}

}  // namespace
