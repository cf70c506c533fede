/*
 * Starts a runtime on in-memory settings, loads one level and steps its world at a fixed 1/60 s
 * until the controller reports a result or the time limit passes. The figures are then read from
 * GameModel's shared state, so two runs must not overlap.
 */
#include "app/LevelPlay.h"

#include <memory>

#include "app/Runtime.h"
#include "engine/core/Resources.h"
#include "game/flow/GameControllerLevels.h"
#include "game/model/GameModel.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

}  // namespace

LevelPlay LevelPlay::Run(int level, unsigned seed, float seconds, bool bot) {
    LevelPlay play;
    RuntimeConfig config;
    config.contentDir = ink::Resources::FindDefaultRoot("").string();
    config.inMemorySettings = true;
    config.seed = seed;
    config.bot = bot;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, play.error);
    if (!runtime) {
        return play;
    }
    // GameModel's state outlives a runtime, so what an earlier run left is cleared before the
    // level loads.
    GameModel::Player = nullptr;
    GameModel::GodMode = false;
    if (!runtime->StartLevel(level)) {
        play.error = "the levels host did not load";
        return play;
    }
    ink::World& world = runtime->World();
    // The match clock stops with the match; the simulated time goes on.
    float simulated = 0.0f;
    while (simulated < seconds) {
        world.Frame(FRAME);
        simulated += FRAME;
        const GameControllerLevels* controller = world.FindObjectOfType<GameControllerLevels>();
        if (controller && (controller->IsWon() || controller->IsOver())) {
            // A match both won and over counts as Won; running out of time leaves Playing.
            play.outcome = controller->IsWon() ? Outcome::Won : Outcome::Lost;
            break;
        }
    }
    play.seconds = GameModel::TimeSurvived;
    play.health = GameModel::Health();
    play.kills = GameModel::Kills;
    return play;
}
