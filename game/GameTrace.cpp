/*
 * Reports the state of the running match to the engine's trace in two forms: readable JSON fields
 * and raw values fed to a state hash. Install hooks both callbacks into the trace and subscribes a
 * watcher to the game-over event, so it has to run before a survival match ends for that end to be
 * noticed. Match figures come from GameModel's statics, while bodies, enemies and controllers are
 * looked up in the world on each call.
 */
#include "game/GameTrace.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/core/StateHash.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyBase.h"
#include "game/flow/GameController.h"
#include "game/flow/GameControllerLevels.h"
#include "game/model/GameModel.h"
#include "game/player/StickmanController.h"

namespace {

// The controller keeps its state to itself, so the trace remembers which match heard the game
// over; a restart brings a new controller, which is playing again.
class GameOverWatch {
public:
    void OnGameOver() {
        if (ink::World::HasCurrent()) {
            _over = ink::World::Current().FindObjectOfType<GameController>();
        }
    }
    // Before any game over the handle is empty, which equals no controller's address, so the
    // answer is false.
    bool IsOver(const GameController& controller) const { return _over.Get() == &controller; }

private:
    ink::Handle<GameController> _over;
};

// One instance for the whole run, so the address given to Subscribe is the one Unsubscribe later
// looks for.
GameOverWatch& Watch() {
    static GameOverWatch watch;
    return watch;
}

// To `decimals` places, so the trace reads 12.7 and not 12.700000000000001.
double Rounded(double value, int decimals) {
    // With value 12.74 and decimals 1, scale is 10, 127.4 rounds to 127 and the result is 12.7.
    // Halves round away from zero.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

}  // namespace

void GameTrace::Install() {
    // Dropped first so that a second Install does not leave the watcher subscribed twice.
    GameModel::OnGameOver.Unsubscribe(&Watch(), &GameOverWatch::OnGameOver);
    GameModel::OnGameOver.Subscribe(&Watch(), &GameOverWatch::OnGameOver);
    ink::Trace::SetProvider(&GameTrace::Write);
    ink::Trace::SetStateContributor(&GameTrace::AddState);
}

// Values go in unrounded, so a difference too small to show in the snapshot still reaches the
// hash.
void GameTrace::AddState(const ink::World& world, ink::StateHash& hash) {
    for (const ink::Rigidbody* body : world.FindObjectsOfType<ink::Rigidbody>()) {
        hash.Add(body->Velocity());
        hash.Add(body->AngularVelocity());
    }
    for (const ink::CharacterMover* mover : world.FindObjectsOfType<ink::CharacterMover>()) {
        hash.Add(mover->Velocity());
    }
    for (const ink::NavAgent* agent : world.FindObjectsOfType<ink::NavAgent>()) {
        hash.Add(agent->Velocity());
    }
    for (const EnemyBase* enemy : world.FindObjectsOfType<EnemyBase>()) {
        hash.Add(enemy->Health());
    }
    // These are statics, added even when the world holds no match.
    hash.Add(GameModel::Health());
    hash.Add(GameModel::Kills);
    hash.Add(GameModel::Ammo);
    hash.Add(GameModel::GrenadeCount);
    hash.Add(GameModel::TimeSurvived);
}

std::string GameTrace::Outcome(const ink::World& world) {
    if (const GameController* survival = world.FindObjectOfType<GameController>()) {
        return Watch().IsOver(*survival) ? "game over" : "playing";
    }
    if (const GameControllerLevels* levels = world.FindObjectOfType<GameControllerLevels>()) {
        // Won is tested first, so a level that is both won and over reads "won".
        return levels->IsWon() ? "won" : levels->IsOver() ? "lost" : "playing";
    }
    return {};
}

void GameTrace::Write(nlohmann::json& snapshot) {
    if (!ink::World::HasCurrent()) {
        return;
    }
    const ink::World& world = ink::World::Current();
    const GameController* survival = world.FindObjectOfType<GameController>();
    const GameControllerLevels* levels = world.FindObjectOfType<GameControllerLevels>();
    // Leaves before the first field is written, so a snapshot never gets half a match.
    if (!survival && !levels) {
        return;
    }
    int enemies = 0;
    for (const EnemyBase* enemy : world.FindObjectsOfType<EnemyBase>()) {
        // Exactly 0 health still counts; -0.5 does not.
        enemies += enemy->Health() >= 0.0f ? 1 : 0;
    }
    if (survival) {
        snapshot["mode"] = "survival";
        snapshot["location"] = GameModel::LevelIndexSurvival;
    } else {
        snapshot["mode"] = "levels";
        snapshot["level"] = GameModel::LevelIndex;
    }
    snapshot["survived"] = Rounded(GameModel::TimeSurvived, 2);
    snapshot["health"] = Rounded(GameModel::Health(), 3);
    snapshot["kills"] = GameModel::Kills;
    snapshot["weapon"] = ToString(GameModel::ActiveWeapon);
    snapshot["ammo"] = Rounded(GameModel::Ammo, 1);
    snapshot["grenades"] = GameModel::GrenadeCount;
    snapshot["enemies"] = enemies;
    // With no player the key is left out, so readers must allow for its absence.
    if (const StickmanController* player = GameModel::Player.Get()) {
        const glm::vec3 at = player->GetTransform().Position();
        snapshot["player"] = {Rounded(at.x, 1), Rounded(at.y, 1), Rounded(at.z, 1)};
    }
    if (!survival) {
        // Spawn points still to be reached or used up stand between the player and a cleared
        // level as much as live enemies do.
        const auto& list = GameModel::EnemiesList;
        // A null list counts as 0.
        snapshot["threats"] = list ? int(list->size()) : 0;
    }
    snapshot["outcome"] = Outcome(world);
}
