#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace ink {

// Where content files live. The root is the `content/` folder: `--content DIR`, else
// $INKFIRE_CONTENT_DIR, else where an install put it (`../share/inkfire/content` from the
// executable's folder), else `content/` beside the executable or above it, else the source tree's.
class Resources {
public:
    static const std::filesystem::path& Root();
    // A digest of every file under the root (names and bytes), as 16 hex digits: two runs
    // with the same version read the same content. Worked out once per root, as the content of a
    // running game does not change under it.
    static std::string ContentVersion();
    static void SetRoot(std::filesystem::path root);
    // Finds the default root as described above; `executableDir` may be empty.
    static std::filesystem::path FindDefaultRoot(const std::filesystem::path& executableDir);

    // The largest content file read: far above any the game ships, far below what would
    // exhaust memory once parsed.
    static constexpr std::uintmax_t MAX_JSON_BYTES = 16u << 20;

    // `relative` under the root ("Clips/Run.json"), for messages and for readers that check
    // Inside first.
    static std::filesystem::path Path(std::string_view relative);
    // `relative` names something under the root: not absolute, and no ".." climbing above it.
    // Resource names come from content files, which must not reach the rest of the disk.
    static bool Inside(std::string_view relative);

    // Reads and parses a JSON file under the root. On failure logs one line naming the file
    // and what is wrong (outside the root, missing, unreadable, too large, the parse error with
    // its byte offset, a number out of range) and returns nothing.
    static std::optional<nlohmann::json> ReadJson(std::string_view relative);
    // Parses `text` as the JSON of `file`; on failure logs why, naming `file`.
    static std::optional<nlohmann::json> ParseJson(std::string_view text, const std::string& file);
    // A regular file Inside the root.
    static bool Exists(std::string_view relative);

private:
    static std::string ComputeContentVersion();
};

}  // namespace ink
