#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ink {

class World;

// What a run reports about itself: `--trace` writes a snapshot each simulated second and one at
// the end, and a headless run ends with a summary line from the last one. The engine fills in
// the scene and the time; a game adds its own state through a provider.
class Trace {
public:
    using Provider = std::function<void(nlohmann::json& snapshot)>;

    static void SetProvider(Provider provider);
    static nlohmann::json Snapshot(const World& world);
    // "scene Survival, 61.0 s, kills 12, health 0.35, outcome game over": every game field that
    // is present.
    static std::string Summary(const nlohmann::json& snapshot);
};

}  // namespace ink
