// The campaign as numbers: every level played by the autopilot at a skill over a few seeds.
// `--profile expert|casual|idle` (idle: nobody touches the controls; default expert),
// `--seeds N` (default 5, seeds 7 on), `--levels A-B` and `--seconds S` (the limit per play,
// default 300). Prints one JSON line per level:
//   {"level":N,"profile":"casual","plays":10,"wins":W,"win_rate":R,"median_win_s":T,
//    "median_health_left":H,"deaths_by":{...},"worst_burst":B,"worst_burst_by":"gunman"}
// median_win_s and median_health_left are over the wins (null without one); deaths_by counts
// the lost plays by what took the last health, and "time" the plays still going at the limit;
// worst_burst is the most health one enemy took within three seconds in any play.
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/LevelPlay.h"
#include "engine/core/Log.h"

namespace {

constexpr size_t AT_ONCE = 8;
const std::array<const char*, 5> KINDS = {"", "gunman", "brawler", "spider", "ground"};

float KindCode(const std::string& kind) {
    for (size_t i = 0; i < KINDS.size(); ++i) {
        if (kind == KINDS[i]) {
            return float(i);
        }
    }
    return 0.0f;
}

struct Play {
    int level = 0;
    unsigned seed = 0;
};

// Each play in a process of its own: the plays share static game state.
std::vector<LevelPlay> PlayBatch(const std::vector<Play>& plays, float seconds,
                                 const std::optional<BotSkill>& skill) {
    constexpr size_t FIELDS = 7;
    std::vector<int> pipes;
    std::vector<pid_t> children;
    for (const Play& p : plays) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            ink::Log::SetQuiet(true);
            const LevelPlay play = LevelPlay::Run(p.level, p.seed, seconds, skill);
            const float record[FIELDS] = {float(int(play.outcome)),
                                          play.seconds,
                                          play.health,
                                          float(play.kills),
                                          KindCode(play.killedBy),
                                          play.worstBurst,
                                          KindCode(play.worstBurstBy)};
            const ssize_t written = write(fds[1], record, sizeof(record));
            _exit(written == sizeof(record) && play.error.empty() ? 0 : 1);
        }
        close(fds[1]);
        pipes.push_back(fds[0]);
        children.push_back(child);
    }
    std::vector<LevelPlay> results(plays.size());
    for (size_t i = 0; i < plays.size(); ++i) {
        float record[FIELDS] = {float(int(LevelPlay::Outcome::Playing)), 0, 0, 0, 0, 0, 0};
        if (read(pipes[i], record, sizeof(record)) != sizeof(record)) {
            results[i].error = "the play did not finish";
        }
        close(pipes[i]);
        int status = 0;
        waitpid(children[i], &status, 0);
        LevelPlay& r = results[i];
        r.outcome = LevelPlay::Outcome(int(record[0]));
        r.seconds = record[1];
        r.health = record[2];
        r.kills = int(record[3]);
        r.killedBy = KINDS[size_t(record[4]) % KINDS.size()];
        r.worstBurst = record[5];
        r.worstBurstBy = KINDS[size_t(record[6]) % KINDS.size()];
    }
    return results;
}

float Median(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5f * (values[n / 2 - 1] + values[n / 2]);
}

std::string Number(const std::vector<float>& values, const char* format) {
    if (values.empty()) {
        return "null";
    }
    char text[32];
    std::snprintf(text, sizeof(text), format, double(Median(values)));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    int last = 20;
    int seeds = 5;
    float seconds = 300.0f;
    std::string profile = "expert";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--levels")) {
            std::sscanf(argv[i + 1], "%d-%d", &first, &last);
            last = std::max(first, last);
        } else if (!std::strcmp(argv[i], "--seeds")) {
            seeds = std::max(1, std::atoi(argv[i + 1]));
        } else if (!std::strcmp(argv[i], "--seconds")) {
            seconds = float(std::atof(argv[i + 1]));
        } else if (!std::strcmp(argv[i], "--profile")) {
            profile = argv[i + 1];
        }
    }
    const std::optional<BotSkill> skill = BotSkill::Named(profile);
    if (!skill && profile != "idle") {
        std::fprintf(stderr, "--profile needs expert, casual or idle, not \"%s\"\n",
                     profile.c_str());
        return 2;
    }
    std::vector<Play> plays;
    for (int level = first; level <= last; ++level) {
        for (int s = 0; s < seeds; ++s) {
            plays.push_back({level, unsigned(7 + s)});
        }
    }
    std::vector<LevelPlay> results;
    for (size_t from = 0; from < plays.size(); from += AT_ONCE) {
        const std::vector<Play> batch(plays.begin() + long(from),
                                      plays.begin() + long(std::min(plays.size(), from + AT_ONCE)));
        const std::vector<LevelPlay> done = PlayBatch(batch, seconds, skill);
        results.insert(results.end(), done.begin(), done.end());
    }
    for (int level = first; level <= last; ++level) {
        int wins = 0;
        std::vector<float> winSeconds;
        std::vector<float> winHealth;
        std::map<std::string, int> deaths;
        float burst = 0.0f;
        std::string burstBy;
        for (size_t i = 0; i < plays.size(); ++i) {
            if (plays[i].level != level) {
                continue;
            }
            const LevelPlay& r = results[i];
            if (r.outcome == LevelPlay::Outcome::Won) {
                ++wins;
                winSeconds.push_back(r.seconds);
                winHealth.push_back(r.health);
            } else if (r.outcome == LevelPlay::Outcome::Lost) {
                ++deaths[r.killedBy.empty() ? "ground" : r.killedBy];
            } else {
                ++deaths["time"];
            }
            if (r.worstBurst > burst) {
                burst = r.worstBurst;
                burstBy = r.worstBurstBy;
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
            Number(winSeconds, "%.1f").c_str(), Number(winHealth, "%.2f").c_str(), by.c_str(),
            double(burst), burstBy.c_str());
        std::fflush(stdout);
    }
    return 0;
}
