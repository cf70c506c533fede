/*
 * Drives the global GameModel and reads back what the survival HUD shows. HudTest loads a small
 * test scene for each test; some views answer a model event at once, while others are read after a
 * frame has run. Model, settings, content root and type registry are shared by the whole process,
 * so SetUp puts the model into a known state before the scene loads, and TearDown clears the
 * settings and restores the root. The time formats and the opacity formula are tested as plain
 * functions, without a scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "game/model/GameModel.h"
#include "game/model/ModelTypes.h"
#include "game/model/PlayerOptions.h"
#include "game/ui/BloodScreen.h"
#include "game/ui/GameOverUI.h"
#include "game/ui/GameUIView.h"
#include "game/ui/HudFormat.h"
#include "game/ui/UiTypes.h"
#include "game/world/WorldTypes.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct FormatCase {
    float seconds;
    const char* text;
};

TEST(HudFormat, TimesReadWithOneRoundedDecimal) {
    // Rounding may carry into the whole part, as 7.96 to 8.0, and a half goes up, as 0.05 to 0.1.
    // Minutes are not split off: 125 stays 125.0.
    for (const FormatCase& c :
         {FormatCase{7.96f, "8.0"}, FormatCase{0.0f, "0.0"}, FormatCase{61.27f, "61.3"},
          FormatCase{0.04f, "0.0"}, FormatCase{0.05f, "0.1"}, FormatCase{125.0f, "125.0"}}) {
        EXPECT_EQ(FormatSeconds(c.seconds), c.text) << c.seconds;
    }
}

TEST(HudFormat, LevelTimesReadAsMinutesAndWholeSeconds) {
    // The time is rounded to whole seconds before it is split, so 59.5 becomes 60 and reads 1:00,
    // not 0:60. There is no hour field: 3725 is 62 * 60 + 5 and reads 62:05. Negative times read
    // as zero.
    for (const FormatCase& c :
         {FormatCase{0.0f, "0:00"}, FormatCase{8.4f, "0:08"}, FormatCase{59.5f, "1:00"},
          FormatCase{83.49f, "1:23"}, FormatCase{600.0f, "10:00"}, FormatCase{3725.0f, "62:05"},
          FormatCase{-3.0f, "0:00"}}) {
        EXPECT_EQ(FormatClock(c.seconds), c.text) << c.seconds;
    }
}

// The survival HUD as tests/game/ui/content/scenes/Hud.json wires it, at the start of a match.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        ink::TypeRegistry& registry = ink::TypeRegistry::Instance();
        // The loader creates components by their registered names, so all types must be known
        // before the scene loads.
        ink::RegisterAnimTypes(registry);
        ink::RegisterUITypes(registry);
        RegisterModelTypes(registry);
        RegisterWorldTypes(registry);
        RegisterUiTypes(registry);
        _previousRoot = ink::Resources::Root();
        ink::Resources::SetRoot(INKFIRE_UI_TEST_CONTENT);
        // A fresh store for each test: high scores, stars and options set by one do not reach the
        // next.
        ink::Settings::SetCurrent(ink::Settings::InMemory());

        // StartGame comes first so that the values set below it have the last word.
        GameModel::StartGame();
        GameModel::ActiveWeapon = WeaponTypes::None;
        GameModel::Ammo = 0.0f;
        GameModel::GrenadeCount = 0;
        // Survival level 0 is also the one the game over test stores its best stars for.
        GameModel::LevelIndexSurvival = 0;
        GameModel::NewHighScore = false;
        GameModel::WaterLevel = false;

        world.SetContent(&loader);
        // A fatal failure in SetUp makes gtest skip the test body, which would otherwise look up
        // panels that are not there.
        ASSERT_TRUE(world.LoadSceneNow("Hud"));
        // Lets the scene's components run once before a test looks at them.
        Frame();
    }
    void TearDown() override {
        // The HUD goes first, while the settings and the test content it was loaded with are still
        // in place. The Empty scene is itself found under the test root.
        world.LoadSceneNow("Empty");
        ink::Settings::SetCurrent(nullptr);
        ink::Resources::SetRoot(_previousRoot);
    }

    void Frame(float dt = FRAME) { world.Frame(dt); }
    // Hidden panels too: the world's own lookup finds active objects only.
    ink::Entity& At(const std::string& path) {
        // Only the first segment goes through the world, so the root object must be active; the
        // rest is searched from there and may be hidden. Without a slash, substr takes the whole
        // path and the root itself is returned.
        const size_t slash = path.find('/');
        ink::Entity* e = world.Find(path.substr(0, slash));
        if (e && slash != std::string::npos) {
            e = e->Find(path.substr(slash + 1));
        }
        EXPECT_NE(e, nullptr) << path;
        return *e;
    }
    template <class T>
    T& Get(const char* path) {
        return *At(path).GetComponent<T>();
    }
    const std::string& TextAt(const char* path) { return Get<ink::Text>(path).GetText(); }
    GameUIView& View() { return Get<GameUIView>("Canvas"); }

    // Declared before the world, which keeps a pointer to it: members are destroyed in reverse
    // order, so the loader outlives the world.
    ink::ContentLoader loader{ink::TypeRegistry::Instance()};
    ink::World world;

private:
    std::filesystem::path _previousRoot;
};

TEST_F(HudTest, AMatchStartsWithoutFireButtonAmmoBarOrGrenades) {
    EXPECT_FALSE(At("Canvas/InGame/Fire").ActiveSelf());
    EXPECT_FALSE(At("Canvas/InGame/AmmoBar").ActiveSelf());
    EXPECT_FALSE(At("Canvas/InGame/Grenade").ActiveSelf());
    EXPECT_EQ(TextAt("Canvas/InGame/Grenade/Count"), "X0");
    // The scene's own label stays until the first kill puts a number in its place.
    EXPECT_EQ(TextAt("Canvas/InGame/Kills"), "Kills");
    EXPECT_FLOAT_EQ(Get<ink::Slider>("Canvas/HealthBar").Value(), 1.0f);
}

struct CollectCase {
    WeaponTypes weapon;
    bool fireButton;
    bool ammoBar;
};

TEST_F(HudTest, CollectingAWeaponShowsTheFireButtonAndTheAmmoBarOfDrainedWeapons) {
    // The weapon with an ammo bar stands between two without one, so the bar has to appear and
    // also go away again.
    for (const CollectCase& c : {CollectCase{WeaponTypes::Pistol2, true, false},
                                 CollectCase{WeaponTypes::Ak47, true, true},
                                 CollectCase{WeaponTypes::Pistol1, true, false}}) {
        GameModel::CollectWeaponInvoke(c.weapon);
        GameModel::ActiveWeapon = c.weapon;
        Frame();
        EXPECT_EQ(At("Canvas/InGame/Fire").ActiveSelf(), c.fireButton) << ToString(c.weapon);
        EXPECT_EQ(At("Canvas/InGame/AmmoBar").ActiveSelf(), c.ammoBar) << ToString(c.weapon);
    }
    // A full Ak47 reads as a full bar; half the ammunition as half.
    GameModel::CollectWeaponInvoke(WeaponTypes::Ak47);
    GameModel::ActiveWeapon = WeaponTypes::Ak47;
    // SetUp left Ammo at 0, so collecting the gun must have filled it. Halving it tests the ratio
    // without naming the size of a full load.
    GameModel::Ammo *= 0.5f;
    Frame();
    EXPECT_NEAR(Get<ink::Slider>("Canvas/InGame/AmmoBar").Value(), 0.5f, 1e-5f);
}

TEST_F(HudTest, KillsGrenadesHealthAndTimeFollowTheModel) {
    GameModel::OnKillEnemyInvoke();
    GameModel::OnKillEnemyInvoke();
    // Read without a frame in between: the kill event itself updates the text and starts the
    // animation.
    EXPECT_EQ(TextAt("Canvas/InGame/Kills"), "2");
    EXPECT_EQ(Get<ink::Animator>("Canvas/InGame/Kills").CurrentState(), "UISurvivalKillanim");

    GameModel::GrenadeCount = 3;
    // Setting the count does not announce it; the event is what the view hears.
    GameModel::OnGrenadeCountChangedInvoke();
    EXPECT_TRUE(At("Canvas/InGame/Grenade").ActiveSelf());
    EXPECT_EQ(TextAt("Canvas/InGame/Grenade/Count"), "X3");

    GameModel::SetHealth(0.25f);
    EXPECT_FLOAT_EQ(Get<ink::Slider>("Canvas/HealthBar").Value(), 0.25f);

    GameModel::TimeSurvived = 7.96f;
    // Called directly, with no frame that could move the time on. 7.96 shows the same rounding as
    // FormatSeconds.
    View().UpdateTimeSurvived();
    EXPECT_EQ(TextAt("Canvas/InGame/Time"), "Survived\n8.0");
}

TEST_F(HudTest, OnePanelAtATimeAndTheBannerGoesWithTheFirstPause) {
    View().SetGameUI();
    EXPECT_TRUE(At("Canvas/InGame").ActiveSelf());
    EXPECT_TRUE(At("Canvas/Banner").ActiveSelf());
    View().SetUIPause();
    EXPECT_TRUE(View().IsPausedUIActive());
    EXPECT_FALSE(At("Canvas/InGame").ActiveSelf());
    EXPECT_FALSE(At("Canvas/Banner").ActiveSelf());
    // The same call left the banner on before the pause and must not bring it back now.
    View().SetGameUI();
    EXPECT_FALSE(View().IsPausedUIActive());
    EXPECT_FALSE(At("Canvas/Banner").ActiveSelf());
    View().SetGameOverUISurvived();
    EXPECT_TRUE(At("Canvas/Survived").ActiveSelf());
    for (const char* other : {"Canvas/InGame", "Canvas/Pause", "Canvas/GameOver"}) {
        EXPECT_FALSE(At(other).ActiveSelf()) << other;
    }
}

TEST_F(HudTest, TheGameOverPanelShowsTimesAndStarsEachTimeItOpens) {
    GameModel::SetHighScore(61.27f);
    // More than the three stars of the row, to show that the surplus is harmless.
    GameModel::SetStarsSurvivalLevel(0, 5);
    GameModel::SurvivalStarsCurrent = 2;
    GameModel::TimeSurvived = 30.0f;
    View().SetGameOverUI();
    EXPECT_EQ(TextAt("Canvas/GameOver/Seconds"), "30.0 Seconds");
    EXPECT_EQ(TextAt("Canvas/GameOver/Best"), "Your Top Score: 61.3 seconds");
    EXPECT_EQ(TextAt("Canvas/GameOver/Levels"), "20 Levels");
    EXPECT_FALSE(At("Canvas/GameOver/Record").ActiveSelf());

    // Two reference images in the scene supply the colours, so the test holds no colour values of
    // its own.
    const glm::vec4 full = Get<ink::Image>("Canvas/GameOver/Full").Color();
    const glm::vec4 empty = Get<ink::Image>("Canvas/GameOver/Empty").Color();
    const char* top[] = {"Canvas/GameOver/Top/0", "Canvas/GameOver/Top/1", "Canvas/GameOver/Top/2"};
    const char* now[] = {"Canvas/GameOver/Now/0", "Canvas/GameOver/Now/1", "Canvas/GameOver/Now/2"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Get<ink::Image>(top[i]).Color(), full) << "best stars: 5 fill all three";
        EXPECT_EQ(Get<ink::Image>(top[i]).Shape(), ink::ImageShape::Star);
        // Star i is filled while i is below the count: with 2 stars, 0 and 1 are full and 2 is
        // empty.
        EXPECT_EQ(Get<ink::Image>(now[i]).Color(), i < 2 ? full : empty) << "this match: 2";
    }

    // Shown again after a record: the flag and the new stars are read afresh.
    GameModel::NewHighScore = true;
    GameModel::SurvivalStarsCurrent = 0;
    // Leaving for the game panel closes the game over panel, so the next call really opens it
    // again.
    View().SetGameUI();
    View().SetGameOverUI();
    EXPECT_TRUE(At("Canvas/GameOver/Record").ActiveSelf());
    EXPECT_EQ(Get<ink::Image>(now[0]).Color(), empty);
}

TEST_F(HudTest, TheTintFlashesInTheLevelsColourFadesOverASecondAndHidesWhilePaused) {
    ink::Image& blood = Get<ink::Image>("Canvas/Blood");
    EXPECT_EQ(blood.Color().a, 0.0f);
    for (const bool water : {false, true}) {
        GameModel::WaterLevel = water;
        GameModel::OnGetDamageInvoke();
        const glm::vec3 expected =
            water ? glm::vec3(0.1f, 0.3f, 0.9f) : glm::vec3(0.8f, 0.1f, 0.1f);
        // A frame of no length draws the flash before any of it has faded.
        Frame(0.0f);
        EXPECT_EQ(glm::vec3(blood.Color()), expected) << (water ? "water" : "dry");
        EXPECT_NEAR(blood.Color().a, BloodScreen::HIT_OPACITY, 1e-4f);
        Frame(0.25f);
        Frame(0.25f);
        // Half of the one-second fade has passed, so half the opacity is left.
        EXPECT_NEAR(blood.Color().a, 0.5f * BloodScreen::HIT_OPACITY, 1e-4f);

        // The time scale is global and must be back at 1 before the fade can go on.
        ink::Time::SetTimeScale(0.0f);
        Frame(0.5f);
        EXPECT_EQ(blood.Color().a, 0.0f) << "the pause panel sits on a clean screen";
        ink::Time::SetTimeScale(1.0f);
        Frame(0.0f);
        EXPECT_NEAR(blood.Color().a, 0.5f * BloodScreen::HIT_OPACITY, 1e-4f)
            << "the flash waited out the pause";
        // Together 0.55 s, a little more than the half second that was left.
        Frame(0.25f);
        Frame(0.3f);
        EXPECT_LE(blood.Color().a, 0.0f);
        EXPECT_EQ(glm::vec3(blood.Color()), expected) << "the fade keeps the colour";
    }

    // The player's strength option scales it, down to nothing.
    ASSERT_TRUE(PlayerOptions::Set(PlayerOptions::Option::DamageTint, 0.5f));
    GameModel::OnGetDamageInvoke();
    Frame(0.0f);
    EXPECT_NEAR(blood.Color().a, 0.5f * BloodScreen::HIT_OPACITY, 1e-4f);
    // No new hit and no time in between: the option acts on the flash already running, so it is
    // applied when drawing and not when the hit lands.
    ASSERT_TRUE(PlayerOptions::Set(PlayerOptions::Option::DamageTint, 0.0f));
    Frame(0.0f);
    EXPECT_EQ(blood.Color().a, 0.0f);
}

// Under steady fire at low health the frame deepens but stays a frame: never opaque.
TEST(BloodScreenOpacity, FollowsTheHitAndTheHealthAndNeverBlinds) {
    struct Case {
        float flash, health, expected;
    };
    // Low health adds nothing at LOW_HEALTH itself, half its share at half that health, and its
    // full share from zero down, where it is clamped. A full flash at health 0.2 already reaches
    // MAX_OPACITY, and values far out of range give no more than that.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},
        {0.0f, BloodScreen::LOW_HEALTH, 0.0f},
        {1.0f, 1.0f, BloodScreen::HIT_OPACITY},
        {0.0f, 0.5f * BloodScreen::LOW_HEALTH, 0.5f * BloodScreen::LOW_HEALTH_OPACITY},
        {0.0f, -0.1f, BloodScreen::LOW_HEALTH_OPACITY},
        {1.0f, 0.2f, BloodScreen::MAX_OPACITY},
        {5.0f, -3.0f, BloodScreen::MAX_OPACITY},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(BloodScreen::Opacity(c.flash, c.health), c.expected, 1e-4f)
            << "flash " << c.flash << ", health " << c.health;
    }
    EXPECT_LT(BloodScreen::MAX_OPACITY, 1.0f);
}

TEST_F(HudTest, TheObjectivesAreListedOnceTheLocationHasArrived) {
    // Fetched now because the object is inactive by the end, and the world's lookup by name would
    // no longer find it. The reference stays good while the scene is loaded.
    ink::Entity& location = At("Location");
    EXPECT_EQ(TextAt("Canvas/Objectives"), "Objectives");
    // The frame in SetUp has left the placeholder text in place; these two, 0.15 s together, bring
    // the location in.
    Frame(0.05f);
    Frame(0.1f);
    EXPECT_EQ(TextAt("Canvas/Objectives"),
              "Unlock Next Location:\n- Survive 60 Seconds\n - Kill 15 Stickmen");
    EXPECT_FALSE(location.ActiveSelf());
}

}  // namespace
