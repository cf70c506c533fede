/*
 * Records settings writes in order and later works out what they leave in each key, without
 * touching any store. The builder methods only append to the list; Resolve replays it over values
 * fetched through a callback and reports either the final value of each touched key or a refusal.
 * As the callback decides where values come from, the same batch can be resolved against a copy in
 * memory and again against the file.
 */
#include "engine/prefs/SettingsBatch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ink {

// The argument's type picks the variant's alternative, and so the stored kind. The trailing 0 is
// the minimum, which only Add reads.
SettingsBatch& SettingsBatch::SetInt(std::string key, int value) {
    _writes.push_back({Kind::Set, std::move(key), value, 0});
    return *this;
}

SettingsBatch& SettingsBatch::SetFloat(std::string key, float value) {
    _writes.push_back({Kind::Set, std::move(key), value, 0});
    return *this;
}

SettingsBatch& SettingsBatch::Delete(std::string key) {
    _writes.push_back({Kind::Delete, std::move(key), 0, 0});
    return *this;
}

SettingsBatch& SettingsBatch::AddInt(std::string key, int delta, int minimum) {
    _writes.push_back({Kind::Add, std::move(key), delta, minimum});
    return *this;
}

SettingsBatch& SettingsBatch::KeepLargerInt(std::string key, int value) {
    _writes.push_back({Kind::KeepLarger, std::move(key), value, 0});
    return *this;
}

SettingsBatch& SettingsBatch::KeepLargerFloat(std::string key, float value) {
    _writes.push_back({Kind::KeepLarger, std::move(key), value, 0});
    return *this;
}

SettingsBatch& SettingsBatch::KeepSmallerFloat(std::string key, float value) {
    _writes.push_back({Kind::KeepSmaller, std::move(key), value, 0});
    return *this;
}

namespace {

// What `write` leaves in a key that holds `slot`, written back into `slot`.
bool ResolveOne(const SettingsBatch::Write& write, std::optional<SettingValue>& slot,
                std::string& refusal) {
    using Kind = SettingsBatch::Kind;
    // Null for an integer value, which then skips the NaN test.
    const float* number = std::get_if<float>(&write.value);
    // The file cannot keep a NaN (SQLite reads it back as NULL), and no setting means one.
    if (write.kind != Kind::Delete && number && std::isnan(*number)) {
        refusal = "NaN cannot be stored";
        return false;
    }
    switch (write.kind) {
        case Kind::Set:
            slot = write.value;
            return true;
        case Kind::Delete:
            slot.reset();
            return true;
        case Kind::Add: {
            const int* held = slot ? std::get_if<int>(&*slot) : nullptr;
            // Summed as long long so that overflow is seen, not wrapped: 2147483647 + 1 gives
            // 2147483648 and is refused. With 30 held, a delta of -50 and a minimum of 0, the sum
            // -20 is refused too.
            const long long sum = (held ? *held : 0LL) + std::get<int>(write.value);
            if (sum < write.minimum || sum > INT_MAX) {
                refusal = "the sum " + std::to_string(sum) + " is out of range";
                return false;
            }
            slot = static_cast<int>(sum);
            return true;
        }
        case Kind::KeepLarger: {
            // Variants of different kinds compare by their index, not their number, so a value of
            // the other kind is replaced outright, as a missing one is.
            const bool sameKind = slot && slot->index() == write.value.index();
            if (!sameKind || *slot < write.value) {
                slot = write.value;
            }
            return true;
        }
        case Kind::KeepSmaller: {
            const bool sameKind = slot && slot->index() == write.value.index();
            // With 40.0 held, a candidate of 42.5 changes nothing and 38.0 replaces it.
            if (!sameKind || write.value < *slot) {
                slot = write.value;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

// Each key is read once, at its first write; later writes build on the result so far, so adding 5
// twice to a stored 10 gives 20. After a refusal `outcome` holds only partial results and must not
// be applied.
bool SettingsBatch::Resolve(const Read& read, Outcome& outcome, std::string& refusal) const {
    outcome.clear();
    for (const Write& write : _writes) {
        auto slot = std::find_if(outcome.begin(), outcome.end(),
                                 [&write](const auto& entry) { return entry.first == write.key; });
        if (slot == outcome.end()) {
            outcome.emplace_back(write.key, read(write.key));
            // Appending may move the vector's storage, so the iterator is taken anew.
            slot = outcome.end() - 1;
        }
        std::string why;
        if (!ResolveOne(write, slot->second, why)) {
            refusal = "the setting \"" + write.key + "\": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace ink
