// The campaign as numbers: every level played by the autopilot with five seeds, and once by a
// player who stands still. Per level it prints the wins, the mean time to win, the mean health
// left after a win, the deaths, and whether standing still loses. `--levels A-B` and
// `--seeds N` narrow the run; `--seconds S` is the limit per play (default 300).
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/LevelPlay.h"
#include "engine/core/Log.h"

namespace {

// Tallies for one level over its autopilot plays. The two win fields hold sums until printing
// divides them by wins, so wins of 40 s and 50 s are kept as 90 and shown as 45.0.
struct Row {
    int wins = 0;
    int deaths = 0;
    float winSeconds = 0.0f;
    float winHealth = 0.0f;
};

constexpr size_t AT_ONCE = 8;

// Each play in a process of its own: the plays share static game state.
std::vector<LevelPlay> PlayBatch(const std::vector<std::pair<int, unsigned>>& plays, float seconds,
                                 bool bot) {
    // Both vectors run parallel to plays: entry i belongs to play i, which is how a result finds
    // its way back to its level and seed.
    std::vector<int> pipes;
    std::vector<pid_t> children;
    for (const auto& [level, seed] : plays) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            ink::Log::SetQuiet(true);
            const LevelPlay play = LevelPlay::Run(level, seed, seconds, bot);
            // Only these four numbers cross to the parent, as raw floats; the outcome's small enum
            // value survives the round trip through float exactly. The order must match the
            // unpacking in the second loop.
            const float record[4] = {float(int(play.outcome)), play.seconds, play.health,
                                     float(play.kills)};
            const ssize_t written = write(fds[1], record, sizeof(record));
            // _exit skips the exit handlers and stdio buffers inherited from the parent, which
            // must run or flush only there.
            _exit(written == sizeof(record) && play.error.empty() ? 0 : 1);
        }
        // The parent gives up its copy of the write end before the next fork. Otherwise a child
        // that died without writing would leave the read below waiting instead of meeting end of
        // file.
        close(fds[1]);
        pipes.push_back(fds[0]);
        children.push_back(child);
    }
    std::vector<LevelPlay> results(plays.size());
    // Reading in start order is enough even if a later play ends first: its 16-byte record fits in
    // the pipe, so that child can write and exit without waiting for the parent.
    for (size_t i = 0; i < plays.size(); ++i) {
        // Preset to Playing and zeros, so a play that sends nothing counts as neither a win nor a
        // death.
        float record[4] = {float(int(LevelPlay::Outcome::Playing)), 0, 0, 0};
        if (read(pipes[i], record, sizeof(record)) != sizeof(record)) {
            results[i].error = "the play did not finish";
        }
        close(pipes[i]);
        int status = 0;
        // Reaps the child, so finished plays don't pile up as zombies over a long run.
        waitpid(children[i], &status, 0);
        results[i].outcome = LevelPlay::Outcome(int(record[0]));
        results[i].seconds = record[1];
        results[i].health = record[2];
        results[i].kills = int(record[3]);
    }
    return results;
}

// A few at a time: the machine is shared.
std::vector<LevelPlay> PlayAll(const std::vector<std::pair<int, unsigned>>& plays, float seconds,
                               bool bot) {
    std::vector<LevelPlay> results;
    // A batch ends with its slowest play before the next starts. The default 100 autopilot plays
    // make 12 batches of 8 and one of 4, and appending in order keeps results[i] matched to
    // plays[i].
    for (size_t from = 0; from < plays.size(); from += AT_ONCE) {
        const auto begin = plays.begin() + long(from);
        const auto end = plays.begin() + long(std::min(plays.size(), from + AT_ONCE));
        const std::vector<LevelPlay> done = PlayBatch({begin, end}, seconds, bot);
        results.insert(results.end(), done.begin(), done.end());
    }
    return results;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    int last = 20;
    int seeds = 5;
    float seconds = 300.0f;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--levels")) {
            std::sscanf(argv[i + 1], "%d-%d", &first, &last);
            // A reversed range shrinks to its first level: 5-2 plays level 5 only. Given a single
            // number, sscanf leaves last at its previous value.
            last = std::max(first, last);
        } else if (!std::strcmp(argv[i], "--seeds")) {
            seeds = std::atoi(argv[i + 1]);
        } else if (!std::strcmp(argv[i], "--seconds")) {
            seconds = float(std::atof(argv[i + 1]));
        }
    }
    std::vector<std::pair<int, unsigned>> botPlays;
    std::vector<std::pair<int, unsigned>> stillPlays;
    for (int level = first; level <= last; ++level) {
        for (int s = 0; s < seeds; ++s) {
            // Seeds count up from 7, so the default five are 7 to 11, and the idle play shares the
            // first of them.
            botPlays.emplace_back(level, unsigned(7 + s));
        }
        stillPlays.emplace_back(level, 7u);
    }
    const std::vector<LevelPlay> bot = PlayAll(botPlays, seconds, true);
    const std::vector<LevelPlay> still = PlayAll(stillPlays, seconds, false);

    std::printf(
        "| level | wins | mean time to win (s) | health left | deaths | standing still |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int level = first; level <= last; ++level) {
        Row row;
        for (size_t i = 0; i < botPlays.size(); ++i) {
            if (botPlays[i].first != level) {
                continue;
            }
            // A play that reaches the time limit undecided lands in neither column, so wins and
            // deaths can add up to less than the seeds.
            if (bot[i].outcome == LevelPlay::Outcome::Won) {
                ++row.wins;
                row.winSeconds += bot[i].seconds;
                row.winHealth += bot[i].health;
            } else if (bot[i].outcome == LevelPlay::Outcome::Lost) {
                ++row.deaths;
            }
        }
        // One idle play was queued per level in ascending order, so the offset from first is its
        // index.
        const LevelPlay& idle = still[size_t(level - first)];
        const char* standing = idle.outcome == LevelPlay::Outcome::Lost  ? "loses"
                               : idle.outcome == LevelPlay::Outcome::Won ? "WINS"
                                                                         : "survives";
        // The means cover won plays only; without a win there is nothing to divide by, and dashes
        // are printed.
        if (row.wins > 0) {
            std::printf("| %d | %d/%d | %.1f | %.2f | %d | %s |\n", level, row.wins, seeds,
                        row.winSeconds / float(row.wins), row.winHealth / float(row.wins),
                        row.deaths, standing);
        } else {
            std::printf("| %d | 0/%d | - | - | %d | %s |\n", level, seeds, row.deaths, standing);
        }
    }
    return 0;
}
