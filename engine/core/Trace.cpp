#include "engine/core/Trace.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace ink {
namespace {

Trace::Provider& ProviderStorage() {
    static Trace::Provider provider;
    return provider;
}

}  // namespace

void Trace::SetProvider(Provider provider) {
    ProviderStorage() = std::move(provider);
}

nlohmann::json Trace::Snapshot(const World& world) {
    nlohmann::json j;
    j["scene"] = world.ActiveSceneName();
    j["time"] = std::round(world.Time().time * 1000.0) / 1000.0;
    j["frame"] = world.Time().frameCount;
    if (ProviderStorage()) {
        ProviderStorage()(j);
    }
    return j;
}

std::string Trace::Summary(const nlohmann::json& s) {
    char time[32];
    std::snprintf(time, sizeof(time), "%.1f s", s.value("time", 0.0));
    std::string out = "scene " + s.value("scene", std::string("?")) + ", " + time;
    if (s.contains("kills")) {
        out += ", kills " + s["kills"].dump();
    }
    if (s.contains("health")) {
        char health[32];
        std::snprintf(health, sizeof(health), "%.2f", s["health"].get<double>());
        out += std::string(", health ") + health;
    }
    if (s.contains("outcome")) {
        out += ", outcome " + s["outcome"].get<std::string>();
    }
    return out;
}

}  // namespace ink
