#include "app/MatchPlay.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "app/Runtime.h"
#include "engine/core/Resources.h"
#include "game/GameTrace.h"
#include "game/enemies/EnemySpider.h"
#include "game/enemies/EnemyStickmanMelee.h"
#include "game/model/GameModel.h"
#include "game/world/SurvivalObjectives.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// Who is in reach to have dealt a hit: a brawler's arm, a gunman's shoot radius with its margin,
// a spider's throw.
constexpr float BRAWLER_REACH = 3.0f;
constexpr float GUNMAN_REACH = 17.0f;
constexpr float SPIDER_REACH = 25.0f;

struct Hurt {
    float time = 0.0f;
    float lost = 0.0f;
};

// The enemy that most likely took the health lost this frame: a brawler in arm's reach first,
// then the nearest gunman, then a spider; none when only the ground can have done it.
const EnemyBase* Culprit(ink::World& world, const glm::vec3& at, std::string& kind) {
    const EnemyBase* best = nullptr;
    int bestRank = 4;
    float bestDistance = 0.0f;
    for (const EnemyBase* enemy : world.FindObjectsOfType<EnemyBase>()) {
        const float d = glm::distance(enemy->GetTransform().Position(), at);
        const bool brawler = enemy->GetEntity().GetComponent<EnemyStickmanMelee>() != nullptr;
        const bool spider = enemy->GetEntity().GetComponent<EnemySpider>() != nullptr;
        const int rank = brawler  ? (d <= BRAWLER_REACH ? 0 : 4)
                         : spider ? (d <= SPIDER_REACH ? 2 : 4)
                                  : (d <= GUNMAN_REACH ? 1 : 4);
        if (rank < bestRank || (rank == bestRank && rank < 4 && d < bestDistance)) {
            best = enemy;
            bestRank = rank;
            bestDistance = d;
            kind = brawler ? "brawler" : spider ? "spider" : "gunman";
        }
    }
    if (!best) {
        kind = "ground";
    }
    return best;
}

// Starts the match with `start` and plays it to its outcome or the limit.
MatchPlay Play(unsigned seed, float seconds, const std::optional<BotSkill>& bot,
               const std::function<bool(Runtime&)>& start) {
    MatchPlay play;
    RuntimeConfig config;
    config.contentDir = ink::Resources::FindDefaultRoot("").string();
    config.inMemorySettings = true;
    config.seed = seed;
    config.bot = bot.has_value();
    if (bot) {
        config.botSkill = *bot;
    }
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, play.error);
    if (!runtime) {
        return play;
    }
    GameModel::Player = nullptr;
    GameModel::GodMode = false;
    if (!start(*runtime)) {
        play.error = "the match's host did not load";
        return play;
    }
    ink::World& world = runtime->World();
    // The match clock stops with the match; the simulated time goes on.
    float simulated = 0.0f;
    float health = GameModel::Health();
    std::map<const EnemyBase*, std::deque<Hurt>> hurts;
    std::string lastBy;
    int sampled = 0;
    int empty = 0;
    int alive = 0;
    float nextSample = 1.0f;
    while (simulated < seconds) {
        world.Frame(FRAME);
        simulated += FRAME;
        const float now = GameModel::Health();
        const ink::Entity* player = GameModel::PlayerEntity();
        if (now < health && player) {
            std::string kind;
            const EnemyBase* by = Culprit(world, player->GetTransform().Position(), kind);
            lastBy = kind;
            if (by) {
                std::deque<Hurt>& list = hurts[by];
                list.push_back({simulated, health - now});
                while (simulated - list.front().time > MatchPlay::BURST_SECONDS) {
                    list.pop_front();
                }
                float sum = 0.0f;
                for (const Hurt& h : list) {
                    sum += h.lost;
                }
                if (sum > play.worstBurst) {
                    play.worstBurst = sum;
                    play.worstBurstBy = kind;
                }
            }
        }
        health = now;
        if (const SurvivalObjectives* goals = world.FindObjectOfType<SurvivalObjectives>()) {
            play.objectiveSeconds = goals->SurviveSeconds;
            play.objectiveKills = goals->KillEnemies;
        }
        const std::string outcome = GameTrace::Outcome(world);
        if (outcome == "won" || outcome == "lost" || outcome == "game over") {
            play.outcome = outcome == "won" ? MatchPlay::Outcome::Won : MatchPlay::Outcome::Lost;
            break;
        }
        if (simulated >= nextSample) {
            nextSample += 1.0f;
            int live = 0;
            for (const EnemyBase* enemy : world.FindObjectsOfType<EnemyBase>()) {
                live += enemy->Health() >= 0.0f ? 1 : 0;
            }
            alive += live;
            empty += live == 0 ? 1 : 0;
            ++sampled;
        }
    }
    if (play.outcome == MatchPlay::Outcome::Lost) {
        play.killedBy = lastBy.empty() ? "ground" : lastBy;
    }
    if (sampled > 0) {
        play.meanEnemiesAlive = float(alive) / float(sampled);
        play.shareWithoutEnemy = float(empty) / float(sampled);
    }
    play.seconds = GameModel::TimeSurvived;
    play.health = GameModel::Health();
    play.kills = GameModel::Kills;
    return play;
}

}  // namespace

MatchPlay MatchPlay::Level(int level, unsigned seed, float seconds,
                           const std::optional<BotSkill>& bot) {
    return Play(seed, seconds, bot, [level](Runtime& r) { return r.StartLevel(level); });
}

MatchPlay MatchPlay::Survival(int location, unsigned seed, float seconds,
                              const std::optional<BotSkill>& bot) {
    return Play(seed, seconds, bot, [location](Runtime& r) { return r.StartSurvival(location); });
}
