#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace ink {

// Where content files live. The root is the `content/` folder: `--content DIR`, else
// $INKFIRE_CONTENT_DIR, else `content/` beside the executable, else the source tree's.
class Resources {
public:
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    // Finds the default root as described above; `executableDir` may be empty.
    static std::filesystem::path FindDefaultRoot(const std::filesystem::path& executableDir);

    // `relative` under the root ("Clips/Run.json").
    static std::filesystem::path Path(std::string_view relative);

    // Reads and parses a JSON file under the root. On failure logs one line naming the file
    // and what is wrong (missing, unreadable, the parse error with its byte offset) and
    // returns nothing.
    static std::optional<nlohmann::json> ReadJson(std::string_view relative);
    static bool Exists(std::string_view relative);
};

}  // namespace ink
