// Survival as numbers: every location played by the autopilot at a skill over a few seeds.
// `--profile expert|casual|idle` (default casual), `--seeds N` (default 8, seeds 101 on) and
// `--seconds S` (the limit per play, default 200). Prints one JSON line per location:
//   {"location":N,"profile":"casual","plays":8,"objective":[120,25],"reached_seconds":A,
//    "reached_kills":B,"median_survived_s":T,"median_kills":K,"mean_enemies_alive":E,
//    "share_seconds_without_enemy":Z}
// reached_seconds counts the plays that survived the location's first objective's time and
// reached_kills those that made its kills; the last two are sampled once a second.
#include <cstdio>
#include <string>
#include <vector>

#include "app/MatchPlay.h"
#include "bench/ForkedPlays.h"
#include "bench/ReportOptions.h"
#include "game/flow/GameController.h"

namespace {

struct Record {
    float seconds = 0.0f;
    int kills = 0;
    int objectiveSeconds = 0;
    int objectiveKills = 0;
    float meanEnemiesAlive = 0.0f;
    float shareWithoutEnemy = 0.0f;
};

}  // namespace

int main(int argc, char** argv) {
    ReportOptions o;
    o.profile = "casual";
    o.seeds = 8;
    o.seconds = 200.0f;
    if (!o.Parse(argc, argv)) {
        return 2;
    }
    const int seeds = o.seeds;
    const std::string& profile = o.profile;
    constexpr int LOCATIONS = GameController::LOCATION_COUNT;
    const std::vector<Record> results = ForkedPlays<Record>(
        size_t(LOCATIONS * seeds),
        [&](size_t i) {
            const MatchPlay play = MatchPlay::Survival(
                int(i) / seeds, unsigned(101 + int(i) % seeds), o.seconds, o.skill);
            return Record{play.seconds,          play.kills,
                          play.objectiveSeconds, play.objectiveKills,
                          play.meanEnemiesAlive, play.shareWithoutEnemy};
        },
        Record{});
    for (int location = 0; location < LOCATIONS; ++location) {
        int reachedSeconds = 0;
        int reachedKills = 0;
        std::vector<float> survived;
        std::vector<float> kills;
        float alive = 0.0f;
        float empty = 0.0f;
        int objectiveSeconds = 0;
        int objectiveKills = 0;
        for (int s = 0; s < seeds; ++s) {
            const Record& r = results[size_t(location * seeds + s)];
            objectiveSeconds = std::max(objectiveSeconds, r.objectiveSeconds);
            objectiveKills = std::max(objectiveKills, r.objectiveKills);
            reachedSeconds += r.objectiveSeconds > 0 && r.seconds >= float(r.objectiveSeconds);
            reachedKills += r.objectiveKills > 0 && r.kills >= r.objectiveKills;
            survived.push_back(r.seconds);
            kills.push_back(float(r.kills));
            alive += r.meanEnemiesAlive / float(seeds);
            empty += r.shareWithoutEnemy / float(seeds);
        }
        std::printf(
            "{\"location\":%d,\"profile\":\"%s\",\"plays\":%d,\"objective\":[%d,%d],"
            "\"reached_seconds\":%d,\"reached_kills\":%d,\"median_survived_s\":%.1f,"
            "\"median_kills\":%.0f,\"mean_enemies_alive\":%.2f,"
            "\"share_seconds_without_enemy\":%.2f}\n",
            location, profile.c_str(), seeds, objectiveSeconds, objectiveKills, reachedSeconds,
            reachedKills, double(Median(survived)), double(Median(kills)), double(alive),
            double(empty));
        std::fflush(stdout);
    }
    return 0;
}
