/*
 * Locates the content folder, checks and reads files beneath it, and computes a digest of its
 * contents. Root and version are process-wide values that SetRoot changes together. ReadJson takes
 * a relative name through the Inside check, the size limit and the read, then hands the text to
 * ParseJson; failures along the way are logged and return nothing.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace ink {
namespace {

// The first use passes no executable folder, so until SetRoot is called only the environment
// variable and the compiled-in or plain "content" fallback count.
std::filesystem::path& RootStorage() {
    static std::filesystem::path root = Resources::FindDefaultRoot({});
    return root;
}

// The content version of the root, once worked out: every match start and every "Watch best run"
// button asks for it, and reading all the content each time took milliseconds.
std::optional<std::string>& VersionStorage() {
    static std::optional<std::string> version;
    return version;
}

}  // namespace

std::filesystem::path Resources::FindDefaultRoot(const std::filesystem::path& executableDir) {
    // An empty variable counts as unset. A set one is returned without checking that the folder
    // exists.
    if (const char* env = std::getenv("INKFIRE_CONTENT_DIR"); env && *env) {
        return env;
    }
    if (!executableDir.empty()) {
#ifdef INKFIRE_INSTALLED_CONTENT_DIR
        const std::filesystem::path installed =
            (executableDir / INKFIRE_INSTALLED_CONTENT_DIR).lexically_normal();
        // Looking for "scenes" inside keeps an unrelated or empty folder from being taken for the
        // content.
        if (std::filesystem::is_directory(installed / "scenes")) {
            return installed;
        }
#endif
        for (auto dir = executableDir; !dir.empty(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "content" / "scenes")) {
                return dir / "content";
            }
            // The parent of a filesystem root is that root itself, so without this the loop would
            // never end.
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

std::string Resources::ContentVersion() {
    std::optional<std::string>& known = VersionStorage();
    if (!known) {
        known = ComputeContentVersion();
    }
    return *known;
}

std::string Resources::ComputeContentVersion() {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(Root(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) {
            // Relative names give the same content the same version wherever its folder lies.
            files.push_back(it->path().lexically_relative(Root()));
        }
    }
    // Directory iteration has no fixed order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    // FNV-1a, 64 bits: a change of content is what it must notice, not an attacker.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](const char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            hash = (hash ^ uint64_t(uint8_t(data[i]))) * 1099511628211ull;
        }
    };
    for (const fs::path& file : files) {
        const std::string name = file.generic_string();
        // The extra byte is the terminating zero, which separates name from data: file "ab"
        // holding "c" must not hash like file "a" holding "bc".
        mix(name.c_str(), name.size() + 1);
        std::ifstream in(Root() / file, std::ios::binary);
        char buffer[1 << 14];
        // The last read usually comes up short and fails, yet its bytes count: 20,000 bytes arrive
        // as 16,384 and then 3,616.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            mix(buffer, size_t(in.gcount()));
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

const std::filesystem::path& Resources::Root() {
    return RootStorage();
}

void Resources::SetRoot(std::filesystem::path root) {
    RootStorage() = std::move(root);
    // The stored version describes the old root, so the next ContentVersion call must compute it
    // anew.
    VersionStorage().reset();
}

std::filesystem::path Resources::Path(std::string_view relative) {
    return RootStorage() / std::filesystem::path(relative);
}

bool Resources::Inside(std::string_view relative) {
    // System calls end a path at a zero byte, so the name opened would differ from the name
    // checked.
    if (relative.find('\0') != std::string_view::npos) {
        return false;
    }
    const std::filesystem::path path(relative);
    if (path.has_root_path()) {
        return false;
    }
    const std::filesystem::path normal = path.lexically_normal();
    // Normalising first lets harmless climbs through: "a/../b" becomes "b" and passes, while
    // "a/../../b" becomes "../b" and is refused.
    return normal.empty() || *normal.begin() != "..";
}

bool Resources::Exists(std::string_view relative) {
    std::error_code ec;
    return Inside(relative) && std::filesystem::is_regular_file(Path(relative), ec);
}

std::optional<nlohmann::json> Resources::ReadJson(std::string_view relative) {
    const std::filesystem::path path = Path(relative);
    if (!Inside(relative)) {
        Log::Error(path.string(), ": refused, the path leaves the content folder ", Root().string(),
                   ".");
        return std::nullopt;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // When the size cannot be read, the check is skipped and the open below reports the problem.
    if (!ec && size > MAX_JSON_BYTES) {
        Log::Error(path.string(), ": the file is ", size, " bytes, more than the ", MAX_JSON_BYTES,
                   " a content file may hold.");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    // Some platforms let a stream open a directory, so that case is tested separately.
    if (!in || std::filesystem::is_directory(path, ec)) {
        Log::Error(path.string(), ": the file is missing or cannot be read.");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJson(text.str(), path.string());
}

std::optional<nlohmann::json> Resources::ParseJson(std::string_view text, const std::string& file) {
    // Besides syntax errors the parser throws for numbers no double holds (1e999).
    try {
        // The last two arguments turn on exceptions, which the handler below relies on, and let
        // content files contain comments.
        return nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        Log::Error(file, ": not valid JSON (", e.what(), ").");
        return std::nullopt;
    }
}

}  // namespace ink
