/*
 * Turns layer names, and layer values written in content, into numbers. Current builds the name
 * table through Parse and keeps it in ResourceCache under the settings file's full path; Find and
 * Named look names up in that table, while Read uses whichever table the caller passes. Once the
 * cache is cleared, the next lookup reads the file again.
 */
#include "engine/core/Layers.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"

namespace ink {

bool Layers::Parse(const nlohmann::json& settings, Table& table, std::string& error) {
    // The table is replaced, not extended, so nothing a caller put in it survives. After a failure
    // it holds the built-in names plus the entries accepted before the bad one.
    table = {{"Default", DEFAULT}, {"IgnoreRaycast", IGNORE_RAYCAST}};
    if (!settings.is_object() || !settings.contains("layers")) {
        return true;
    }
    const nlohmann::json& layers = settings["layers"];
    if (!layers.is_object()) {
        error = "/layers: expected an object of layer names and numbers";
        return false;
    }
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        const nlohmann::json& n = it.value();
        // A number with a fraction part is refused even when whole: 8 passes, 8.0 does not.
        if (!n.is_number_integer() || n.get<int>() < 0 || n.get<int>() >= COUNT) {
            error =
                "/layers/" + it.key() + ": expected a layer number from 0 to 31, found " + n.dump();
            return false;
        }
        // Repeating a built-in name with its own number is allowed: "Default": 0 passes,
        // "Default": 3 fails. Two different names may share one number.
        if (table.contains(it.key()) && table.at(it.key()) != n.get<int>()) {
            error = "/layers/" + it.key() + ": the engine already uses this name for layer " +
                    std::to_string(table.at(it.key()));
            return false;
        }
        table[it.key()] = n.get<int>();
    }
    return true;
}

bool Layers::Read(const nlohmann::json& value, const Table& table, int& layer, std::string& error) {
    if (value.is_string()) {
        const auto it = table.find(value.get<std::string>());
        if (it == table.end()) {
            std::string known;
            for (const auto& [name, number] : table) {
                known += (known.empty() ? "" : ", ") + name;
            }
            error = "no layer is called \"" + value.get<std::string>() + "\" (physics.json names " +
                    known + ")";
            return false;
        }
        layer = it->second;
        return true;
    }
    if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() >= COUNT) {
        error =
            "a layer is a name from physics.json or a number from 0 to 31, found " + value.dump();
        return false;
    }
    layer = value.get<int>();
    return true;
}

std::shared_ptr<const Layers::Table> Layers::Current() {
    // Kept per file, so a test or tool that switches content roots reads the right one.
    const std::string file = Resources::Path(SETTINGS_FILE).string();
    if (auto table = ResourceCache::Find<const Table>(file)) {
        return table;
    }
    // An empty object stands in for a missing or unreadable file, which leaves just the built-in
    // names.
    nlohmann::json settings = nlohmann::json::object();
    if (Resources::Exists(SETTINGS_FILE)) {
        if (std::optional<nlohmann::json> parsed = Resources::ReadJson(SETTINGS_FILE)) {
            settings = std::move(*parsed);
        }
    }
    auto table = std::make_shared<Table>();
    std::string error;
    if (!Parse(settings, *table, error)) {
        Log::Error(file, ": ", error);
        // Parsing an empty object drops the names accepted before the error, so a faulty file
        // contributes none of its layers instead of some.
        Parse(nlohmann::json::object(), *table, error);
    }
    ResourceCache::Store<const Table>(file, table);
    return table;
}

std::optional<int> Layers::Find(std::string_view name) {
    const std::shared_ptr<const Table> table = Current();
    const auto it = table->find(name);
    return it == table->end() ? std::nullopt : std::optional<int>(it->second);
}

int Layers::Named(std::string_view name) {
    if (std::optional<int> layer = Find(name)) {
        return *layer;
    }
    static std::set<std::string, std::less<>> reported;
    // The set outlives a change of content root, so a name is reported once per process however
    // often it is asked for.
    if (reported.emplace(name).second) {
        Log::Error(Resources::Path(SETTINGS_FILE).string(), ": no layer is called \"",
                   std::string(name), "\"; the code that needs it sees no entity on it.");
    }
    return -1;
}

}  // namespace ink
