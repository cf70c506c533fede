/*
 * Stores a star count for location 2, loads the scene with its button, and reads the slot colours
 * back as a string of letters to compare with the expected one. A case gets its own in-memory
 * settings and world, while the type registry, content root and loader serve all the cases.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITypes.h"
#include "game/menus/MenusTypes.h"
#include "game/model/GameModel.h"

namespace {

struct StarsCase {
    int stored;
    const char* slots;  // F full, E empty
};

// A location button with three star slots, as tests/game/menus/content/scenes/LocationButton.json
// wires it, for location 2.
TEST(MenuButtonSurvivalGame, TheSlotsShowTheStoredStarsOfTheirLocation) {
    ink::TypeRegistry& registry = ink::TypeRegistry::Instance();
    ink::RegisterUITypes(registry);
    RegisterMenusTypes(registry);
    const std::filesystem::path previousRoot = ink::Resources::Root();
    ink::Resources::SetRoot(INKFIRE_MENUS_TEST_CONTENT);
    ink::ContentLoader loader(registry);

    // Slot n is full when n is below the stored count: 2 fills slots 0 and 1, 7 fills all three,
    // and -1 fills none.
    for (const StarsCase& c : {StarsCase{2, "FFE"}, StarsCase{0, "EEE"}, StarsCase{3, "FFF"},
                               StarsCase{7, "FFF"}, StarsCase{-1, "EEE"}}) {
        SCOPED_TRACE(c.stored);
        ink::Settings::SetCurrent(ink::Settings::InMemory());
        // The stars are stored before the scene loads, and one frame later the button must have
        // read them.
        GameModel::SetStarsSurvivalLevel(2, c.stored);
        GameModel::SetStarsSurvivalLevel(1, 3);  // another location's stars do not count
        ink::World world;
        world.SetContent(&loader);
        ASSERT_TRUE(world.LoadSceneNow("LocationButton"))
            << (loader.LastError() ? loader.LastError()->Text() : "");
        world.Frame(1.0f / 60.0f);
        // LastLine keeps just the latest message, so nothing may log after the button does.
        EXPECT_NE(ink::Log::LastLine().find("starsCount = " + std::to_string(c.stored)),
                  std::string::npos)
            << ink::Log::LastLine();

        const glm::vec4 full(1.0f, 0.8f, 0.1f, 1.0f);
        std::string shown;
        for (const char* slot : {"0", "1", "2"}) {
            const ink::Image* image =
                world.Find("Canvas/Location2")->Find(slot)->GetComponent<ink::Image>();
            EXPECT_EQ(image->Shape(), ink::ImageShape::Star);
            // The colour must match exactly; any other counts as empty.
            shown += image->Color() == full ? 'F' : 'E';
        }
        EXPECT_EQ(shown, c.slots);
        world.LoadSceneNow("Empty");
    }
    ink::Settings::SetCurrent(nullptr);
    ink::Resources::SetRoot(previousRoot);
}

}  // namespace
