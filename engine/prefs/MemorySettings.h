#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/prefs/Settings.h"

namespace ink {

// Settings held in a map and nothing else. It is the store that answers before a real one is
// installed, and the read copy that SqliteSettings keeps in front of its file.
class MemorySettings final : public Settings {
public:
    using Value = SettingValue;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    bool HasKey(const std::string& key) const override;
    Values All() const override;

    // In memory only a write that refuses the batch can fail.
    bool Apply(const SettingsBatch& batch) override;

    // Empty: there is no file.
    const std::string& Path() const override;

    // The stored value, or null when the key is absent.
    const Value* Find(const std::string& key) const;
    std::optional<Value> Read(const std::string& key) const;
    // Stores `value` as it is (empty: removes the key); for a copy kept in front of a file.
    void Put(const std::string& key, const std::optional<Value>& value);

private:
    std::unordered_map<std::string, Value> _values;
};

}  // namespace ink
