#include "engine/core/Trace.h"

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateHash.h"
#include "engine/core/World.h"

namespace ink {
namespace {

Trace::Provider& ProviderStorage() {
    static Trace::Provider provider;
    return provider;
}

Trace::StateContributor& ContributorStorage() {
    static Trace::StateContributor contributor;
    return contributor;
}

void AddTree(const Entity& entity, StateHash& hash) {
    hash.Add(entity.Name());
    hash.Add(entity.ActiveSelf());
    hash.Add(entity.GetTransform().LocalPosition());
    hash.Add(entity.GetTransform().LocalRotation());
    hash.Add(entity.GetTransform().LocalScale());
    hash.Add(static_cast<int>(entity.Children().size()));
    for (const Entity* child : entity.Children()) {
        AddTree(*child, hash);
    }
}

}  // namespace

void Trace::SetProvider(Provider provider) {
    ProviderStorage() = std::move(provider);
}

void Trace::SetStateContributor(StateContributor contributor) {
    ContributorStorage() = std::move(contributor);
}

StateHash Trace::State(const World& world) {
    // Roots go in by name: one kept through scene loads (the music) may have been made by
    // whatever ran before, so its place in the order of creation is the process's history, not
    // the run's. Roots of one name, and every child, keep their order.
    std::vector<const Entity*> roots;
    for (const Entity* root : world.Roots()) {
        // Data tables are made when first asked for and kept, never run: when that was (the
        // menu before a watched run) is not the run's state. An overlay is the watcher's.
        if (!world.IsData(*root) && !root->CompareTag(OVERLAY_TAG)) {
            roots.push_back(root);
        }
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Entity* a, const Entity* b) { return a->Name() < b->Name(); });
    StateHash hash;
    for (const Entity* root : roots) {
        AddTree(*root, hash);
    }
    for (const uint32_t word : Random::Engine().State()) {
        hash.Add(static_cast<uint64_t>(word));
    }
    if (ContributorStorage()) {
        ContributorStorage()(world, hash);
    }
    return hash;
}

std::string StateHash::Text() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(_value));
    return text;
}

nlohmann::json Trace::Snapshot(const World& world) {
    nlohmann::json j;
    j["scene"] = world.ActiveSceneName();
    j["time"] = std::round(world.Time().time * 1000.0) / 1000.0;
    j["frame"] = world.Time().frameCount;
    j["state"] = State(world).Text();
    if (ProviderStorage()) {
        ProviderStorage()(j);
    }
    return j;
}

void TraceWriter::AfterFrame(const World& world) {
    const long second = long(world.Time().time + 1e-6);
    if (second < _lastSecond) {
        _lastSecond = 0;  // the world began again (World::BeginAgain: the next match)
    }
    if (second > _lastSecond) {
        _lastSecond = second;
        // Each line goes out whole at once: the trace of a run that is stopped (a killed
        // process, a closed browser tab, whose trace is its console) ends at its last second.
        Put(Trace::Snapshot(world).dump());
    }
}

void TraceWriter::End(const World& world) {
    nlohmann::json end = Trace::Snapshot(world);
    end["end"] = true;
    Put(end.dump());
}

void TraceWriter::Put(const std::string& line) {
    _out << line << '\n' << std::flush;
    // Said once: a trace that cannot be written (a full disk) must not pass for a whole one.
    if (!_out && !_failed) {
        _failed = true;
        Log::Error("Cannot write the trace (", std::strerror(errno),
                   "); it stops at its last whole line.");
    }
}

std::string Trace::Summary(const nlohmann::json& s) {
    char time[32];
    std::snprintf(time, sizeof(time), "%.1f s", s.value("time", 0.0));
    std::string out = "scene " + s.value("scene", std::string("?")) + ", " + time;
    if (s.contains("kills")) {
        out += ", kills " + s["kills"].dump();
    }
    if (s.contains("survived")) {
        char survived[32];
        std::snprintf(survived, sizeof(survived), "%.1f s", s["survived"].get<double>());
        out += std::string(", survived ") + survived;
    }
    if (s.contains("health")) {
        char health[32];
        // The last hit can take health below nothing; the player reads that as none left.
        std::snprintf(health, sizeof(health), "%.2f", std::max(0.0, s["health"].get<double>()));
        out += std::string(", health ") + health;
    }
    if (s.contains("outcome")) {
        out += ", outcome " + s["outcome"].get<std::string>();
    }
    return out;
}

}  // namespace ink
