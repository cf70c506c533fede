/*
 * Covers the promotion buttons and the development screenshots, using small scenes and the test's
 * own data folder. Button state is read both from the entity and from the static `IsActive`, and a
 * press is judged by the last address opened.
 */
#include "tests/game/services/ServicesFixture.h"

#include <fstream>

#include "engine/ui/Image.h"

using PromotionTest = ServicesFixture;

TEST_F(PromotionTest, MoreAppsAppearsFromTheFourthLoadOfARun) {
    GameModel::SetLevelUnlocked(1);
    for (int load = 1; load <= 5; ++load) {
        SCOPED_TRACE(load);
        Load("Promotions");
        // Loads 1 to 3 leave the button hidden; loads 4 and 5 show it.
        EXPECT_EQ(Active("Promotions/MoreApps"), load > 3);
        EXPECT_EQ(MoreAppsButton::IsActive, load > 3);
    }
    const std::string glyph = At("Promotions/MoreApps")->GetComponent<ink::Image>()->Glyph();
    EXPECT_TRUE(glyph == "A" || glyph == "B") << glyph;
    MoreAppsButton::Instance->OnPressMoreApps();
    EXPECT_EQ(ink::Application::LastOpenedURL(), "https://example.test/app/com.example.other");
}

TEST_F(PromotionTest, MerchWithoutAnAddressForEveryPictureStaysHidden) {
    Load("Promotions");
    EXPECT_FALSE(Active("Promotions/Merch"));
    EXPECT_FALSE(MerchButton::IsActive);
    // The last address may come from an earlier test, so it is compared with itself and not with
    // an empty string.
    const std::string before = ink::Application::LastOpenedURL();
    MerchButton::Instance->OnPressMerch();
    EXPECT_EQ(ink::Application::LastOpenedURL(), before);
}

TEST_F(PromotionTest, ScreenshotsNumberOnFromTheFolderAndOnlyInDevelopmentRuns) {
    ink::Application::SetPersistentDataPath(dataDir.string());
    // Only Screens0 and Screens7 fit the number pattern, so the next is 7 + 1 = 8; the 12 in
    // Screens12x.png does not count.
    for (const char* name : {"Screens0.png", "Screens7.png", "Screens12x.png", "notes.png"}) {
        std::ofstream(dataDir / name) << "x";
    }
    Load("Empty");
    EXPECT_FALSE(ScreenShotMaker::CaptureScreenshot()) << "a device takes none";

    ink::Application::SetEditor(true);
    EXPECT_EQ(ScreenShotMaker::CaptureScreenshot(), (dataDir / "Screens8.png").string());
    Run(0.05f);
    EXPECT_FALSE(ScreenShotMaker::CaptureScreenshot()) << "too soon after the last";
    Load("Empty");  // a new scene does not hold the next one back
    Run(0.1f);
    EXPECT_EQ(ScreenShotMaker::CaptureScreenshot(), (dataDir / "Screens9.png").string());
}
