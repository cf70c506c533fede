/*
 * Answers typed lookups from a hash map and changes it in two ways. A batch is worked out in full
 * against the current contents and stored only when no write refuses, whereas Put stores or erases
 * one key unconditionally. Lookups share Find, so absence is decided in one place.
 */
#include "engine/prefs/MemorySettings.h"

#include "engine/core/Log.h"

namespace ink {

int MemorySettings::GetInt(const std::string& key, int defaultValue) const {
    const Value* value = Find(key);
    // No conversion takes place: a key holding the float 2.0 read as an integer gives the default,
    // just as a missing key does.
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

float MemorySettings::GetFloat(const std::string& key, float defaultValue) const {
    const Value* value = Find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

bool MemorySettings::HasKey(const std::string& key) const {
    return Find(key) != nullptr;
}

Settings::Values MemorySettings::All() const {
    return Values(_values.begin(), _values.end());
}

bool MemorySettings::Apply(const SettingsBatch& batch) {
    SettingsBatch::Outcome outcome;
    std::string refusal;
    if (!batch.Resolve([this](const std::string& key) { return Read(key); }, outcome, refusal)) {
        Log::Warning("Refused to change ", refusal, "; nothing was changed.");
        return false;
    }
    // The map is still untouched here, which is what makes a refusal free of side effects. An
    // empty value in the outcome erases its key.
    for (const auto& [key, value] : outcome) {
        Put(key, value);
    }
    return true;
}

const std::string& MemorySettings::Path() const {
    // Static because callers receive a reference, which must outlive the call.
    static const std::string NO_PATH;
    return NO_PATH;
}

const MemorySettings::Value* MemorySettings::Find(const std::string& key) const {
    auto found = _values.find(key);
    // The pointer leads into the map itself and survives a rehash, but not the erasure of its key.
    return found == _values.end() ? nullptr : &found->second;
}

std::optional<MemorySettings::Value> MemorySettings::Read(const std::string& key) const {
    const Value* value = Find(key);
    return value ? std::optional<Value>(*value) : std::nullopt;
}

void MemorySettings::Put(const std::string& key, const std::optional<Value>& value) {
    if (value) {
        _values.insert_or_assign(key, *value);
    } else {
        _values.erase(key);
    }
}

}  // namespace ink
