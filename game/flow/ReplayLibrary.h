#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/input/Replay.h"

// The replays kept in the data folder's replays/: the last LAST_KEPT runs, and the best run of
// each place and level. A file is written whole and then renamed into place, so a failed
// write never leaves a broken replay where a good one was.
class ReplayLibrary {
public:
    static constexpr int LAST_KEPT = 10;

    // What a place's best run is to the menu.
    enum class BestRunState { None, Playable, OtherContent };

    explicit ReplayLibrary(std::filesystem::path folder) : _folder(std::move(folder)) {}
    // The data folder's replays/; empty when the run keeps nothing on disk.
    static std::filesystem::path InDataFolder();

    // Keeps `replay`, which ended in the trace snapshot `end`, as the newest run and, when it
    // beats the stored best of the place it began at, as that place's best. False, logged, when it
    // could not be written; nothing else in the game depends on it.
    bool Save(ink::Replay replay, const nlohmann::json& end);
    // The best run of a place ("survival-0", "level-3"), if one is kept.
    std::optional<std::filesystem::path> BestRun(const std::string& place) const;
    // Whether that best run is kept and was made with the content this game runs on: a replay
    // of other content would not play to the same end.
    BestRunState Check(const std::string& place) const;

    // The place of a match that began as `start` ("survival N", "level N"); empty for a run
    // that was no match. Read from the start, not the end: the next level is set before its
    // match's end is read.
    static std::string PlaceOf(const std::string& start);
    // Whether the match ending in `a` was a better run than the one ending in `b`: a won level
    // first, then more kills, then longer survived.
    static bool Better(const nlohmann::json& a, const nlohmann::json& b);

private:
    bool Write(const ink::Replay& replay, const std::filesystem::path& path) const;

    std::filesystem::path _folder;
};
