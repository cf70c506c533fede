#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <ostream>
#include <string>
#include <string_view>

namespace ink {

class StateHash;
class World;

// What a run reports about itself: `--trace` writes a snapshot each simulated second and one at
// the end, and a headless run ends with a summary line from the last one. The engine fills in
// the scene, the time and "state", a hash of the simulation: every entity's name, activity and
// transform, the random generator's state, and whatever the state contributor adds (the game:
// velocities and healths). Two runs with the same seed and input must trace the same hashes.
class Trace {
public:
    // Roots with this tag are shown over a run, not part of it (the banner of a watched
    // replay), and stay out of the state hash, as the world's data tables do.
    static constexpr std::string_view OVERLAY_TAG = "Overlay";

    using Provider = std::function<void(nlohmann::json& snapshot)>;
    using StateContributor = std::function<void(const World& world, StateHash& hash)>;

    static void SetProvider(Provider provider);
    static void SetStateContributor(StateContributor contributor);
    static StateHash State(const World& world);
    static nlohmann::json Snapshot(const World& world);
    // "scene Survival, 61.0 s, kills 12, health 0.35, outcome game over": every game field that
    // is present.
    static std::string Summary(const nlohmann::json& snapshot);
};

// Writes a run's trace, windowed or headless alike: a snapshot (a JSON line) after the frame
// that ends each simulated second, and one marked "end" when the run stops.
class TraceWriter {
public:
    explicit TraceWriter(std::ostream& out) : _out(out) {}
    void AfterFrame(const World& world);
    void End(const World& world);

private:
    void Put(const std::string& line);

    std::ostream& _out;
    long _lastSecond = 0;
    bool _failed = false;
};

}  // namespace ink
