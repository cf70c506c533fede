#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ink {

// A file the game writes whole (a replay, a cache file, a screenshot): the bytes go into a new
// temporary file beside it, `<name>.<process id>-<count>.partial`, a name no other writer (another
// thread, another copy of the game on the same folder) uses, created exclusively and without
// following a link planted there; then it is renamed over the target. A crash in the middle
// leaves the old file or none, and a partial file that RemoveStalePartials takes away later.
struct AtomicFile {
    static constexpr std::string_view PARTIAL = ".partial";

    // `pieces` one after another. False, with the system's reason in `error`, when the file
    // could not be written; nothing of the attempt is left then.
    static bool Write(const std::filesystem::path& path,
                      std::initializer_list<std::string_view> pieces, std::string& error);
    // Removes the partial files in `folder` whose writer is gone: its process no longer runs
    // (or it was an older game's, whose partial files carry no process id). Returns how many.
    static int RemoveStalePartials(const std::filesystem::path& folder);
};

}  // namespace ink
