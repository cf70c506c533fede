#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace ink {
namespace {

std::filesystem::path& RootStorage() {
    static std::filesystem::path root = Resources::FindDefaultRoot({});
    return root;
}

}  // namespace

std::filesystem::path Resources::FindDefaultRoot(const std::filesystem::path& executableDir) {
    if (const char* env = std::getenv("INKFIRE_CONTENT_DIR"); env && *env) {
        return env;
    }
    if (!executableDir.empty()) {
        for (auto dir = executableDir; !dir.empty(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "content" / "scenes")) {
                return dir / "content";
            }
            if (dir == dir.parent_path()) {
                break;
            }
        }
    }
#ifdef INKFIRE_SOURCE_CONTENT_DIR
    return INKFIRE_SOURCE_CONTENT_DIR;
#else
    return "content";
#endif
}

const std::filesystem::path& Resources::Root() {
    return RootStorage();
}

void Resources::SetRoot(std::filesystem::path root) {
    RootStorage() = std::move(root);
}

std::filesystem::path Resources::Path(std::string_view relative) {
    return RootStorage() / std::filesystem::path(relative);
}

bool Resources::Exists(std::string_view relative) {
    std::error_code ec;
    return std::filesystem::is_regular_file(Path(relative), ec);
}

std::optional<nlohmann::json> Resources::ReadJson(std::string_view relative) {
    const std::filesystem::path path = Path(relative);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(path.string(), ": the file is missing or cannot be read.");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(path.string(), ": not valid JSON (", e.what(), ").");
        return std::nullopt;
    }
}

}  // namespace ink
