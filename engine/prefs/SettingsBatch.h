#pragma once

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ink {

// A setting is an integer or a float; the alternative held is its kind.
using SettingValue = std::variant<int, float>;

// Writes to the settings store applied together: all of them, or none (Settings::Apply).
//
// Besides plain writes it holds writes that are computed from what the file holds at the moment
// of the write, not from what this process last read: another copy of the game may have changed
// the store in between, and a best value must never go down nor coins be lost because of it.
class SettingsBatch {
public:
    enum class Kind { Set, Delete, Add, KeepLarger, KeepSmaller };
    struct Write {
        Kind kind;
        std::string key;
        SettingValue value;  // the value, delta or candidate best; unused by Delete
        int minimum;         // Add only: the lowest sum allowed
    };

    SettingsBatch& SetInt(std::string key, int value);
    SettingsBatch& SetFloat(std::string key, float value);
    SettingsBatch& Delete(std::string key);
    // Adds `delta` to the stored integer (missing, or a float, counts as 0). The whole batch is
    // refused when the sum would be below `minimum` or outside the integer range, so a purchase
    // cannot take coins that another copy of the game has already spent.
    SettingsBatch& AddInt(std::string key, int delta, int minimum = INT_MIN);
    // Stores `value` unless the key already holds a value of the same kind at least as large.
    SettingsBatch& KeepLargerInt(std::string key, int value);
    SettingsBatch& KeepLargerFloat(std::string key, float value);
    // Stores `value` unless the key already holds a float at most as large: a best time.
    SettingsBatch& KeepSmallerFloat(std::string key, float value);

    const std::vector<Write>& Writes() const { return _writes; }
    bool Empty() const { return _writes.empty(); }

    // The value each key the batch touches ends with (empty: deleted), in the order first
    // touched; the writes to one key apply in the batch's order.
    using Outcome = std::vector<std::pair<std::string, std::optional<SettingValue>>>;
    // What the key holds before the batch (empty: absent).
    using Read = std::function<std::optional<SettingValue>(const std::string& key)>;

    // Works out the batch against what `read` says the store holds. Returns false, with the
    // key and the reason in `refusal`, when a write refuses the batch.
    bool Resolve(const Read& read, Outcome& outcome, std::string& refusal) const;

private:
    std::vector<Write> _writes;
};

}  // namespace ink
