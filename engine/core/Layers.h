#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace ink {

// Physics layers by name. The engine names its own ("Default" 0, "IgnoreRaycast" 2); the game
// declares the rest once, in the content's physics.json:
//   {"layers": {"Enemy": 8, "Ragdoll": 9}, ...}
// Content writes a layer by name wherever it names one; code asks for it by name too, so a
// number lives in exactly one place.
class Layers {
public:
    static constexpr int COUNT = 32;
    static constexpr int DEFAULT = 0;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr const char* SETTINGS_FILE = "physics.json";

    using Table = std::map<std::string, int, std::less<>>;

    // The layer called `name` in the current content root, or nothing.
    static std::optional<int> Find(std::string_view name);
    // The layer called `name`; a layer the code relies on that the content does not declare is
    // logged once and answers -1, which no entity is on.
    static int Named(std::string_view name);

    // The built-in names plus the document's "layers" object. False, with `error` naming the
    // faulty JSON path, when a name or number is malformed.
    static bool Parse(const nlohmann::json& settings, Table& table, std::string& error);
    // A layer written in content: a number from 0 to 31 or a name from `table`.
    static bool Read(const nlohmann::json& value, const Table& table, int& layer,
                     std::string& error);
    // The table of the current content root's physics.json, read once (until the resource
    // cache is cleared).
    static std::shared_ptr<const Table> Current();
};

}  // namespace ink
