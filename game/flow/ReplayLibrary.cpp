/*
 * Stores replays in one folder under two kinds of name: time-stamped runs, of which the newest
 * LAST_KEPT stay, and one best run per place. PlaceOf turns a replay's start text into the place
 * that names the best file. Save writes the run, prunes old ones, then replaces the best file
 * unless the stored result is at least as good. Check reads a best run's header to tell whether it
 * can be watched.
 */
#include "game/flow/ReplayLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <tuple>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* RUN_PREFIX = "run-";
constexpr const char* EXTENSION = ".replay";

}  // namespace

// Turns "survival 3" into "survival-3". Another mode word, or a missing or unreadable number,
// gives an empty string, which callers take as no match.
std::string ReplayLibrary::PlaceOf(const std::string& start) {
    std::istringstream words(start);
    std::string mode;
    int index = -1;
    if (!(words >> mode >> index) || (mode != "survival" && mode != "level")) {
        return {};
    }
    return mode + "-" + std::to_string(index);
}

// Compares a win first, then kills, then time survived: a win with 3 kills beats a loss with 50.
// Missing fields count as no win, 0 and 0.0. A full tie is not better, so the older best run
// stays. Both values must be JSON objects, since value() throws on anything else.
bool ReplayLibrary::Better(const nlohmann::json& a, const nlohmann::json& b) {
    auto key = [](const nlohmann::json& s) {
        return std::tuple(s.value("outcome", std::string()) == "won", s.value("kills", 0),
                          s.value("survived", 0.0));
    };
    return key(a) > key(b);
}

std::optional<fs::path> ReplayLibrary::BestRun(const std::string& place) const {
    const fs::path path = _folder / ("best-" + place + EXTENSION);
    std::error_code ec;
    // The error-code overload turns a failed file query into "no best run" instead of an
    // exception.
    if (place.empty() || !fs::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    return path;
}

fs::path ReplayLibrary::InDataFolder() {
    const std::string& data = ink::Application::PersistentDataPath();
    // Without a data path the result stays empty instead of becoming a relative "replays" folder;
    // Check answers None for an empty folder.
    return data.empty() ? fs::path() : fs::path(data) / "replays";
}

ReplayLibrary::BestRunState ReplayLibrary::Check(const std::string& place) const {
    const std::optional<fs::path> best = _folder.empty() ? std::nullopt : BestRun(place);
    if (!best) {
        return BestRunState::None;
    }
    std::string error;
    const std::optional<ink::Replay> header = ink::Replay::LoadHeader(*best, error);
    if (!header) {
        ink::Log::Warning("The best run at ", place, " cannot be watched: ", error);
        return BestRunState::None;
    }

    // Tested before the place, so a run kept under other content reports OtherContent whatever its
    // start text says.
    if (header->contentVersion != ink::Resources::ContentVersion()) {
        return BestRunState::OtherContent;
    }
    // One kept by an older game, whose replays were whole runs from the first scene on, is no
    // match to watch.
    return PlaceOf(header->start) == place ? BestRunState::Playable : BestRunState::None;
}

bool ReplayLibrary::Write(const ink::Replay& replay, const fs::path& path) const {
    std::string error;
    if (!ink::AtomicFile::Write(path, {replay.Text()}, error)) {
        ink::Log::Error("Cannot save the replay ", path.string(), " (", error,
                        "); the game is not affected.");
        return false;
    }
    return true;
}

bool ReplayLibrary::Save(ink::Replay replay, const nlohmann::json& end) {
    // The result travels inside the replay as JSON text; a later Save parses it back from the
    // header to compare runs. The replay is this method's own copy, so the caller's is untouched.
    replay.result = end.dump();
    std::error_code ec;
    fs::create_directories(_folder, ec);
    // The error code is what counts: create_directories also returns false when the folder already
    // exists.
    if (ec) {
        ink::Log::Error("Cannot save the replay in ", _folder.string(), ": ", ec.message(),
                        "; the game is not affected.");
        return false;
    }
    // What a write killed half-way (a crash, kill -9) left behind goes at the next save.
    ink::AtomicFile::RemoveStalePartials(_folder);
    // Named by the time, in order; two matches over within one millisecond (a restart at once)
    // each keep their own.
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    char name[64];
    do {
        // Zero-padding to 15 digits makes name order equal time order, which the pruning sort
        // relies on. If a name is taken, the next try uses the following millisecond.
        std::snprintf(name, sizeof name, "%s%015lld%s", RUN_PREFIX, static_cast<long long>(now++),
                      EXTENSION);
    } while (fs::exists(_folder / name, ec));
    // A failed write doesn't end the save; pruning and the best-run comparison still go ahead, and
    // the failure is reported in the return value.
    bool ok = Write(replay, _folder / name);

    std::vector<fs::path> runs;
    for (const auto& entry : fs::directory_iterator(_folder, ec)) {
        const std::string file = entry.path().filename().string();
        // The prefix keeps the "best-" files out of the list, so pruning can't delete them.
        if (file.starts_with(RUN_PREFIX) && file.ends_with(EXTENSION)) {
            runs.push_back(entry.path());
        }
    }
    std::sort(runs.begin(), runs.end());
    // Adding to i avoids an unsigned wrap-around when there are fewer runs than the limit. If
    // LAST_KEPT were 20, 23 runs would lose the oldest 3 and 5 runs none.
    for (size_t i = 0; i + LAST_KEPT < runs.size(); ++i) {
        fs::remove(runs[i], ec);
    }

    const std::string place = PlaceOf(replay.start);
    if (place.empty()) {
        return ok;
    }
    // Compared by the result line alone: a best run's frames may be many.
    if (std::optional<fs::path> best = BestRun(place)) {
        std::string error;
        std::optional<ink::Replay> old = ink::Replay::LoadHeader(*best, error);
        const nlohmann::json oldEnd =
            old ? nlohmann::json::parse(old->result, nullptr, false) : nlohmann::json();
        // The old run stands only if its result can be read and the new one doesn't beat it. The
        // parse above reports bad text as a discarded value, and a missing header gives null, so
        // an unreadable best run is replaced.
        if (!oldEnd.is_discarded() && oldEnd.is_object() && !Better(end, oldEnd)) {
            return ok;
        }
    }
    // Writes a second full copy rather than pointing at the run file, which pruning will remove in
    // time.
    if (Write(replay, _folder / ("best-" + place + EXTENSION))) {
        ink::Log::Info("A new best run at ", place, " is kept for watching again.");
    } else {
        ok = false;
    }
    return ok;
}
