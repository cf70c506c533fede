#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "app/Runtime.h"
#include "engine/core/Resources.h"
#include "game/bot/Autopilot.h"
#include "game/model/GameModel.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct Outcome {
    std::set<WeaponTypes> held;
    int kills = 0;
    float survived = 0.0f;  // the match's own count; the sandbox has no match controller
};

// The whole game as `inkfire --headless` runs it, in a scene of the content, played by the
// autopilot or by nobody at all.
class Match {
public:
    Match(const std::string& scene, unsigned seed, bool bot, int location = 0) {
        RuntimeConfig config;
        config.contentDir = ink::Resources::FindDefaultRoot("").string();
        config.inMemorySettings = true;
        config.seed = seed;
        std::string error;
        _runtime = Runtime::Create(config, error);
        EXPECT_TRUE(_runtime) << error;
        if (!_runtime) {
            return;
        }
        if (bot) {
            _bot = std::make_unique<Autopilot>(_runtime->World(), seed);
            _runtime->Input().AddSource(_bot.get());
        }
        GameModel::Player = nullptr;
        GameModel::GodMode = false;
        GameModel::ClearEnemiesStats();
        // As a match starts: full health and nothing in hand (a survival host does it again).
        GameModel::StartGame();
        GameModel::LevelIndexSurvival = location;
        EXPECT_TRUE(_runtime->World().LoadSceneNow(scene)) << scene;
    }
    ~Match() {
        if (_bot) {
            _runtime->Input().RemoveSource(_bot.get());
        }
    }

    // Plays until the player is gone or the time is up.
    Outcome Play(float seconds) {
        Outcome out;
        if (!_runtime) {
            return out;
        }
        bool started = false;
        for (long i = 0, n = std::lround(seconds / FRAME); i < n; ++i) {
            _runtime->World().Frame(FRAME);
            if (!GameModel::Player) {
                if (started) {
                    break;
                }
                continue;
            }
            started = true;
            out.held.insert(GameModel::ActiveWeapon);
        }
        EXPECT_TRUE(started);
        out.kills = GameModel::Kills;
        out.survived = GameModel::TimeSurvived;
        return out;
    }

private:
    std::unique_ptr<Runtime> _runtime;
    std::unique_ptr<Autopilot> _bot;
};

TEST(AutopilotSoakTest, ArmsItselfAndKillsInTheSandbox) {
    Match match("Sandbox", 7, true);
    const Outcome out = match.Play(60.0f);
    // It starts on a pistol; something better lies a few steps away.
    EXPECT_TRUE(std::any_of(out.held.begin(), out.held.end(), [](WeaponTypes w) {
        return w != WeaponTypes::None && w != WeaponTypes::Pistol1 && w != WeaponTypes::Pistol2;
    }));
    EXPECT_GE(out.kills, 1);
}

TEST(AutopilotSoakTest, OutlivesAndOutkillsStandingStillAtTheFirstLocation) {
    float stillTotal = 0.0f;
    float botTotal = 0.0f;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Outcome still = Match("Survival", seed, false).Play(300.0f);
        const Outcome bot = Match("Survival", seed, true).Play(300.0f);
        std::printf(
            "location 0, seed %u: standing still %.1f s, %d kills; autopilot %.1f s, %d kills\n",
            seed, still.survived, still.kills, bot.survived, bot.kills);
        EXPECT_GT(still.survived, 0.0f);
        EXPECT_GT(bot.survived, still.survived);
        EXPECT_GE(bot.kills, 3);
        stillTotal += still.survived;
        botTotal += bot.survived;
    }
    EXPECT_GT(botTotal, 2.0f * stillTotal);
}

}  // namespace
