#pragma once

#include <string>
#include <unordered_map>
#include <variant>

#include "engine/prefs/Settings.h"

namespace ink {

// Settings held in a map and nothing else. It is the store that answers before a real one is
// installed, and the read copy that SqliteSettings keeps in front of its file.
class MemorySettings final : public Settings {
public:
    // A setting is an integer or a float; the alternative held is its kind.
    using Value = std::variant<int, float>;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    bool HasKey(const std::string& key) const override;

    // In memory nothing can fail except refusing a NaN, which no setting can mean.
    bool SetInt(const std::string& key, int value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool DeleteKey(const std::string& key) override;

    // Empty: there is no file.
    const std::string& Path() const override;

    // The stored value, or null when the key is absent.
    const Value* Find(const std::string& key) const;

private:
    std::unordered_map<std::string, Value> _values;
};

}  // namespace ink
