// Kills a process that is writing progress to the settings store, at random moments, again and
// again, and checks the store after each kill: the file passes SQLite's integrity check, is not
// moved aside, holds every write the writer saw succeed, and no best value went down.
//
// Usage: stress_store [runs] [folder]   (1000 runs in a fresh temporary folder by default)
// Prints the counts and exits 1 if any run broke a rule.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"

namespace {

namespace fs = std::filesystem;
using ink::Settings;
using ink::SettingsBatch;

constexpr int START_COINS = 1000000;

// What the writer reports after each write that returned true: the file must hold at least
// this much from then on.
struct Acknowledged {
    int coins;  // coins + items stays START_COINS; coins only go down through purchases
    int items;
    float best;  // the best time, only ever raised
};

[[noreturn]] void Write(const std::string& path, int pipe, unsigned seed) {
    std::unique_ptr<Settings> store = Settings::Open(path);
    if (!store) {
        _exit(3);
    }
    std::mt19937 random(seed);
    float best = store->GetFloat("HIGH_SCORE0");
    for (;;) {
        // A match's end and a purchase, as the game writes them.
        best += std::uniform_real_distribution<float>(0.0f, 2.0f)(random);
        if (!store->Apply(SettingsBatch().KeepLargerFloat("HIGH_SCORE0", best)) ||
            !store->Apply(SettingsBatch().AddInt("COINS", -1, 0).AddInt("Items", 1))) {
            _exit(4);
        }
        const Acknowledged done{store->GetInt("COINS"), store->GetInt("Items"),
                                store->GetFloat("HIGH_SCORE0")};
        if (write(pipe, &done, sizeof done) != sizeof done) {
            _exit(5);
        }
    }
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

bool AnythingMovedAside(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 1000;
    const fs::path folder =
        argc > 2 ? fs::path(argv[2])
                 : fs::temp_directory_path() / ("inkfire-store-stress-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "settings.sqlite3").string();
    ink::Log::SetQuiet(true);
    Settings::Open(path)->SetInt("COINS", START_COINS);

    std::mt19937 random(20261224);
    int killedWriting = 0, exitedEarly = 0, damaged = 0, movedAside = 0, lostWrites = 0,
        lowerBest = 0, brokenSums = 0;
    float bestSoFar = 0.0f;
    const auto started = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
        int channel[2];
        if (pipe(channel) != 0) {
            std::perror("pipe");
            return 2;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            Write(path, channel[1], static_cast<unsigned>(run));
        }
        close(channel[1]);
        // From before the store is open to deep into a run of writes.
        usleep(std::uniform_int_distribution<useconds_t>(0, 40000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++killedWriting;
        } else {
            ++exitedEarly;
        }
        Acknowledged last{-1, -1, 0.0f};
        for (Acknowledged next{}; read(channel[0], &next, sizeof next) == sizeof next;) {
            last = next;
        }
        close(channel[0]);

        const std::string verdict = IntegrityCheck(path);
        if (verdict != "ok") {
            ++damaged;
            std::printf("run %d: integrity check says %s\n", run, verdict.c_str());
        }
        std::unique_ptr<Settings> store = Settings::Open(path);
        if (AnythingMovedAside(folder)) {
            ++movedAside;
            std::printf("run %d: the store was moved aside\n", run);
            break;
        }
        const int coins = store->GetInt("COINS");
        const int items = store->GetInt("Items");
        const float best = store->GetFloat("HIGH_SCORE0");
        if (coins + items != START_COINS) {
            ++brokenSums;
            std::printf("run %d: %d coins and %d items\n", run, coins, items);
        }
        if (best < bestSoFar) {
            ++lowerBest;
            std::printf("run %d: best %.3f after %.3f\n", run, best, bestSoFar);
        }
        if (last.items >= 0 && (items < last.items || best < last.best)) {
            ++lostWrites;
            std::printf("run %d: acknowledged %d items and best %.3f, found %d and %.3f\n", run,
                        last.items, last.best, items, best);
        }
        bestSoFar = std::max(bestSoFar, best);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "store stress: %d runs in %.0f s, %d killed while running, %d ended on their own\n"
        "  integrity failures %d, moved aside %d, acknowledged writes lost %d, lower bests %d, "
        "broken coin sums %d\n"
        "  final: best %.2f, %d purchases\n",
        runs, seconds, killedWriting, exitedEarly, damaged, movedAside, lostWrites, lowerBest,
        brokenSums, bestSoFar, Settings::Open(path)->GetInt("Items"));
    fs::remove_all(folder);
    const bool clean =
        damaged + movedAside + lostWrites + lowerBest + brokenSums + exitedEarly == 0;
    return clean ? 0 : 1;
}
