/*
 * Drives a running game through GameFixture and checks that a single press on a panel, or during
 * play, has a single effect. A table of cases supplies the steps: reach a state, press once,
 * compare the scene loads that follow, then check where the game stands. The recorder is attached
 * only after the state is reached, so loads made on the way there are not counted. All rows share
 * one fixture and one set of settings, so the loop puts back what a row could leave behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Settings.h"
#include "tests/scenarios/GameFixture.h"

namespace {

// Every scene load a press leads to, in order.
class Loads {
public:
    // Registers this object's own address with the world, which is why copying is deleted and why
    // the world has to outlive the recorder.
    explicit Loads(ink::World& world) : _world(world) {
        _world.SceneLoading().Subscribe(this, &Loads::Loading);
    }
    ~Loads() { _world.SceneLoading().Unsubscribe(this, &Loads::Loading); }
    Loads(const Loads&) = delete;
    Loads& operator=(const Loads&) = delete;

    std::vector<std::string> scenes;

private:
    // Repeats are kept: a scene loaded twice gives two entries and no longer matches a one-entry
    // list.
    void Loading(const std::string& scene) { scenes.push_back(scene); }
    ink::World& _world;
};

// One press on a panel that has both a focused button and a confirm input of its own: what
// follows is what one action does, never two.
struct PressCase {
    const char* what;
    std::function<void()> reach;     // brings the match to the panel
    const char* button;              // pressed once: a named button, or "pad Start"
    // Empty means the press must load nothing, as when a pause panel closes.
    std::vector<std::string> loads;  // the scene loads that follow
    std::function<void()> check;     // and where the game then stands
};

class OnePressTest : public GameFixture {
protected:
    // A failed ASSERT here returns from this helper only; the calling lambda carries on, and the
    // test loop stops later through HasFatalFailure.
    void Level(int level) {
        ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
        ASSERT_TRUE(runtime->StartLevel(level));
        Run(0.5f);
    }
    void Survival() {
        ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
        ASSERT_TRUE(runtime->StartSurvival(0));
        Run(0.6f);
    }
    // Takes health below zero twice with no frame in between, so the lost cases start from a death
    // reported two times over.
    void Die() {
        GameModel::SetHealth(-0.1f);
        GameModel::SetHealth(-0.2f);
        Run(1.2f);
    }
};

TEST_F(OnePressTest, OnePressOnAPanelDoesOneThing) {
    auto won = [this] {
        Level(1);
        GameModel::OnGameWinInvoke();
        Frame();
        ASSERT_TRUE(IsShown("Win"));
    };
    // The player still walks (back, here) as the level is won: the panel opens on NEXT LEVEL
    // and a direction held from play does not steer its focus.
    auto wonWalking = [this] {
        Level(1);
        source.next.SetAxis("Vertical", -1.0f);
        Run(0.2f);
        GameModel::OnGameWinInvoke();
        Run(0.5f);
        ASSERT_TRUE(IsShown("Win"));
    };
    auto lastWon = [this] {
        Level(20);
        GameModel::OnGameWinInvoke();
        Frame();
        ASSERT_TRUE(IsShown("Complete"));
    };
    auto levelLost = [this] {
        Level(3);
        Die();
        ASSERT_TRUE(IsShown("GameOver"));
    };
    auto levelPaused = [this] {
        Level(3);
        Tap("InGame/Pause");
        ASSERT_TRUE(IsShown("Pause"));
    };
    auto levelPlaying = [this] { Level(3); };
    auto survivalPlaying = [this] { Survival(); };
    // Also catches a press handled twice: P in a level would pause and resume at once, leaving the
    // time scale at 1 instead of 0.
    auto paused = [this] {
        EXPECT_TRUE(IsShown("Pause"));
        EXPECT_EQ(ink::Time::TimeScale(), 0.0f);
    };
    auto survivalPaused = [this] {
        Survival();
        Tap("InGame/Pause");
        ASSERT_TRUE(IsShown("Pause"));
    };
    auto survivalLost = [this] {
        Survival();
        Die();
        ASSERT_TRUE(IsShown("GameOver"));
    };
    // Returns a closure holding its own copies of both numbers. Winning level 1 with 1 unlocked
    // expects (2, 2), while losing level 3 expects (3, 1): the same level again and nothing
    // unlocked.
    auto level = [](int n, int unlocked) {
        return [n, unlocked] {
            EXPECT_EQ(GameModel::LevelIndex, n);
            EXPECT_EQ(GameModel::LevelUnlocked(), unlocked);
        };
    };
    auto playing = [this] {
        EXPECT_TRUE(IsShown("InGame"));
        EXPECT_EQ(ink::Time::TimeScale(), 1.0f);
    };
    auto survivalAt = [](int location) {
        return [location] { EXPECT_EQ(GameModel::LevelIndexSurvival, location); };
    };
    for (const PressCase& c : {
             PressCase{"Enter on LEVEL COMPLETE", won, "Submit", {"GameLevels"}, level(2, 2)},
             PressCase{"fire on LEVEL COMPLETE", won, "Fire1", {"GameLevels"}, level(2, 2)},
             PressCase{"Enter on LEVEL COMPLETE, still walking",
                       wonWalking,
                       "Submit",
                       {"GameLevels"},
                       level(2, 2)},
             PressCase{
                 "Enter after the last level", lastWon, "Submit", {"Survival"}, survivalAt(0)},
             PressCase{"Enter on a lost level", levelLost, "Submit", {"GameLevels"}, level(3, 1)},
             PressCase{"Start on a paused level", levelPaused, "pad Start", {}, playing},
             PressCase{"fire on a paused level", levelPaused, "Fire1", {}, playing},
             PressCase{"P in a level", levelPlaying, "Pause", {}, paused},
             PressCase{"P on a paused level", levelPaused, "Pause", {}, playing},
             PressCase{"P in a survival match", survivalPlaying, "Pause", {}, paused},
             PressCase{"P on a paused survival match", survivalPaused, "Pause", {}, playing},
             PressCase{
                 "Start on a paused survival match", survivalPaused, "pad Start", {}, playing},
             PressCase{"Enter on a lost survival match",
                       survivalLost,
                       "Submit",
                       {"Survival"},
                       survivalAt(0)},
         }) {
        SCOPED_TRACE(c.what);
        // An earlier win raises the unlocked level, so each row starts again from 1; otherwise the
        // counts expected by later rows would depend on table order.
        ink::Settings::Current().SetInt(std::string(GameModel::LEVEL_UNLOCKED), 1);
        ink::Log::SetQuiet(true);
        c.reach();
        ink::Log::SetQuiet(false);
        // An ASSERT inside reach leaves only the lambda, so the failure has to be looked for here
        // before pressing on a panel that never opened.
        if (HasFatalFailure()) {
            return;
        }
        // Lives for one row: its destructor unsubscribes before the next row's setup starts
        // loading scenes.
        const Loads loads(World());
        ink::Log::SetQuiet(true);
        if (std::string(c.button) == "pad Start") {
            PressPad(ink::GamepadButton::Start);
        } else {
            PressButton(c.button);
        }
        // Leaves half a second for a second, unwanted action to show up as an extra load or a
        // changed state.
        Run(0.5f);
        ink::Log::SetQuiet(false);
        EXPECT_EQ(loads.scenes, c.loads);
        c.check();
        // Releases the direction wonWalking holds through the press, so the next row does not
        // begin with the player walking.
        source.next.SetAxis("Vertical", 0.0f);
    }
}

}  // namespace
