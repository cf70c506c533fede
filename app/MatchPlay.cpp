#include "app/MatchPlay.h"

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "app/BurstLedger.h"
#include "app/Runtime.h"
#include "engine/core/Resources.h"
#include "game/GameTrace.h"
#include "game/enemies/EnemySpider.h"
#include "game/enemies/EnemyStickmanMelee.h"
#include "game/enemies/EnemyTargeting.h"
#include "game/model/GameModel.h"
#include "game/world/SurvivalObjectives.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// Health lost in a frame beyond what the hits account for, less than rounding can leave.
constexpr float UNEXPLAINED_SLACK = 1e-6f;
// A spider within throwing range, when health went that no enemy's hit accounts for: its lava
// balls and their blasts burn like the ground does.
constexpr float SPIDER_REACH = 25.0f;
// Enemies there by then were placed in the scene; later ones arrived.
constexpr float ARRIVALS_AFTER = 1.0f;

// The hits enemies landed during one frame, as they were told.
struct FrameHits {
    struct Hit {
        uint64_t by = 0;
        std::string kind;
        float lost = 0.0f;
    };
    std::vector<Hit> hits;

    void Hurt(const ink::Entity& by, float lost) {
        hits.push_back(
            {by.Id().serial, by.GetComponent<EnemyStickmanMelee>() ? "brawler" : "gunman", lost});
    }
};

// The nearest spider in reach of `at`, the likely source of burning that no hit accounts for;
// null when only the ground can have done it.
const EnemySpider* NearestSpider(ink::World& world, const glm::vec3& at) {
    const EnemySpider* best = nullptr;
    float bestDistance = SPIDER_REACH;
    for (const EnemySpider* spider : world.FindObjectsOfType<EnemySpider>()) {
        const float d = glm::distance(spider->GetTransform().Position(), at);
        if (d <= bestDistance) {
            best = spider;
            bestDistance = d;
        }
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
    FrameHits frame;
    EnemyTargeting::OnPlayerHurt.Subscribe(&frame, &FrameHits::Hurt);
    BurstLedger bursts(MatchPlay::BURST_SECONDS);
    std::string lastBy;
    int sampled = 0;
    int empty = 0;
    int alive = 0;
    float nextSample = 1.0f;
    std::unordered_set<ink::Handle<EnemyBase>> known;
    while (simulated < seconds) {
        frame.hits.clear();
        world.Frame(FRAME);
        simulated += FRAME;
        const float now = GameModel::Health();
        float unexplained = health - now;
        for (const FrameHits::Hit& hit : frame.hits) {
            bursts.Add(hit.by, hit.kind, simulated, hit.lost);
            unexplained -= hit.lost;
            lastBy = hit.kind;
        }
        const ink::Entity* player = GameModel::PlayerEntity();
        if (unexplained > UNEXPLAINED_SLACK && player) {
            const EnemySpider* spider = NearestSpider(world, player->GetTransform().Position());
            if (spider) {
                bursts.Add(spider->Id().serial, "spider", simulated, unexplained);
            }
            lastBy = spider ? "spider" : "ground";
        }
        health = now;
        for (EnemyBase* enemy : world.FindObjectsOfType<EnemyBase>()) {
            if (!known.insert(ink::Handle<EnemyBase>(enemy)).second ||
                simulated <= ARRIVALS_AFTER || !player) {
                continue;
            }
            const float d =
                glm::distance(enemy->GetTransform().Position(), player->GetTransform().Position());
            if (play.nearestArrival < 0.0f || d < play.nearestArrival) {
                play.nearestArrival = d;
            }
            play.closeArrivals += d < MatchPlay::CLOSE_ARRIVAL ? 1 : 0;
        }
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
    EnemyTargeting::OnPlayerHurt.Unsubscribe(&frame, &FrameHits::Hurt);
    play.worstBurst = bursts.Worst();
    play.worstBurstBy = bursts.WorstBy();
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
