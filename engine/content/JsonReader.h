#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"

namespace ink {

// The reading a content loader does over one JSON document: each step is given the JSON path of
// the value it reads ("/layers/2/wave"), and the first fault stops the reading with that path,
// the file and what was wrong recorded in the loader's ContentError. Loaders of clips, animator
// controllers and sounds derive their readers from it.
class JsonReader {
public:
    using Keys = std::set<std::string, std::less<>>;

    // Starts `error` afresh for `file`.
    JsonReader(const std::string& file, ContentError& error);

    // Records the fault at `at`; always false, so a reader can `return Fail(...)`.
    bool Fail(const std::string& at, std::string message);

    // Every key of the object `j` is one of `keys`.
    bool KnownKeys(const nlohmann::json& j, const Keys& keys, const std::string& at);
    // `j` is an object whose keys are all among `keys`.
    bool Object(const nlohmann::json& j, const std::string& at, const Keys& keys);
    // `j` is a number a float holds.
    bool Number(const nlohmann::json& j, const std::string& at, float& out);
    // ... from `low` to `high`.
    bool Number(const nlohmann::json& j, const std::string& at, float& out, float low, float high);
    // `j[key]` is a non-empty text.
    bool Name(const nlohmann::json& j, const char* key, const std::string& at, std::string& out);

    // Optional members of the object `j`: a missing key leaves `out` as it is.
    bool Number(const nlohmann::json& j, const char* key, const std::string& at, float& out,
                float low, float high);
    bool Int(const nlohmann::json& j, const char* key, const std::string& at, int& out, int low,
             int high);
    bool Flag(const nlohmann::json& j, const char* key, const std::string& at, bool& out);
    template <class E>
    bool Choice(const nlohmann::json& j, const char* key, const std::string& at,
                const std::map<std::string, E>& names, E& out) {
        std::vector<std::string> list;
        for (const auto& [n, v] : names) {
            list.push_back(n);
        }
        std::string chosen;
        if (!ChoiceName(j, key, at, list, chosen)) {
            return false;
        }
        if (!chosen.empty()) {
            out = names.at(chosen);
        }
        return true;
    }

    // "1.5" rather than "1.500000".
    static std::string Text(float v);

private:
    // `chosen` stays empty when the key is missing.
    bool ChoiceName(const nlohmann::json& j, const char* key, const std::string& at,
                    const std::vector<std::string>& names, std::string& chosen);

    ContentError& _error;
};

}  // namespace ink
