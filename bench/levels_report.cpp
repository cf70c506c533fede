// The campaign as numbers: every level played by the autopilot at a skill over a few seeds.
// `--profile expert|casual|idle` (idle: nobody touches the controls; default expert),
// `--seeds N` (default 5, seeds 7 on), `--levels A-B` and `--seconds S` (the limit per play,
// default 300). Prints one JSON line per level:
//   {"level":N,"profile":"casual","plays":10,"wins":W,"win_rate":R,"median_win_s":T,
//    "median_health_left":H,"deaths_by":{...},"worst_burst":B,"worst_burst_by":"gunman"}
// median_win_s and median_health_left are over the wins (null without one); deaths_by counts
// the lost plays by what took the last health, and "time" the plays still going at the limit;
// worst_burst is the most health one enemy took within three seconds in any play.
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/MatchPlay.h"
#include "bench/ForkedPlays.h"
#include "bench/ReportOptions.h"

namespace {

const std::array<const char*, 5> KINDS = {"", "gunman", "brawler", "spider", "ground"};

int KindCode(const std::string& kind) {
    for (size_t i = 0; i < KINDS.size(); ++i) {
        if (kind == KINDS[i]) {
            return int(i);
        }
    }
    return 0;
}

// What a play sends back from its process.
struct Record {
    int outcome = int(MatchPlay::Outcome::Playing);
    float seconds = 0.0f;
    float health = 0.0f;
    int killedBy = 0;
    float worstBurst = 0.0f;
    int worstBurstBy = 0;
};

std::string MedianText(const std::vector<float>& values, const char* format) {
    if (values.empty()) {
        return "null";
    }
    char text[32];
    std::snprintf(text, sizeof(text), format, double(Median(values)));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    ReportOptions o;
    o.profile = "expert";
    o.seeds = 5;
    o.seconds = 300.0f;
    if (!o.Parse(argc, argv)) {
        return 2;
    }
    const int first = o.first;
    const int last = o.last;
    const int seeds = o.seeds;
    const std::string& profile = o.profile;
    const int levels = last - first + 1;
    const std::vector<Record> results = ForkedPlays<Record>(
        size_t(levels * seeds),
        [&](size_t i) {
            const MatchPlay play = MatchPlay::Level(
                first + int(i) / seeds, unsigned(7 + int(i) % seeds), o.seconds, o.skill);
            return Record{int(play.outcome),       play.seconds,    play.health,
                          KindCode(play.killedBy), play.worstBurst, KindCode(play.worstBurstBy)};
        },
        Record{});
    for (int level = first; level <= last; ++level) {
        int wins = 0;
        std::vector<float> winSeconds;
        std::vector<float> winHealth;
        std::map<std::string, int> deaths;
        const Record* worst = nullptr;
        for (int s = 0; s < seeds; ++s) {
            const Record& r = results[size_t((level - first) * seeds + s)];
            if (r.outcome == int(MatchPlay::Outcome::Won)) {
                ++wins;
                winSeconds.push_back(r.seconds);
                winHealth.push_back(r.health);
            } else if (r.outcome == int(MatchPlay::Outcome::Lost)) {
                ++deaths[r.killedBy ? KINDS[size_t(r.killedBy) % KINDS.size()] : "ground"];
            } else {
                ++deaths["time"];
            }
            if (!worst || r.worstBurst > worst->worstBurst) {
                worst = &r;
            }
        }
        std::string by;
        for (const auto& [kind, count] : deaths) {
            by += (by.empty() ? "\"" : ",\"") + kind + "\":" + std::to_string(count);
        }
        std::printf(
            "{\"level\":%d,\"profile\":\"%s\",\"plays\":%d,\"wins\":%d,\"win_rate\":%.2f,"
            "\"median_win_s\":%s,\"median_health_left\":%s,\"deaths_by\":{%s},"
            "\"worst_burst\":%.2f,\"worst_burst_by\":\"%s\"}\n",
            level, profile.c_str(), seeds, wins, double(wins) / seeds,
            MedianText(winSeconds, "%.1f").c_str(), MedianText(winHealth, "%.2f").c_str(),
            by.c_str(), double(worst->worstBurst),
            KINDS[size_t(worst->worstBurstBy) % KINDS.size()]);
        std::fflush(stdout);
    }
    return 0;
}
