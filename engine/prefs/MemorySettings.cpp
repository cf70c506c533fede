#include "engine/prefs/MemorySettings.h"

#include <cmath>

#include "engine/core/Log.h"

namespace ink {

int MemorySettings::GetInt(const std::string& key, int defaultValue) const {
    const Value* value = Find(key);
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

bool MemorySettings::SetInt(const std::string& key, int value) {
    _values.insert_or_assign(key, Value(value));
    return true;
}

bool MemorySettings::SetFloat(const std::string& key, float value) {
    // The file store cannot keep a NaN (SQLite reads it back as NULL), and both stores must
    // answer alike, so it is refused here too.
    if (std::isnan(value)) {
        Log::Warning("Refused to store NaN for the setting \"", key, "\"; it keeps its value.");
        return false;
    }
    _values.insert_or_assign(key, Value(value));
    return true;
}

bool MemorySettings::DeleteKey(const std::string& key) {
    _values.erase(key);
    return true;
}

const std::string& MemorySettings::Path() const {
    static const std::string NO_PATH;
    return NO_PATH;
}

const MemorySettings::Value* MemorySettings::Find(const std::string& key) const {
    auto found = _values.find(key);
    return found == _values.end() ? nullptr : &found->second;
}

}  // namespace ink
