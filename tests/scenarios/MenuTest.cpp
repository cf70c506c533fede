/*
 * Drives the real menu scene through taps, keys, axes and frames, then compares what is on screen
 * with the settings store, GameModel and StoreRegistry. Tests usually write the stored state
 * first, load the scene with OpenMenu so that it reads that state, and then act by entity path as
 * a player would. Several tests loop over a table of cases within one fixture, so the cases share
 * one settings store and each must set or delete the keys it depends on. Some also follow the
 * menu's choices out into a match scene, or play a hand-written replay and come back. State held
 * in statics outlives a scene, and SetUp and TearDown reset the part of it that would leak between
 * tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Settings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/PurchaseService.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "game/flow/ReplayLibrary.h"
#include "game/menus/IAPPopupWindow.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuToast.h"
#include "game/menus/NotificationWindow.h"
#include "game/menus/UIMultiplayer.h"
#include "game/menus/UIMultiplayerCreateGame.h"
#include "game/model/StoreRegistry.h"
#include "game/player/ScrollingUVs.h"
#include "game/player/StickmanController.h"
#include "game/player/StickmanCustomizationVisuals.h"
#include "game/services/MoreAppsButton.h"
#include "tests/scenarios/GameFixture.h"

namespace {

// The four prefixes end in a slash so that a child's name can be appended. Checks on a panel
// itself spell its path out without the slash.
const std::string MAIN = "Screens/PanelMain/";
const std::string LEVELS = "Screens/PanelLevels/";
const std::string STORE = "Screens/PanelStore/";
const std::string SETUP = "Screens/PanelCreateGame/";
// Starts at the scene's root figure, for World().Find. The player in a match carries the same path
// from Body down, which is how the match test finds its socket.
constexpr const char* HAT_SOCKET = "MenuFigure/Body/Hips/Spine/Neck/Head/HatSocket";

// The real menu scene, headless, on a fresh settings store unless a test says otherwise.
class MenuTest : public GameFixture {
protected:
    // The set-up choices and the quit request are static, so they would carry over from an earlier
    // test in the same process. With Info null, the match set-up starts from its defaults, and a
    // test may assert that no quit has been requested yet.
    void SetUp() override {
        GameFixture::SetUp();
        UIMultiplayerCreateGame::Info = nullptr;
        ink::Application::ResetQuit();
    }
    // Takes away a purchase service that a test installed, so that a store which refuses does not
    // serve the tests that follow.
    void TearDown() override {
        ink::PurchaseService::SetCurrent(nullptr);
        UIMultiplayerCreateGame::Info = nullptr;
        ink::Application::ResetQuit();
        GameFixture::TearDown();
    }

    // The menu as a player who has accepted the privacy policy sees it; a new player meets the
    // policy over it first.
    void OpenMenu() {
        // Must be stored before the scene loads; otherwise the policy stands over the panels the
        // tests tap.
        ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
        // A failed ASSERT here leaves only this helper, not the test that called it, so the checks
        // after the call still run and may fail as well.
        ASSERT_TRUE(World().LoadSceneNow("Menu"));
        Run(0.1f);
    }
    void OpenStore() {
        Tap(MAIN + "Customise");
        Run(0.1f);
        ASSERT_TRUE(IsShown("Screens/PanelStore"));
    }
    // A missing entity gives a text that names its path, so a comparison fails with a readable
    // message instead of a null access. An entity that exists must carry a Text component, as its
    // result is used directly.
    std::string Text(const std::string& path) {
        ink::Entity* e = Hud(path);
        return e ? e->GetComponent<ink::Text>()->GetText() : "<missing " + path + ">";
    }
    // Which of the three alternative buttons of a store row is shown.
    std::string Choice(const std::string& row) {
        // Joins the kinds that are shown, so one comparison also proves the other two hidden:
        // "Buy" means Buy alone, "SelectBuy" would mean two at once, and an empty result none. For
        // row "Hat" and kind "Buy" the path is Screens/PanelStore/Hat/HatBuy.
        std::string shown;
        for (const char* kind : {"Select", "Selected", "Buy"}) {
            if (IsShown(STORE + row + "/" + row + kind)) {
                shown += kind;
            }
        }
        return shown;
    }
    ink::Entity* WornHat() {
        ink::Entity* socket = World().Find(HAT_SOCKET);
        if (!socket) {
            return nullptr;
        }
        // A hat that has been replaced can still be among the children while it waits to be
        // destroyed, so the first one not being destroyed counts as the worn one.
        for (ink::Entity* hat : socket->Children()) {
            if (!hat->IsDestroying()) {
                return hat;
            }
        }
        return nullptr;
    }
    std::string WornHatName() {
        ink::Entity* hat = WornHat();
        return hat ? hat->Name() : "none";
    }
    // A head without a material reads as -1 in each channel, which no ordinary colour has, so it
    // cannot pass for one of the store's colours.
    glm::vec4 HeadColour() {
        auto* head =
            World().Find("MenuFigure/Body/Hips/Spine/Neck/Head")->GetComponent<ink::MeshRenderer>();
        return head->SharedMaterial() ? head->SharedMaterial()->Color() : glm::vec4(-1.0f);
    }
    // Null when nothing has the focus, so tests assert it before they dereference it.
    ink::Selectable* Focused() { return World().GetSystem<ink::UISystem>()->Focused(); }

    // Keeps in the data folder a best run of `place` that began as `start`: `frames` frames of
    // 1/40 s (not the fixture's frame time) in which the player walks forward from the tenth.
    void KeepBestRun(const std::string& place, const std::string& start, int frames,
                     const std::string& content = ink::Resources::ContentVersion()) {
        const std::filesystem::path folder = ReplayLibrary::InDataFolder();
        ASSERT_FALSE(folder.empty());
        std::filesystem::create_directories(folder);
        // The name is what BestRun looks up: place "survival-1" gives best-survival-1.replay. A
        // second call for the same place overwrites the first file. The stream closes when the
        // method returns, so the file is complete before a menu is opened on it.
        std::ofstream out(folder / ("best-" + place + ".replay"));
        out << "inkfire-replay 1\nseed 4\ncontent " << content << "\nstart " << start << '\n';
        for (int f = 0; f < frames; ++f) {
            out << "frame 0.025 1280 720\n";
            // Counted from 0, so ten frames pass without input. The axis is written once and not
            // written back to 0, and the watching test relies on the walk going on to the end of
            // the run.
            if (f == 10) {
                out << "@0 0 axis Vertical 1\n";
            }
        }
    }
};

struct LevelsCase {
    const char* what;
    int stored;  // -1: never written
    int green;   // the level shown as the one to play
};

// The store pages the game sends players to name it by the identifier the app gives it.
TEST_F(MenuTest, TheRunNamesTheGameAsTheStoresKnowIt) {
    EXPECT_EQ(ink::Application::Identifier(), "com.inkfire.stickman");
}

// The stored level is brought into 1 to 20 before it is shown: 0 gives 1 and 99 gives 20. With 7
// stored, levels 1 to 6 are open but not green, 7 is green, and 8 to 20 are grey with a lock.
TEST_F(MenuTest, LevelButtonsLockWhatIsAheadAndMarkTheLevelToPlay) {
    const LevelsCase cases[] = {
        {"fresh installation", -1, 1},
        {"half way", 7, 7},
        {"all open", 20, 20},
        {"stored below the range", 0, 1},
        {"stored beyond the range", 99, 20},
    };
    for (const LevelsCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored >= 0) {
            ink::Settings::Current().SetInt("LEVEL_UNLOCKED", c.stored);
        } else {
            // The rows share one store, so a row that stands for a fresh installation has to
            // remove the key rather than count on its absence.
            ink::Settings::Current().DeleteKey("LEVEL_UNLOCKED");
        }
        OpenMenu();
        Tap(MAIN + "Levels");
        Frame();
        ASSERT_TRUE(IsShown("Screens/PanelLevels"));
        for (int n = 1; n <= 20; ++n) {
            SCOPED_TRACE(n);
            ink::Entity* button = Hud(LEVELS + "List/Content/Level" + std::to_string(n));
            const glm::vec4 colour = button->GetComponent<ink::Image>()->Color();
            if (n > c.green) {
                EXPECT_EQ(colour, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
                // Locked means that the Button component is absent, not merely that it is
                // disabled.
                EXPECT_EQ(button->GetComponent<ink::Button>(), nullptr)
                    << "a locked level cannot be pressed";
                EXPECT_TRUE(IsShown(LEVELS + "List/Content/Level" + std::to_string(n) + "/Lock"));
            } else {
                EXPECT_NE(button->GetComponent<ink::Button>(), nullptr);
                // Compares two truths, so it fails both when the level to play is not green and
                // when another open level is.
                EXPECT_EQ(colour == glm::vec4(0, 1, 0, 1), n == c.green);
            }
        }
        // The keyboard and gamepad start on the level to play.
        const ink::Entity* current = Hud(LEVELS + "List/Content/Level" + std::to_string(c.green));
        ASSERT_TRUE(Focused());
        EXPECT_EQ(&Focused()->GetEntity(), current);
        // Tapping a locked level starts nothing.
        if (c.green < 20) {
            Tap(LEVELS + "List/Content/Level" + std::to_string(c.green + 1));
            EXPECT_EQ(World().ActiveSceneName(), "Menu");
        }
        // The level to play starts by touch.
        Tap(LEVELS + "List/Content/Level" + std::to_string(c.green));
        // The match is left running here; the next row's OpenMenu loads the menu over it, which
        // also makes the list read the newly stored level.
        EXPECT_EQ(World().ActiveSceneName(), "GameLevels");
        EXPECT_EQ(GameModel::LevelIndex, c.green);
    }
}

TEST_F(MenuTest, AWonLevelShowsItsBestTime) {
    ink::Settings::Current().SetInt("LEVEL_UNLOCKED", 4);
    // 83.4 seconds is one minute and 23.4 seconds, and the fraction is dropped: "1:23". The level
    // number follows the key's name directly. Level 3 is open as well, since 4 is stored, but has
    // no time, so being open is not enough to show one.
    ink::Settings::Current().SetFloat("LEVEL_BEST_TIME2", 83.4f);
    ink::Settings::Current().DeleteKey("LEVEL_BEST_TIME1");
    OpenMenu();
    Tap(MAIN + "Levels");
    Frame();
    const std::string best2 = LEVELS + "List/Content/Level2/Best";
    ASSERT_TRUE(IsShown(best2));
    EXPECT_EQ(Hud(best2)->GetComponent<ink::Text>()->GetText(), "BEST 1:23");
    EXPECT_FALSE(IsShown(LEVELS + "List/Content/Level1/Best")) << "not won: no time";
    EXPECT_FALSE(IsShown(LEVELS + "List/Content/Level3/Best"));
}

TEST_F(MenuTest, TheLevelListGlidesToThePlayersLevel) {
    ink::Settings::Current().SetInt("LEVEL_UNLOCKED", 17);
    OpenMenu();
    Run(2.0f);
    Tap(MAIN + "Levels");
    // Measured right after the tap, with no further Run, so the level has to be in view as the
    // list opens and not only once a glide has ended. The centre is what is compared, so a button
    // cut by the view's edge still passes.
    const float level = ink::UIRect::RectOf(*Hud(LEVELS + "List/Content/Level17")).Centre().y;
    const ink::ScreenRect view = ink::UIRect::RectOf(*Hud(LEVELS + "List"));
    EXPECT_GT(level, view.min.y) << "the level to play is inside the view";
    EXPECT_LT(level, view.max.y);
}

// Keys and pads steer the list: the focused level is always in sight, also while the list is
// still gliding to the player's level when it opens.
TEST_F(MenuTest, TheLevelListFollowsTheFocus) {
    ink::Settings::Current().SetInt("LEVEL_UNLOCKED", 20);
    OpenMenu();
    Tap(MAIN + "Levels");
    const ink::ScreenRect view = ink::UIRect::RectOf(*Hud(LEVELS + "List"));
    // Checks the vertical extent alone, with half a pixel of slack for rounding. Returning an
    // AssertionResult instead of a bool lets the failure name the focused button that was out of
    // sight.
    auto inSight = [&] {
        const ink::Selectable* focus = runtime->UI().Focused();
        if (!focus) {
            return testing::AssertionFailure() << "nothing focused";
        }
        const ink::ScreenRect r = ink::UIRect::RectOf(focus->GetEntity());
        if (r.min.y < view.min.y - 0.5f || r.max.y > view.max.y + 0.5f) {
            return testing::AssertionFailure() << focus->GetEntity().Name() << " is out of sight";
        }
        return testing::AssertionSuccess();
    };
    // One push of the stick: held for one frame and released for the next. Without the release,
    // the following call would continue the same push instead of making a new one.
    auto move = [&](float vertical) {
        source.next.SetAxis("Vertical", vertical);
        Frame();
        source.next.SetAxis("Vertical", 0.0f);
        Frame();
    };
    EXPECT_TRUE(inSight());
    // Each push moves the focus by one row of four levels: 20, 16, 12, 8, 4.
    for (int i = 0; i < 4; ++i) {  // up to level 4, at the top of the list
        move(1.0f);
        EXPECT_TRUE(inSight()) << "after " << i + 1 << " up";
    }
    // Long enough for a glide begun at opening to play out. The focus is no longer on the player's
    // level by now, so a glide that still headed there would carry the list away from it.
    Run(3.0f);
    EXPECT_TRUE(inSight()) << "the glide took the list away from the focus";
    for (int i = 0; i < 4; ++i) {
        move(-1.0f);
        EXPECT_TRUE(inSight()) << "after " << i + 1 << " down";
    }
}

struct LevelStartCase {
    int argument;
    int started;
};

// Calls the handlers directly, because the arguments out of range have no button to tap. Levels
// run from 1 to 20, so 0 and -3 become 1 and 21 becomes 20. Locations run from 0 to 5, so -1
// becomes 0 while 6 and 1000 become 5.
TEST_F(MenuTest, MatchHandlersTakeTheNearestRealLevelOrLocation) {
    // Spelling the type out on the first element gives the braced list its element type; the
    // others can then stay bare pairs.
    for (const LevelStartCase& c : {LevelStartCase{5, 5}, {0, 1}, {-3, 1}, {21, 20}}) {
        SCOPED_TRACE(c.argument);
        OpenMenu();
        // An entity that happens to be at hand, put on the list so that the check for an empty
        // list has something to prove.
        GameModel::AddEnemy(World().Find("MenuFigure"));
        World().FindObjectOfType<MainMenuController>()->OnButtonLoadLevel(c.argument);
        // The loading panel, the level index and the cleared list are checked before the next
        // frame, as the handler settles them itself. The scene is checked after that frame, once
        // the load has taken place.
        EXPECT_TRUE(IsShown("Screens/PanelLoading"));
        EXPECT_EQ(GameModel::LevelIndex, c.started);
        EXPECT_TRUE(GameModel::EnemiesList->empty()) << "the last level's threats are forgotten";
        Frame();
        EXPECT_EQ(World().ActiveSceneName(), "GameLevels");
    }
    for (const LevelStartCase& c : {LevelStartCase{3, 3}, {-1, 0}, {6, 5}, {1000, 5}}) {
        SCOPED_TRACE(c.argument);
        OpenMenu();
        World().FindObjectOfType<MainMenuController>()->OnButtonSurvival(c.argument);
        Frame();
        EXPECT_EQ(World().ActiveSceneName(), "Survival");
        EXPECT_EQ(GameModel::LevelIndexSurvival, c.started);
    }
}

struct RevealCase {
    const char* what;
    int starsInHell;
    int levelUnlocked;
    bool revealed;
};

// Either condition is enough: one star at survival index 3, or level 10. A button that is revealed
// wears its tag on the first visit and has lost it on the second.
TEST_F(MenuTest, ProgressRevealsFireWarsOnceWithANewTag) {
    const RevealCase cases[] = {
        {"fresh", 0, 1, false},
        {"a star in Hell", 1, 1, true},
        {"level 10 reached", 0, 10, true},
        {"nearly", 0, 9, false},
    };
    for (const RevealCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The tag, the stars and the level are all written anew for each row. The last row goes
        // from level 10 back to 9 and must hide the button again, so it relies on the setters
        // accepting a lower value.
        ink::Settings::Current().DeleteKey("TAG_NEWFireWars");
        GameModel::SetStarsSurvivalLevel(3, c.starsInHell);
        GameModel::SetLevelUnlocked(c.levelUnlocked);
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(visit);
            OpenMenu();
            EXPECT_EQ(IsShown(MAIN + "Locations/Location5"), c.revealed);
            EXPECT_EQ(IsShown(MAIN + "Locations/Location5Locked"), !c.revealed)
                << "the padlocked tile stands in for the button until it shows";
            if (c.revealed) {
                EXPECT_EQ(IsShown(MAIN + "Locations/Location5/New"), visit == 0);
                // The default of -1 tells a tag stored as 0 from one that was never stored.
                EXPECT_EQ(ink::Settings::Current().GetInt("TAG_NEWFireWars", -1), 0);
            } else {
                EXPECT_FALSE(ink::Settings::Current().HasKey("TAG_NEWFireWars"))
                    << "a hidden button leaves its tag for the visit that reveals it";
            }
        }
    }
}

struct LockedCase {
    std::string tile;
    const char* name;
    const char* hint;
    const char* tapped;
};

// A tile that progress has not opened yet names what it is and what opens it, with the padlock
// clear of the words; a tap says how to open it for a moment and leaves the focus alone.
TEST_F(MenuTest, ALockedTileSaysWhatItIsAndATapSaysHowToOpenIt) {
    OpenMenu();
    const LockedCase cases[] = {
        {MAIN + "Locations/Location5Locked", "FIRE WARS", "A STAR IN HELL OR LEVEL 10",
         "Fire Wars opens with a star in Hell, or on reaching level 10."},
        {MAIN + "CustomMatchLocked", "CUSTOM MATCH", "A STAR IN NORMAL OR LEVEL 3",
         "The custom match opens with a star in Normal, or on reaching level 3."},
    };
    for (const LockedCase& c : cases) {
        SCOPED_TRACE(c.tile);
        ASSERT_TRUE(IsShown(c.tile));
        EXPECT_EQ(Text(c.tile + "/Name"), c.name);
        EXPECT_EQ(Text(c.tile + "/Hint"), c.hint);
        const ink::ScreenRect lock = ink::UIRect::RectOf(*Hud(c.tile + "/Lock"));
        for (const char* words : {"/Name", "/Hint"}) {
            const ink::ScreenRect r = ink::UIRect::RectOf(*Hud(c.tile + words));
            // Two rectangles that do not overlap give an intersection whose max is at or below its
            // min on at least one axis. Edges that merely touch count as clear.
            const ink::ScreenRect both = lock.Intersect(r);
            EXPECT_TRUE(both.max.x <= both.min.x || both.max.y <= both.min.y)
                << "the padlock covers " << words;
        }
        const ink::Selectable* focused = runtime->UI().Focused();
        Tap(c.tile);
        EXPECT_EQ(runtime->UI().Focused(), focused) << "the tap moved the focus";
        ASSERT_TRUE(IsShown("Toast/Line"));
        EXPECT_EQ(Text("Toast/Line/Text"), c.tapped);
        // Waits just past the toast's own time, which also clears the line before the next tile is
        // tapped, so that the next text checked comes from the new tap.
        Run(MenuToast::DEFAULT_SECONDS + 0.1f);
        EXPECT_FALSE(IsShown("Toast/Line"));
    }
    // The shop on the web is not the game's own store: it says what it sells.
    EXPECT_NE(Text(MAIN + "UIPromotions/Merch/Label").find("MERCH"), std::string::npos);
}

TEST_F(MenuTest, TheFigureHoldsARestingGunThatTheSeedRepeats) {
    const std::set<std::string> resting = {"Pistol1", "Pistol2", "MachineGun", "Shotgun",
                                           "Ak47",    "Uzi",     "M16"};
    std::vector<std::string> first;
    // The advert service starts once per run and draws on the generator as it does: start it
    // before the passes so both see the menus of a run already under way.
    OpenMenu();
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass plays as a fresh run: the more-games button joins the draws from the fourth
        // menu of a run on, as it would in a second run's menus.
        MoreAppsButton::ResetRun();
        // Collected in seed order, so the two passes are compared seed by seed and not only by
        // which guns turned up.
        std::vector<std::string> shown;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            // Seeded before the scene loads, because the gun is drawn during the load. The time
            // scale is stopped on purpose, to show that loading the menu sets it back to 1.
            ink::Random::Seed(seed);
            ink::Time::SetTimeScale(0.0f);
            OpenMenu();
            EXPECT_EQ(ink::Time::TimeScale(), 1.0f) << "the menu runs at normal speed";
            ink::Entity* weapons = World().Find(
                "MenuFigure/Body/Hips/Spine/UpperArmR/LowerArmR/HandR/WeaponSocket/Weapons");
            // Joins the names of the weapons whose model is active. No gun gives an empty text and
            // two give something like "UziM16"; neither is in the set, so the check also proves
            // that exactly one is held.
            std::string held;
            for (ink::Entity* weapon : weapons->Children()) {
                if (ink::Entity* model = weapon->Find("Model"); model && model->ActiveSelf()) {
                    held += weapon->Name();
                }
            }
            EXPECT_EQ(resting.count(held), 1u) << "seed " << seed << " shows " << held;
            shown.push_back(held);
        }
        if (pass == 0) {
            first = shown;
        } else {
            EXPECT_EQ(shown, first);
        }
    }
}

// Opening the store must leave the keys for colours 0 to 5 at 1 and those for 6 to 13 unset or 0.
// Taking the free hat goes through the ordinary buy button: it becomes owned, selected and worn at
// once, and the balance stays at 0.
TEST_F(MenuTest, AFreshStoreOwnsTheFirstSixColoursAndSellsHatsFromNothing) {
    OpenMenu();
    OpenStore();
    for (int color = 0; color < 14; ++color) {
        EXPECT_EQ(ink::Settings::Current().GetInt("COLOR_PURCHASED" + std::to_string(color), 0),
                  color < 6 ? 1 : 0)
            << color;
    }
    EXPECT_EQ(Choice("Color"), "Selected");
    EXPECT_EQ(Text(STORE + "Color/Name"), "INK");
    // A free hat reads as free: no coin by its price, GET rather than BUY.
    EXPECT_EQ(Choice("Hat"), "Buy");
    EXPECT_EQ(Text(STORE + "Hat/Price"), "FREE");
    EXPECT_FALSE(IsShown(STORE + "Hat/Coin"));
    EXPECT_EQ(Text(STORE + "Hat/HatBuy/Caption"), "GET");
    EXPECT_EQ(Text(STORE + "Coins/Amount"), "0");

    Tap(STORE + "Hat/HatBuy");
    EXPECT_EQ(Choice("Hat"), "Selected");
    EXPECT_TRUE(StoreRegistry::GetHatPurchased(0));
    EXPECT_EQ(StoreRegistry::PlayerHatlIndex(), 0);
    EXPECT_EQ(GameModel::Coins(), 0);
    EXPECT_EQ(WornHatName(), "Cap");
}

struct BuyCase {
    const char* what;
    int coins;
    // What another copy of the game left in the store file meanwhile; -1: nothing changed.
    int coinsInTheFile;
    bool bought;
    int left;
};

// The price is 500, so 499 is refused, 500 leaves 0 and 2600 leaves 2100. In the last row the file
// says 100 by the time of the tap: the purchase is refused, and the balance shown becomes 100
// rather than the 2600 the menu opened with.
TEST_F(MenuTest, BuyingTakesThePriceOrSaysTheCoinsAreShort) {
    for (const BuyCase& c : {BuyCase{"one coin short", 499, -1, false, 499},
                             BuyCase{"exactly the price", 500, -1, true, 0},
                             BuyCase{"more than the price", 2600, -1, true, 2100},
                             BuyCase{"spent by another copy first", 2600, 100, false, 100}}) {
        SCOPED_TRACE(c.what);
        // Undoes what an earlier row bought and puts colour 0 back on, as the row of colours opens
        // at the selected one. Six taps on Next then reach colour 6.
        ink::Settings::Current().DeleteKey("COLOR_PURCHASED6");
        StoreRegistry::SetPlayerMaterialIndex(0);
        GameModel::SetCoins(c.coins);
        OpenMenu();
        OpenStore();
        for (int i = 0; i < 6; ++i) {
            Tap(STORE + "Color/Next");
        }
        EXPECT_EQ(Text(STORE + "Color/Name"), "RAINBOW");
        EXPECT_EQ(Text(STORE + "Color/Price"), "500");
        EXPECT_TRUE(IsShown(STORE + "Color/Coin"));
        EXPECT_EQ(Text(STORE + "Color/ColorBuy/Caption"), "BUY");
        EXPECT_EQ(Choice("Color"), "Buy");
        if (c.coinsInTheFile >= 0) {
            // A second Settings object on the same path plays the other copy of the game. It
            // writes after the store panel has opened, so the running game has already shown the
            // old balance when the buy button is tapped.
            const std::unique_ptr<ink::Settings> other =
                ink::Settings::Open(ink::Settings::Current().Path());
            ASSERT_TRUE(other && other->SetInt(std::string(GameModel::COINS), c.coinsInTheFile));
        }
        Tap(STORE + "Color/ColorBuy");
        EXPECT_EQ(StoreRegistry::GetColorPurchased(6), c.bought);
        EXPECT_EQ(GameModel::Coins(), c.left);
        EXPECT_EQ(Text(STORE + "Coins/Amount"), std::to_string(c.left));
        EXPECT_EQ(StoreRegistry::PlayerMaterialIndex(), c.bought ? 6 : 0);
        EXPECT_EQ(Choice("Color"), c.bought ? "Selected" : "Buy");
        EXPECT_EQ(IsShown("Notification/Visuals"), !c.bought);
        if (!c.bought) {
            EXPECT_EQ(Text("Notification/Visuals/Card/Message"), "Not enough coins :(");
            EXPECT_TRUE(IsShown("Notification/Visuals/Card/Packs"));
            Tap("Notification/Visuals/Card/Ok");
        }
    }
}

// Each row runs round: forward from the last item comes to the first, back from the first to
// the last, and the figure tries each on.
TEST_F(MenuTest, BrowsingWrapsPastEitherEndOfEachRow) {
    OpenMenu();
    OpenStore();
    const UIMultiplayer* store = World().FindObjectOfType<UIMultiplayer>();
    ASSERT_NE(store, nullptr);
    for (const std::string row : {"Color", "Hat"}) {
        SCOPED_TRACE(row);
        const int count = row == "Color" ? store->ColorCount() : store->HatCount();
        ASSERT_GT(count, 2);
        const std::string first = Text(STORE + row + "/Name");
        std::set<std::string> seen{first};
        // One item is showing already, so count - 1 taps visit the whole row and end on its last
        // item. A name seen twice would leave the set smaller than count.
        for (int i = 1; i < count; ++i) {
            Tap(STORE + row + "/Next");
            seen.insert(Text(STORE + row + "/Name"));
        }
        ASSERT_EQ(seen.size(), size_t(count)) << "every item has a name of its own";
        const std::string last = Text(STORE + row + "/Name");
        // Gives the figure a frame to put on the browsed item before its look is noted for the
        // comparison after the wrap.
        Frame();
        const std::string lastHat = WornHatName();
        const glm::vec4 lastColour = HeadColour();
        Tap(STORE + row + "/Next");
        EXPECT_EQ(Text(STORE + row + "/Name"), first);
        Tap(STORE + row + "/Previous");
        EXPECT_EQ(Text(STORE + row + "/Name"), last);
        Frame();
        EXPECT_EQ(WornHatName(), lastHat);
        EXPECT_EQ(HeadColour(), lastColour);
    }
}

TEST_F(MenuTest, PurchasesAndSelectionsOutliveTheStoreTheMenuAndTheRun) {
    // The crown takes 2000 of the 3000, and ocean costs nothing because it is among the six
    // colours owned from the start, so 1000 must remain.
    GameModel::SetCoins(3000);
    OpenMenu();
    OpenStore();
    for (int i = 0; i < 8; ++i) {
        Tap(STORE + "Hat/Next");
    }
    Tap(STORE + "Hat/HatBuy");  // the crown, 2000
    for (int i = 0; i < 2; ++i) {
        Tap(STORE + "Color/Next");
    }
    Tap(STORE + "Color/ColorSelect");  // ocean, owned from the start
    ASSERT_EQ(GameModel::Coins(), 1000);
    const glm::vec4 ocean = HeadColour();

    for (const char* how : {"panel reopened", "menu reloaded", "game restarted"}) {
        SCOPED_TRACE(how);
        // Compared through std::string because == on two C strings would compare their addresses.
        if (how == std::string("panel reopened")) {
            Tap(STORE + "Back");
        } else if (how == std::string("game restarted")) {
            // Closing and opening the fixture's runtime stands for a new run of the game, so what
            // is checked afterwards has to come from the settings store. Reopening the panel, by
            // contrast, stays within the scene already loaded.
            Close();
            Open();
        }
        if (how != std::string("panel reopened")) {
            OpenMenu();
        }
        EXPECT_EQ(WornHatName(), "Crown") << "the menu figure wears the owned look";
        EXPECT_EQ(HeadColour(), ocean);
        OpenStore();
        EXPECT_EQ(Text(STORE + "Hat/Name"), "CROWN");
        EXPECT_EQ(Choice("Hat"), "Selected");
        EXPECT_EQ(Text(STORE + "Color/Name"), "OCEAN");
        EXPECT_EQ(Choice("Color"), "Selected");
        EXPECT_EQ(Text(STORE + "Coins/Amount"), "1000");
    }
}

TEST_F(MenuTest, LeavingTheStorePutsTheOwnedLookBack) {
    OpenMenu();
    EXPECT_EQ(WornHatName(), "none") << "no hat is owned yet";
    OpenStore();
    // Five steps from hat 0 reach the top hat, and one step back from colour 0 wraps to the last
    // colour. Neither is bought, so leaving the store has to take both off again.
    for (int i = 0; i < 5; ++i) {
        Tap(STORE + "Hat/Next");
    }
    Tap(STORE + "Color/Previous");
    Frame();
    EXPECT_EQ(WornHatName(), "TopHat") << "browsing tries the hat on";
    const glm::vec4 galaxy = HeadColour();
    for (const char* leave : {"back button", "back key"}) {
        SCOPED_TRACE(leave);
        if (leave == std::string("back button")) {
            Tap(STORE + "Back");
        } else {
            // The first round starts with the store still open from above; the second has to open
            // it again, and finds the row where the browsing stopped.
            OpenStore();
            Frame();
            EXPECT_EQ(WornHatName(), "TopHat") << "the browsed items come back with the store";
            PressKey(ink::Key::Escape);
        }
        Frame();
        EXPECT_TRUE(IsShown("Screens/PanelMain"));
        EXPECT_EQ(WornHatName(), "none");
        EXPECT_NE(HeadColour(), galaxy);
    }
}

TEST_F(MenuTest, ACoinPackAddsItsCoinsClosesTheWindowsAndNeverWrapsTheBalance) {
    struct PackCase {
        int before;
        const char* pack;
        int after;
    };
    // Pack2 adds 9000, as the row from 100 to 9100 shows. Added to a balance 10 below the largest
    // 32-bit value it would overflow, so the balance must stop at that value.
    const int max = std::numeric_limits<int32_t>::max();
    for (const PackCase& c : {PackCase{0, "Pack1", 4500}, PackCase{100, "Pack2", 9100},
                              PackCase{max - 10, "Pack2", max}}) {
        SCOPED_TRACE(c.after);
        GameModel::SetCoins(c.before);
        OpenMenu();
        OpenStore();
        Tap(STORE + "Coins/More");
        ASSERT_TRUE(IsShown("CoinPacks/Visuals"));
        EXPECT_EQ(&Focused()->GetEntity(), Hud("CoinPacks/Visuals/Card/Pack1"));
        Tap(std::string("CoinPacks/Visuals/Card/") + c.pack);
        EXPECT_EQ(GameModel::Coins(), c.after);
        EXPECT_EQ(Text(STORE + "Coins/Amount"), std::to_string(c.after));
        EXPECT_FALSE(IsShown("CoinPacks/Visuals"));
        EXPECT_FALSE(IsShown("Notification/Visuals"));
    }

    // From the short-of-coins message straight to a pack.
    GameModel::SetCoins(0);
    OpenMenu();
    OpenStore();
    // One step back from hat 0 wraps to the last hat. With the balance at 0, buying it brings up
    // the message that offers the packs.
    Tap(STORE + "Hat/Previous");
    Tap(STORE + "Hat/HatBuy");  // the propeller cap, 6000
    ASSERT_TRUE(IsShown("Notification/Visuals/Card/Packs"));
    Tap("Notification/Visuals/Card/Packs/Pack0");
    EXPECT_EQ(GameModel::Coins(), 500);
    EXPECT_FALSE(IsShown("Notification/Visuals"));
}

// Answers with failure from inside the call to Purchase, so the refusal has been handled by the
// time the tap returns.
class RefusingStore : public ink::PurchaseService {
public:
    void Purchase(const std::string&, Completion done) override { done(false); }
};

TEST_F(MenuTest, ARefusedPackGrantsNothing) {
    // Owned by the service slot from here on; TearDown clears it.
    ink::PurchaseService::SetCurrent(std::make_unique<RefusingStore>());
    GameModel::SetCoins(70);
    OpenMenu();
    OpenStore();
    Tap(STORE + "Coins/More");
    Tap("CoinPacks/Visuals/Card/Pack2");
    EXPECT_EQ(GameModel::Coins(), 70);
    EXPECT_EQ(Text(STORE + "Coins/Amount"), "70");
    EXPECT_FALSE(IsShown("CoinPacks/Visuals"));
}

// The back key takes away one layer at a time: the coin packs first, then the store panel, and on
// the main panel it brings up the quit prompt. A second press there closes the prompt instead of
// confirming it, so a quit is requested only by tapping Yes.
TEST_F(MenuTest, TheBackKeyClosesWhatIsOpenAndQuitsOnlyFromTheMainPanel) {
    OpenMenu();
    OpenStore();
    Tap(STORE + "Coins/More");
    PressKey(ink::Key::Escape);
    EXPECT_FALSE(IsShown("CoinPacks/Visuals"));
    EXPECT_TRUE(IsShown("Screens/PanelStore"));
    // The "Cancel" button must act as Escape does, so one step of the way back uses it.
    PressButton("Cancel");
    EXPECT_TRUE(IsShown("Screens/PanelMain"));
    EXPECT_FALSE(ink::Application::QuitRequested());
    // The main panel plays its "PanelMain" state from the start each time it comes back.
    const ink::CanvasGroup* fade = Hud("Screens/PanelMain")->GetComponent<ink::CanvasGroup>();
    // Checked straight after the return, while the fade has just begun; half a second later it
    // must have reached exactly 1.
    EXPECT_LT(fade->Alpha(), 1.0f);
    Run(0.5f);
    EXPECT_EQ(fade->Alpha(), 1.0f);
    for (const char* panel : {"Levels"}) {
        Tap(MAIN + panel);
        PressKey(ink::Key::Escape);
        EXPECT_TRUE(IsShown("Screens/PanelMain"));
        EXPECT_FALSE(ink::Application::QuitRequested());
    }
    PressKey(ink::Key::Escape);
    EXPECT_TRUE(IsShown("QuitPrompt")) << "the main panel asks first";
    EXPECT_FALSE(ink::Application::QuitRequested());
    PressKey(ink::Key::Escape);
    EXPECT_FALSE(IsShown("QuitPrompt"));
    Tap(MAIN + "Quit");
    Tap("QuitPrompt/Card/Yes");
    EXPECT_TRUE(ink::Application::QuitRequested());
}

TEST_F(MenuTest, TheKeyboardReachesEveryButtonOfEveryPanel) {
    GameModel::SetStarsSurvivalLevel(0, 1);  // reveals the custom match
    OpenMenu();
    // Expects the panel to be open. Notes where the focus lands after each Tab, then looks for
    // each button that is interactable and navigable among those stops. A null among them would
    // mean that the focus was lost on the way.
    auto reachable = [&](const std::string& panel) {
        std::vector<ink::Button*> buttons = Hud(panel)->GetComponentsInChildren<ink::Button>();
        std::set<const ink::Selectable*> seen;
        // Fields and toggles take Tab stops too, so the count allows well more than one press per
        // button: a panel with 5 buttons gets 19.
        for (size_t i = 0; i < 3 * buttons.size() + 4; ++i) {
            PressKey(ink::Key::Tab);
            seen.insert(Focused());
        }
        for (ink::Button* b : buttons) {
            if (b->Interactable() && b->Navigable()) {
                EXPECT_EQ(seen.count(b), 1u) << panel << ": " << b->GetEntity().Name();
            }
        }
        EXPECT_EQ(seen.count(nullptr), 0u);
    };
    reachable("Screens/PanelMain");
    ASSERT_TRUE(IsShown(MAIN + "CustomMatch"));
    // Arrow keys, then Submit, open the store from the main panel's first button.
    Tap(MAIN + "Customise");
    reachable("Screens/PanelStore");
    PressKey(ink::Key::Escape);
    Tap(MAIN + "CustomMatch");
    reachable("Screens/PanelCreateGame");
    PressKey(ink::Key::Escape);
    Tap(MAIN + "Levels");
    reachable("Screens/PanelLevels");
}

TEST_F(MenuTest, TheMatchSetUpKeepsItsChoicesAndStartsTheChosenMap) {
    GameModel::SetStarsSurvivalLevel(0, 1);
    OpenMenu();
    Tap(MAIN + "CustomMatch");
    Frame();
    // Both lambdas look the component up at each call. The menu is reloaded further down, and a
    // pointer kept from before would belong to the old scene.
    auto field = [&] { return Hud(SETUP + "Players/Field")->GetComponent<ink::InputField>(); };
    auto toggle = [&](const char* row) {
        return Hud(SETUP + row + "/Toggle")->GetComponent<ink::Toggle>();
    };
    EXPECT_EQ(Text(SETUP + "Map/Picture/Name"), "NORMAL");
    EXPECT_EQ(field()->GetText(), "4");
    EXPECT_TRUE(toggle("Cycle")->IsOn());
    EXPECT_TRUE(toggle("Bots")->IsOn());

    Tap(SETUP + "Map/Previous");
    EXPECT_EQ(Text(SETUP + "Map/Picture/Name"), "FIRE WARS") << "back from the first map";
    // Two steps back from map 0 wrap to 5, Fire Wars, and then reach 4, Water. That is the index
    // the match must start with at the end.
    Tap(SETUP + "Map/Previous");
    Tap(SETUP + "Bots/Toggle");
    // The field and the toggles write to Info as they change, with no need to press Start. Info is
    // static, so the choices outlast the panel and a reload of the menu.
    field()->SetText("7");
    EXPECT_EQ(UIMultiplayerCreateGame::Info->MaxPlayers, 7);
    EXPECT_FALSE(UIMultiplayerCreateGame::Info->AddBots);
    EXPECT_TRUE(UIMultiplayerCreateGame::Info->CycleMaps);

    for (const char* how : {"panel reopened", "menu reloaded"}) {
        SCOPED_TRACE(how);
        if (how == std::string("panel reopened")) {
            PressKey(ink::Key::Escape);
        } else {
            OpenMenu();
        }
        Tap(MAIN + "CustomMatch");
        Frame();
        EXPECT_EQ(Text(SETUP + "Map/Picture/Name"), "WATER");
        EXPECT_EQ(field()->GetText(), "7");
        EXPECT_FALSE(toggle("Bots")->IsOn());
        EXPECT_TRUE(toggle("Cycle")->IsOn());
        EXPECT_EQ(UIMultiplayerCreateGame::Info->MaxPlayers, 7) << "showing writes nothing back";
    }
    Tap(SETUP + "Start");
    Frame();
    EXPECT_EQ(World().ActiveSceneName(), "Survival");
    EXPECT_EQ(GameModel::LevelIndexSurvival, 4);
}

TEST_F(MenuTest, ThePlayerWearsTheOwnedLookInAMatch) {
    GameModel::SetCoins(7000);
    OpenMenu();
    OpenStore();
    // Twelve steps from hat 0 reach the halo. Buying it leaves too little for the last colour, so
    // that purchase is refused and only the hat changes so far.
    for (int i = 0; i < 12; ++i) {
        Tap(STORE + "Hat/Next");
    }
    Tap(STORE + "Hat/HatBuy");  // the halo
    Tap(STORE + "Color/Previous");
    Tap(STORE + "Color/ColorBuy");  // galaxy, too dear: the look stays ink
    Tap("Notification/Visuals/Card/Ok");
    // The first step wraps from the last colour back to 0, the second reaches colour 1, crimson,
    // which is owned from the start and can be selected without coins.
    Tap(STORE + "Color/Next");
    Tap(STORE + "Color/Next");
    Tap(STORE + "Color/ColorSelect");  // crimson
    const glm::vec4 crimson = HeadColour();
    ASSERT_TRUE(runtime->StartSurvival(0));
    Run(0.6f);
    // These handles test false once their window is destroyed with the menu scene, while
    // PlayerInstance must by now point at the match's player and not at the menu figure.
    EXPECT_FALSE(NotificationWindow::Instance) << "the menu's windows went with the menu";
    EXPECT_FALSE(IAPPopupWindow::Instance);
    ink::Entity* player = World().FindWithTag("Player").front();
    ASSERT_TRUE(StickmanCustomizationVisuals::PlayerInstance);
    EXPECT_EQ(&StickmanCustomizationVisuals::PlayerInstance->GetEntity(), player);
    ink::Entity* socket = player->Find("Body/Hips/Spine/Neck/Head/HatSocket");
    ASSERT_EQ(socket->Children().size(), 1u);
    EXPECT_EQ(socket->Children().front()->Name(), "Halo");
    for (const char* part :
         {"Body/Hips/Spine/Neck/Head", "Body/Hips/Spine", "Body/Hips/UpperLegL"}) {
        EXPECT_EQ(player->Find(part)->GetComponent<ink::MeshRenderer>()->SharedMaterial()->Color(),
                  crimson)
            << part;
    }
}

TEST_F(MenuTest, TheAnimatedColourLeavesNoDriftingLayersBehind) {
    OpenMenu();
    auto* figure = StickmanCustomizationVisuals::PlayerInstance.Get();
    ASSERT_TRUE(figure);
    ink::Entity* body = World().Find("MenuFigure/Body");
    // Counts the drifting layers below the body and leaves out those already being destroyed, so a
    // pair that has been replaced is not counted along with the new one.
    auto layers = [&] {
        size_t live = 0;
        for (const ScrollingUVs* s : body->GetComponentsInChildren<ScrollingUVs>(true)) {
            live += s->GetEntity().IsDestroying() ? 0 : 1;
        }
        return live;
    };
    auto* spine = World().Find("MenuFigure/Body/Hips/Spine")->GetComponent<ink::MeshRenderer>();
    const size_t renderers = 13;
    // Set twice on purpose: the second call must replace the first pair of layers, not add
    // another. With 13 renderers the count has to be 26, not 52.
    figure->SetPlayerMaterialVisuals(6);
    figure->SetPlayerMaterialVisuals(6);
    Frame();
    EXPECT_EQ(layers(), 2 * renderers) << "one pair on every renderer, the head included";
    EXPECT_EQ(spine->MaterialCount(), 2u);
    const glm::vec2 before = spine->GetMaterials()[1]->MainTextureOffset();
    Run(1.0f);
    // The second layer's shift is measured over one second and should be about -0.1. The first
    // layer is read as an absolute offset and should have gone about as far the other way.
    const glm::vec2 drift = spine->GetMaterials()[1]->MainTextureOffset() - before;
    EXPECT_NEAR(drift.x, -0.1f, 0.01f) << "the layers drift opposite ways";
    EXPECT_GT(spine->GetMaterials()[0]->MainTextureOffset().x, 0.09f);

    figure->SetPlayerMaterialVisuals(3);
    Frame();
    EXPECT_EQ(layers(), 0u);
    EXPECT_EQ(spine->MaterialCount(), 1u);

    // Indices the templates do not have change nothing.
    const glm::vec4 leaf = spine->SharedMaterial()->Color();
    // The templates cover indices 0 to 13, so 14 is the first one past the end and -1 lies before
    // the start. Both must leave the colour as it is, and an unknown hat must leave the head bare.
    figure->SetPlayerMaterialVisuals(14);
    figure->SetPlayerMaterialVisuals(-1);
    figure->SetHat(14);
    EXPECT_EQ(spine->SharedMaterial()->Color(), leaf);
    EXPECT_EQ(WornHatName(), "none");
}

TEST_F(MenuTest, EveryHatSitsOnTheHeadInEveryPose) {
    OpenMenu();
    auto* figure = StickmanCustomizationVisuals::PlayerInstance.Get();
    ASSERT_EQ(figure->HatCount(), 14);
    ink::Entity* head = World().Find("MenuFigure/Body/Hips/Spine/Neck/Head");
    std::set<std::string> names;
    for (int hat = 0; hat < 14; ++hat) {
        // Putting the same hat on twice must leave one in the socket. The count below takes in
        // hats still waiting to be destroyed, so a frame has to pass first.
        figure->SetHat(hat);
        figure->SetHat(hat);
        Frame();
        ink::Entity* socket = World().Find(HAT_SOCKET);
        ASSERT_EQ(socket->Children().size(), 1u) << "hat " << hat << " worn once";
        ink::Entity* worn = socket->Children().front();
        names.insert(worn->Name());
        for (const char* clip : {"Idle", "Run", "ShootRifle"}) {
            SCOPED_TRACE(worn->Name() + " " + clip);
            World()
                .Find("MenuFigure/Body/UpperBodyAnimation")
                ->GetComponent<ink::ClipAnimation>()
                ->Play(clip);
            Run(0.3f);
            // The offset from the head's centre is split along the head's own up direction, so the
            // check holds however a pose tilts the head. The dot product is the height and the
            // length of the cross product is the distance sideways: an offset of 0.1 up and 0.05
            // to the side passes both limits.
            const glm::vec3 centre = head->GetTransform().Position();
            const glm::vec3 up = head->GetTransform().Up();
            glm::vec3 sum(0.0f);
            const auto parts = worn->GetComponentsInChildren<ink::MeshRenderer>();
            ASSERT_FALSE(parts.empty());
            for (const ink::MeshRenderer* part : parts) {
                const glm::vec3 p = part->GetTransform().Position();
                EXPECT_LT(glm::distance(p, centre), 0.4f) << part->GetEntity().Name();
                sum += p;
            }
            const glm::vec3 mean = sum / float(parts.size());
            EXPECT_GT(glm::dot(mean - centre, up), 0.02f) << "above the head's middle";
            EXPECT_LT(glm::length(glm::cross(mean - centre, up)), 0.15f) << "centred on it";
        }
    }
    EXPECT_EQ(names.size(), 14u) << "fourteen different hats";
}

// One place with a kept run: the key it is stored under, the start line of its replay, and the way
// to its button in the menu.
struct WatchCase {
    const char* place;
    const char* start;
    const char* opens;   // the main panel's button that shows the place's button, or none
    const char* button;  // its "Watch best run"
    const char* scene;   // the match host the run plays in
};

TEST_F(MenuTest, WatchBestRunPlaysTheKeptRunToItsEndAndComesBackToItsButton) {
    const WatchCase cases[] = {
        {"survival-2", "survival 2", nullptr, "Screens/PanelMain/Locations/Location2/Watch",
         "Survival"},
        {"level-3", "level 3", "Levels", "Screens/PanelLevels/List/Content/Watch3", "GameLevels"},
    };
    // 120 frames of 0.025 s make a run of 3 seconds.
    constexpr int FRAMES = 120;
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.place);
        KeepBestRun(c.place, c.start, FRAMES);
        OpenMenu();
        if (c.opens) {
            Tap(MAIN + c.opens);
        }
        ASSERT_TRUE(IsShown(c.button));
        EXPECT_EQ(Text(std::string(c.button) + "/Caption"), "Watch best run");
        EXPECT_FALSE(IsShown(MAIN + "Locations/Location0/Watch")) << "no run kept there";
        EXPECT_FALSE(IsShown(LEVELS + "List/Content/Watch1"));

        Tap(c.button);
        EXPECT_TRUE(IsShown("Screens/PanelLoading")) << "the menu gives way to the run";
        Frame();
        ASSERT_EQ(World().ActiveSceneName(), c.scene);
        // Starts at 1 for the frame that loaded the match. The loop then makes 120 rounds, the
        // last of which runs the menu's first frame, so it ends at 121, that is FRAMES + 1. The
        // limit of twice FRAMES stops a playback that would not end.
        int frames = 1;
        glm::vec3 walkedFrom(0.0f);
        double watched = 0.0;
        for (; World().ActiveSceneName() == c.scene && frames < 2 * FRAMES; ++frames) {
            // The walk begins after ten frames, so by 30 the player is moving. The position noted
            // here is compared in the last round but one, while the match's player still exists.
            if (frames == 30) {
                ASSERT_TRUE(GameModel::Player) << "the match is under way";
                walkedFrom = GameModel::Player->GetTransform().Position();
            }
            if (frames == FRAMES - 1) {
                EXPECT_GT(glm::distance(GameModel::Player->GetTransform().Position(), walkedFrom),
                          1.0f)
                    << "the replay's input walks the player";
            }
            // Adds the time of the frame already run before it runs the next one. The menu's frame
            // at the end is therefore left out, and the sum covers exactly the run's 120 frames.
            watched += World().Time().unscaledDeltaTime;
            Frame();
        }
        EXPECT_EQ(frames, FRAMES + 1) << "every frame of the run, then the menu";
        EXPECT_NEAR(watched, FRAMES * 0.025, 1e-3) << "at the run's own frame times";
        ASSERT_EQ(World().ActiveSceneName(), "Menu");
        ASSERT_TRUE(Focused());
        EXPECT_EQ(&Focused()->GetEntity(), Hud(c.button)) << "back where the player was";
        EXPECT_TRUE(IsShown(c.button));
        // Clears the run away so that the next row opens a menu without it.
        std::filesystem::remove(*ReplayLibrary(ReplayLibrary::InDataFolder()).BestRun(c.place));
    }
}

TEST_F(MenuTest, APlaceWithoutAPlayableBestRunOffersNoneAndOtherContentSaysSo) {
    const std::string button = MAIN + "Locations/Location1/Watch";
    const std::string note = MAIN + "Locations/Location1/OtherVersion";
    OpenMenu();
    EXPECT_FALSE(IsShown(button));
    EXPECT_FALSE(IsShown(note));

    // An older game kept whole runs, from the first scene on: none is a match to watch.
    KeepBestRun("survival-1", "scene Privacy", 40);
    OpenMenu();
    EXPECT_FALSE(IsShown(button));
    EXPECT_FALSE(IsShown(note));

    // Overwrites the file above with one whose start does fit the place, so its content is all
    // that keeps it from being offered. The note now takes the button's place.
    KeepBestRun("survival-1", "survival 1", 40, "0000000000000000");
    OpenMenu();
    EXPECT_FALSE(IsShown(button));
    ASSERT_TRUE(IsShown(note));
    EXPECT_EQ(Text(note), "Best run made with another version");

    // Asked for all the same, it does not play.
    ink::Log::SetQuiet(true);
    ink::Application::WatchReplay(
        *ReplayLibrary(ReplayLibrary::InDataFolder()).BestRun("survival-1"));
    // Gives the request several frames in which a playback would have left the menu.
    Run(0.2f);
    ink::Log::SetQuiet(false);
    EXPECT_EQ(World().ActiveSceneName(), "Menu");
    EXPECT_NE(ink::Log::LastLine().find("recorded with other content"), std::string::npos)
        << ink::Log::LastLine();
}

}  // namespace
