// Survival as numbers: every location played by the autopilot at a skill over a few seeds.
// `--profile expert|casual|idle` (default casual), `--seeds N` (default 8, seeds 101 on) and
// `--seconds S` (the limit per play, default 200). Prints one JSON line per location:
//   {"location":N,"profile":"casual","plays":8,"objective":[120,25],"reached_seconds":A,
//    "reached_kills":B,"median_survived_s":T,"median_kills":K,"mean_enemies_alive":E,
//    "share_seconds_without_enemy":Z,"reached_objective":O,"nearest_arrival_m":D,
//    "close_arrivals":C}
// reached_seconds counts the plays that survived the location's first objective's time,
// reached_kills those that made its kills and reached_objective those that did both in one
// play; the enemies alive are sampled once a second. nearest_arrival_m is how near to the player
// the closest of all the plays' spawned enemies appeared (-1: none came), close_arrivals how many
// appeared within 10 m.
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
    float nearestArrival = -1.0f;
    int closeArrivals = 0;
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
                          play.meanEnemiesAlive, play.shareWithoutEnemy,
                          play.nearestArrival,   play.closeArrivals};
        },
        Record{});
    for (int location = 0; location < LOCATIONS; ++location) {
        int reachedSeconds = 0;
        int reachedKills = 0;
        int reachedBoth = 0;
        float nearest = -1.0f;
        int close = 0;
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
            const bool seconds = r.objectiveSeconds > 0 && r.seconds >= float(r.objectiveSeconds);
            const bool killed = r.objectiveKills > 0 && r.kills >= r.objectiveKills;
            reachedSeconds += seconds;
            reachedKills += killed;
            reachedBoth += seconds && killed;
            if (r.nearestArrival >= 0.0f && (nearest < 0.0f || r.nearestArrival < nearest)) {
                nearest = r.nearestArrival;
            }
            close += r.closeArrivals;
            survived.push_back(r.seconds);
            kills.push_back(float(r.kills));
            alive += r.meanEnemiesAlive / float(seeds);
            empty += r.shareWithoutEnemy / float(seeds);
        }
        std::printf(
            "{\"location\":%d,\"profile\":\"%s\",\"plays\":%d,\"objective\":[%d,%d],"
            "\"reached_seconds\":%d,\"reached_kills\":%d,\"median_survived_s\":%.1f,"
            "\"median_kills\":%.0f,\"mean_enemies_alive\":%.2f,"
            "\"share_seconds_without_enemy\":%.2f,\"reached_objective\":%d,"
            "\"nearest_arrival_m\":%.1f,\"close_arrivals\":%d}\n",
            location, profile.c_str(), seeds, objectiveSeconds, objectiveKills, reachedSeconds,
            reachedKills, double(Median(survived)), double(Median(kills)), double(alive),
            double(empty), reachedBoth, double(nearest), close);
        std::fflush(stdout);
    }
    return 0;
}
